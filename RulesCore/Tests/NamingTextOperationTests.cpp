#include "NamingTestSupport.h"

using naming_test::Blob;
using naming_test::Bytes;
using naming_test::runBlob;
using naming_test::runText;

namespace {

Blob timecode(std::uint64_t state, const std::string& frames = "04") {
    return Blob().u64(state).text("01").text("02").text("03").text(frames).text("010203");
}

Blob graphemes(const std::string& name, const Bytes& marks) {
    return Blob().u64(name.size()).raw(name).raw(marks);
}

// One mark per byte: every byte starts a cluster unless a UTF-8 continuation byte.
Blob graphemes(const std::string& name) {
    Bytes marks;
    for (unsigned char c : name) {
        marks.push_back((c & 0xC0) == 0x80 ? 0 : 1);
    }
    return graphemes(name, marks);
}

} // namespace

TEST(NamingTextOperation, UnknownOperationsAndBadInputsAreRefused) {
    for (std::uint32_t op : {0u, 15u, 22u, 255u, 0xFFFFFFFFu}) {
        EXPECT_EQ(qm_core_naming_text(op, nullptr, 0, 0, 0, nullptr, 0), -1) << op;
    }
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, nullptr, 1, 0, 0, nullptr, 0), -1)
        << "null pointer with length 1";
    const std::uint8_t byte = 'x';
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, &byte, static_cast<size_t>(INT64_MAX) + 1, 0,
                                  0, nullptr, 0),
              -1);
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_PADDED_NUMBER, nullptr, 0, 42, 1, nullptr, 0), 2)
        << "null pointer with length 0 is the empty string";
}

TEST(NamingTextOperation, MeasureThenFillRoad) {
    const std::string input = "XA001C002_230101_R1ABX";
    const auto* bytes = naming_test::data(input);
    const std::int64_t total =
        qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, bytes, input.size(), 0, 0, nullptr, 0);
    ASSERT_EQ(total, 20);
    std::uint8_t dummy = 0xEE;
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, bytes, input.size(), 0, 0, &dummy, 0), total)
        << "capacity 0 only measures";
    EXPECT_EQ(dummy, 0xEE);

    std::string exact(20, '#');
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, bytes, input.size(), 0, 0,
                                  reinterpret_cast<std::uint8_t*>(exact.data()), exact.size()),
              total);
    EXPECT_EQ(exact, "A001C002_230101_R1AB");

    std::string shortBuffer(20, '#');
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, bytes, input.size(), 0, 0,
                                  reinterpret_cast<std::uint8_t*>(shortBuffer.data()), 19),
              total);
    EXPECT_EQ(shortBuffer, "A001C002_230101_R1A#") << "all but the last byte";

    std::string larger(30, '#');
    EXPECT_EQ(qm_core_naming_text(QM_CORE_NAMING_OP_INNER_TEXT, bytes, input.size(), 0, 0,
                                  reinterpret_cast<std::uint8_t*>(larger.data()), larger.size()),
              total);
    EXPECT_EQ(larger, "A001C002_230101_R1AB##########") << "the rest stays untouched";
}

TEST(NamingTextOperation, XmlText) {
    struct Case {
        std::string input;
        std::int64_t maximum;
        std::string output;
    };
    const Case cases[] = {
        {std::string("a\x01"
                     "b"),
         10, "ab"},
        {"\xC3\xA9", 1, ""}, // é is never cut in part
        {"\xC3\xA9", 2, "\xC3\xA9"},
        {"abc", -4, ""}, // a negative maximum is 0
        {"abcdef", 3, "abc"},
        {"a\tb\nc\rd", 10, "a\tb\nc\rd"},
        {"a\x7F"
         "b",
         10,
         "a\x7F"
         "b"}, // DEL is an XML character
        {"a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF"
         "c",
         10, "abc"},                            // U+FFFE and U+FFFF dropped
        {"a\xEF\xBF\xBD", 10, "a\xEF\xBF\xBD"}, // U+FFFD kept
        {"a\xF0\x9F\x8E\xAC"
         "b",
         10,
         "a\xF0\x9F\x8E\xAC"
         "b"},
        {"a\xF0\x9F\x8E\xAC"
         "b",
         4, "a"}, // stops before a character that does not fit
        {"a\x01\x02"
         "bc",
         2, "ab"}, // dropped characters do not count
        {"ab\xC3"
         "cd",
         10, "ab"}, // stops at invalid UTF-8
        {"ab\xED\xA0\x80"
         "cd",
         10, "ab"}, // a surrogate is invalid
        {"ab\xC0\xAF"
         "cd",
         10, "ab"}, // overlong
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runText(QM_CORE_NAMING_OP_XML_TEXT, c.input, c.maximum), c.output) << c.input;
    }
}

TEST(NamingTextOperation, InnerText) {
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_INNER_TEXT, "\"abc\""), "abc");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_INNER_TEXT, "[x]"), "x");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_INNER_TEXT, "ab"), "");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_INNER_TEXT, "a"), "");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_INNER_TEXT, ""), "");
}

TEST(NamingTextOperation, TimecodeText) {
    struct Case {
        std::uint64_t state;
        std::int64_t format;
        std::string output;
    };
    const Case cases[] = {
        {4, 0, "010203"},      {4, 1, "01020304"}, {4, 2, "01:02:03"}, {4, 3, "01:02:03:04"},
        {3, 0, "010203"},      {3, 1, "01020300"}, {3, 2, "01:02:03"}, {3, 3, "01:02:03:00"},
        {9, 3, "01:02:03:04"}, {4, 7, "01:02:03"}, {4, -1, "010203"},  {0, 3, "010203"},
        {1, 3, "010203"},      {2, 0, "010203"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_TIMECODE_TEXT, timecode(c.state), c.format), c.output)
            << c.state << " " << c.format;
    }
    const Blob fallback = Blob().u64(1).text("").text("").text("").text("").text("fallback");
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_TIMECODE_TEXT, fallback, 3), "fallback");
}

TEST(NamingTextOperation, TimecodeTextRefusals) {
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_TIMECODE_TEXT, timecode(4).withExtra())) << "exact";
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_TIMECODE_TEXT, timecode(4).withoutLast()));
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_TIMECODE_TEXT,
                         Blob().u64(4).text("01").text("02").text("03").absent().text("x")))
        << "every part required";
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_TIMECODE_TEXT, Blob().u64(4)));
}

TEST(NamingTextOperation, ClipPolicies) {
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob().u8(1).text("A001C003").text("A001C003_2201")),
              std::string(1, '\1'));
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob().u8(1).text("same").text("same")),
              std::string(1, '\0'));
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob().u8(0).text("a").text("b")),
              std::string(1, '\0'));
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob().u8(7).text("a").text("b")),
              std::string(1, '\1'))
        << "any non-zero byte enables";

    const auto four = [](std::uint8_t enabled, const char* a, const char* b, const char* c, const char* d) {
        return runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_FOUR,
                       Blob().u8(enabled).text(a).text(b).text(c).text(d));
    };
    EXPECT_EQ(four(1, "S1", "S1_x", "S1", "S1_y"), std::string(1, '\1'));
    EXPECT_EQ(four(1, "S1", "S1_x", "S2", "S1_y"), std::string(1, '\0'));
    EXPECT_EQ(four(1, "S1", "S1_x", "S1", "S1_x"), std::string(1, '\0'));
    EXPECT_EQ(four(0, "S1", "S1_x", "S1", "S1_y"), std::string(1, '\0'));

    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob().u8(1).text("a")));
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob().u8(1).text("a").absent()));
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_CLIP_POLICY_TWO,
                                       Blob().u8(1).text("a").text("b").withExtra()));
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_FOUR, Blob().u8(1).text("a").text("b").text("c")));
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, Blob()));
}

TEST(NamingTextOperation, FilenameGraphemes) {
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("Scene 1/A.")), "Scene_1_A.");
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("Cam/1: wide.")), "Cam_1__wide.");
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("a\"*/:<>?\\|b")), "a_________b");
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes(std::string("\x01\x1f\x7f", 3))),
              "__\x7f");
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("씬 1")), "씬_1");
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("")), "");
    // A slash joined to a combining mark is one cluster of three bytes and survives.
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("/\xCC\x81/", Bytes{1, 0, 0, 1})),
              "/\xCC\x81_");
    // A CR LF pair is one cluster of two bytes.
    EXPECT_EQ(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("a\r\nb", Bytes{1, 1, 0, 1})),
              "a\r\nb");
}

TEST(NamingTextOperation, FilenameGraphemeRefusals) {
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("ab", Bytes{0, 1})))
        << "no cluster start";
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("ab", Bytes{1, 2})))
        << "unknown mark";
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("ab", Bytes{2, 1})));
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("ab").withExtra()))
        << "not 8 + 2L";
    EXPECT_FALSE(naming_test::runBytes(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, graphemes("ab").withoutLast()));
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, Blob().u64(UINT64_MAX / 2 + 1).raw("ab")));
    EXPECT_FALSE(runBlob(QM_CORE_NAMING_OP_FILENAME_GRAPHEMES, Blob().raw("abc")));
}

TEST(NamingGraphemeReplace, OnlyOneByteClustersOfTheReplacedSet) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto value = static_cast<std::uint8_t>(byte);
        const bool expected = byte < 0x20 || byte == ' ' || byte == '"' || byte == '*' || byte == '/' ||
                              byte == ':' || byte == '<' || byte == '>' || byte == '?' || byte == '\\' ||
                              byte == '|';
        EXPECT_EQ(qm_core_naming_grapheme_replace(&value, 1) != 0, expected) << byte;
    }
    const std::string two = "//";
    EXPECT_FALSE(qm_core_naming_grapheme_replace(naming_test::data(two), 2));
    EXPECT_FALSE(qm_core_naming_grapheme_replace(nullptr, 0));
    EXPECT_FALSE(qm_core_naming_grapheme_replace(nullptr, 1));
}
