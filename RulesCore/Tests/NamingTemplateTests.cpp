#include "NamingTestSupport.h"

using naming_test::Blob;
using naming_test::Bytes;

namespace {

using Records = std::vector<std::pair<int, std::string>>;

Blob tapeInput(const std::string& text, const Bytes& marks) {
    return Blob().u64(text.size()).raw(text).raw(marks);
}
Blob tapeInput(const std::string& text) {
    return tapeInput(text, naming_test::braceMarks(text));
}

std::optional<Records> tape(const Bytes& bytes) {
    const auto output = naming_test::runBytes(QM_CORE_NAMING_OP_TEMPLATE_TAPE, bytes);
    if (!output) {
        return std::nullopt;
    }
    Records records;
    std::size_t offset = 0;
    while (offset < output->size()) {
        EXPECT_LE(offset + 9, output->size());
        std::uint64_t length = 0;
        for (int i = 0; i < 8; ++i) {
            length |= static_cast<std::uint64_t>((*output)[offset + 1 + i]) << (8 * i);
        }
        const auto begin = output->begin() + static_cast<std::ptrdiff_t>(offset + 9);
        records.emplace_back((*output)[offset],
                             std::string(begin, begin + static_cast<std::ptrdiff_t>(length)));
        offset += 9 + length;
    }
    EXPECT_EQ(offset, output->size());
    return records;
}

std::optional<Records> tape(const Blob& blob) {
    return tape(blob.bytes());
}

constexpr int L = QM_CORE_TAPE_LITERAL;
constexpr int T = QM_CORE_TAPE_TOKEN;
constexpr int E = QM_CORE_TAPE_BRACE_ERROR;

std::optional<std::string> placeholder(std::uint32_t code, const std::string& literal = "",
                                       std::optional<Bytes> marks = std::nullopt) {
    return naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER,
                                Blob().text(literal).text(marks ? *marks : naming_test::braceMarks(literal)),
                                code);
}

} // namespace

TEST(NamingTemplateTape, SplitsLiteralsTokensAndDoubledBraces) {
    struct Case {
        std::string text;
        Records records;
    };
    const Case cases[] = {
        {"A_{scene}_{{x}}", {{L, "A_"}, {T, "scene"}, {L, "_"}, {L, "{"}, {L, "x"}, {L, "}"}}},
        {"{scene", {{E, ""}, {L, "{scene"}}},
        {"a}b", {{L, "a"}, {E, ""}, {L, "}"}, {L, "b"}}},
        {"", {}},
        {"plain", {{L, "plain"}}},
        {"{}", {{T, ""}}},
        {"{a{b}", {{T, "a{b"}}},
        {"ab{scene", {{L, "ab"}, {E, ""}, {L, "{scene"}}},
        {"S{scene}_C{shot}_T{take}-{cam}",
         {{L, "S"}, {T, "scene"}, {L, "_C"}, {T, "shot"}, {L, "_T"}, {T, "take"}, {L, "-"}, {T, "cam"}}},
        {"{tc:HH:MM:SS}", {{T, "tc:HH:MM:SS"}}},
        {"}}}", {{L, "}"}, {E, ""}, {L, "}"}}},
        {"{씬}", {{T, "씬"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tape(tapeInput(c.text)), c.records) << c.text;
    }
}

TEST(NamingTemplateTape, FollowsTheMarksNotTheBytes) {
    // A brace joined to a combining mark is not marked and stays literal text.
    const std::string text = "{\xCC\x81x}";
    EXPECT_EQ(tape(tapeInput(text, Bytes{0, 0, 0, 0, 2})), (Records{{L, "{\xCC\x81x"}, {E, ""}, {L, "}"}}));
}

TEST(NamingTemplateTape, RefusesBadLengthsAndMarks) {
    EXPECT_FALSE(tape(tapeInput("abc").withExtra())) << "not 8 + 2L";
    EXPECT_FALSE(tape(Blob().raw(tapeInput("abc").withoutLast()))) << "one mark missing";
    EXPECT_FALSE(tape(Blob().u64(UINT64_MAX).raw("ab"))) << "length past the blob";
    EXPECT_FALSE(tape(Blob().u64(1ull << 63).raw("ab"))) << "2L wraps";
    EXPECT_FALSE(tape(Blob().raw("abc"))) << "no length";
    EXPECT_FALSE(tape(tapeInput("ab", Bytes{0, 3}))) << "unknown mark";
    EXPECT_EQ(tape(Blob().u64(0)), Records{});
}

TEST(NamingPlaceholder, EveryKindPrintsItsPlaceholder) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {1, "{year}"},
        {2, "{month}"},
        {3, "{day}"},
        {4, "{week}"},
        {5, "{hour}"},
        {6, "{minute}"},
        {7, "{second}"},
        {8, "{tc}"},
        {8 + 256, "{tc:HHMMSSFF}"},
        {8 + 512, "{tc:HH:MM:SS}"},
        {8 + 768, "{tc:HH:MM:SS:FF}"},
        {9, "{source}"},
        {10, "{dest}"},
        {11, "{name}"},
        {12, "{folder}"},
        {13, "{preset}"},
        {14, "{reel}"},
        {15, "{round}"},
        {16, "{scene}"},
        {17, "{shot}"},
        {18, "{take}"},
        {18 + 256, "{take:1}"},
        {18 + 512, "{take:01}"},
        {786, "{take:001}"},
        {18 + 1024, "{take:0001}"},
        {18 + 1280, "{take:00001}"},
        {18 + 1536, "{take:A}"},
        {19, "{cam}"},
        {20, "{destletter}"},
        {21, "{counter}"},
        {21 + 768, "{counter:001}"},
        {21 + 1536, "{counter:A}"},
        {22, "{episode}"},
        {23, "{clip}"},
        {24, "{focal}"},
        {16 + 256, "{scene}"}, // a parameter is ignored where the kind takes none
        {16 | 0x00FF0000u, "{scene}"},
    };
    for (const auto& [tokenCode, text] : cases) {
        EXPECT_EQ(placeholder(tokenCode), text) << tokenCode;
    }
}

TEST(NamingPlaceholder, LiteralDoublesItsMarkedBraces) {
    EXPECT_EQ(placeholder(25, "a{b}c"), "a{{b}}c");
    EXPECT_EQ(placeholder(25, "S"), "S");
    EXPECT_EQ(placeholder(25, ""), "");
    EXPECT_EQ(placeholder(25, "{x", Bytes{0, 0}), "{x") << "an unmarked brace stays single";
    EXPECT_FALSE(placeholder(25, "ab", Bytes{0})) << "text and marks differ in length";
    EXPECT_FALSE(placeholder(25, "ab", Bytes{0, 7})) << "unknown mark";
}

TEST(NamingPlaceholder, RefusesUnknownKindsParametersAndBlobs) {
    for (std::uint32_t tokenCode :
         {0u, 26u, 27u, 28u, 255u, 8u + 4u * 256u, 18u + 7u * 256u, 21u + 255u * 256u}) {
        EXPECT_FALSE(placeholder(tokenCode)) << tokenCode;
    }
    const Blob good = Blob().text("").text("");
    EXPECT_TRUE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER, good, 16));
    EXPECT_FALSE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER, good, -1)) << "code below 0";
    EXPECT_FALSE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER, good, 1ll << 32)) << "code from 2^32";
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_PLACEHOLDER, good.withExtra(), 16)) << "exact";
    EXPECT_FALSE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER, Blob().absent().text(""), 16))
        << "literal text absent";
    EXPECT_FALSE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER, Blob().text("x"), 25))
        << "no mark field";
}

TEST(NamingPlaceholderList, WritesPlaceholdersOneAfterAnother) {
    const Blob list = Blob()
                          .u64(8)
                          .u32(25)
                          .text("S")
                          .text(Bytes{0})
                          .u32(16)
                          .text("")
                          .text("")
                          .u32(25)
                          .text("_C")
                          .text(Bytes{0, 0})
                          .u32(17)
                          .text("")
                          .text("")
                          .u32(25)
                          .text("_T")
                          .text(Bytes{0, 0})
                          .u32(18)
                          .text("")
                          .text("")
                          .u32(25)
                          .text("-")
                          .text(Bytes{0})
                          .u32(19)
                          .text("")
                          .text("");
    EXPECT_EQ(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, list),
              "S{scene}_C{shot}_T{take}-{cam}");
    EXPECT_EQ(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, Blob().u64(0)), "");
}

TEST(NamingPlaceholderList, RefusesBadCountsAndItems) {
    const Blob one = Blob().u64(1).u32(16).text("").text("");
    EXPECT_TRUE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, one));
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, one.withExtra())) << "exact";
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, one.withoutLast())) << "truncated";
    // C may be at most (length - 8) / 20.
    EXPECT_FALSE(
        naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, Blob().u64(2).u32(16).text("").text("")));
    EXPECT_FALSE(naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, Blob().u64(UINT64_MAX)));
    EXPECT_FALSE(
        naming_test::runBlob(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, Blob().u64(1).u32(26).text("").text("")))
        << "date is never printed";
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, Bytes{1, 0, 0})) << "no count";
}

TEST(NamingTemplateRoundTrip, PrintedPlaceholdersParseBackToTheirTokens) {
    // Every printable code comes back from the tape as one token whose name and parameter name it again.
    for (std::uint32_t tokenCode : {1u, 7u, 8u, 520u, 776u, 9u, 17u, 18u, 786u, 1554u, 19u, 20u, 21u, 24u}) {
        const auto text = placeholder(tokenCode);
        ASSERT_TRUE(text) << tokenCode;
        const auto records = tape(tapeInput(*text));
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 1u);
        EXPECT_EQ((*records)[0].first, T);
        const std::string content = (*records)[0].second;
        const auto colon = content.find(':');
        const std::string name = content.substr(0, colon);
        const std::uint32_t parsed =
            colon == std::string::npos
                ? qm_core_naming_token_code(naming_test::data(name), name.size(), nullptr, 0, 0)
                : qm_core_naming_token_code(naming_test::data(name), name.size(),
                                            naming_test::data(content) + colon + 1,
                                            content.size() - colon - 1, 1);
        EXPECT_EQ(parsed, tokenCode) << *text;
    }
}
