#include "NamingTestSupport.h"

using naming_test::Blob;
using naming_test::Bytes;

namespace {

using Token = std::pair<std::uint32_t, std::optional<std::string>>;

Token literal(const std::string& text) {
    return {QM_CORE_TOKEN_LITERAL, text};
}
Token token(std::uint32_t code) {
    return {code, std::nullopt};
}

enum Slot {
    source,
    destination,
    recording,
    folder,
    preset,
    reel,
    round,
    scene,
    shot,
    camera,
    episode,
    clip,
    shortClip,
    focal,
    tc0,
    tc1,
    tc2,
    tc3
};

struct Request {
    std::uint8_t version = 1;
    std::uint8_t strict = 0;
    std::uint8_t clipSlot = 0;
    std::uint8_t defaultFormat = 255;
    std::uint8_t dateKnown = 1;
    std::uint8_t presence = 0x07 | 0x20 | 0x40 | 0x80;
    std::uint8_t cameraByte = 1;
    std::int64_t date[7] = {2024, 3, 9, 10, 7, 5, 2};
    std::int64_t take = 4;
    std::int64_t counter = 7;
    std::int64_t destinationIndex = 2;
    std::optional<std::string> slots[18] = {
        "Src",      "Dest", "Rec",    "Folder",   "Preset",   "R2",
        "3",        "12",   "3",      "B",        "EP1",      "A001C003_220101_R1AB",
        "A001C003", "35mm", "010203", "01020304", "01:02:03", "01:02:03:04"};
    std::optional<std::string> sceneText = "12";
    std::optional<std::string> shotText = "3";
    std::vector<Token> tokens;

    Blob blob() const {
        Blob blob;
        blob.u8(version).u8(strict).u8(clipSlot).u8(defaultFormat).u8(dateKnown).u8(presence).u8(cameraByte);
        blob.u8(0xAA).u8(0xBB); // not read
        for (std::int64_t part : date) {
            blob.i64(part);
        }
        blob.i64(take).i64(counter).i64(destinationIndex);
        for (const auto& slot : slots) {
            blob.optionalText(slot);
        }
        blob.optionalText(sceneText).optionalText(shotText).u64(tokens.size());
        for (const auto& [code, text] : tokens) {
            blob.u32(code).optionalText(text);
        }
        return blob;
    }
};

struct Rendered {
    int status;
    std::uint64_t index;
    std::string text;
    bool operator==(const Rendered&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rendered& r) {
    return out << "{" << r.status << ", " << r.index << ", \"" << r.text << "\"}";
}

std::optional<Rendered> renderBytes(const Bytes& bytes) {
    const auto output = naming_test::runBytes(QM_CORE_NAMING_OP_RENDER, bytes);
    if (!output) {
        return std::nullopt;
    }
    EXPECT_GE(output->size(), 9u);
    std::uint64_t index = 0;
    for (int i = 0; i < 8; ++i) {
        index |= static_cast<std::uint64_t>((*output)[1 + i]) << (8 * i);
    }
    return Rendered{(*output)[0], index, std::string(output->begin() + 9, output->end())};
}

std::optional<Rendered> render(const Request& request) {
    return renderBytes(request.blob().bytes());
}

Rendered ok(const std::string& text) {
    return {0, 0, text};
}
Rendered unresolved(std::uint64_t index, const std::string& before) {
    return {1, index, before};
}

std::optional<Rendered> renderOne(Token t, Request request = {}) {
    request.tokens = {t};
    return render(request);
}

const std::vector<Token> kSceneCutTakeCam = {literal("S"),  token(16), literal("_C"), token(17),
                                             literal("_T"), token(18), literal("-"),  token(19)};

} // namespace

TEST(NamingRender, DefaultFormatWithAndWithoutSlateWidth) {
    Request request;
    request.slots[camera] = "A";
    request.tokens = kSceneCutTakeCam;
    EXPECT_EQ(render(request), ok("S12_C03_T04-A"));
    request.defaultFormat = 3;
    EXPECT_EQ(render(request), ok("S012_C003_T004-A"));
    request.defaultFormat = 0;
    EXPECT_EQ(render(request), ok("S12_C03_T04-A")) << "automatic is two digits";
}

TEST(NamingRender, DatePartsArePadded) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {1, "2024"}, {2, "03"}, {3, "09"}, {4, "10"}, {5, "07"}, {6, "05"}, {7, "02"},
    };
    for (const auto& [kind, text] : cases) {
        EXPECT_EQ(renderOne(token(kind)), ok(text)) << kind;
    }
    Request early;
    early.date[0] = 5;
    early.date[1] = -3;
    EXPECT_EQ(renderOne(token(1), early), ok("0005"));
    EXPECT_EQ(renderOne(token(2), early), ok("-3"));
    Request unknownDate;
    unknownDate.dateKnown = 0;
    EXPECT_EQ(renderOne(token(1), unknownDate), ok("2024")) << "file names still write the parts";
}

TEST(NamingRender, ValueSlotsByKind) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {8, "010203"},
        {8 + 256, "01020304"},
        {8 + 512, "01:02:03"},
        {8 + 768, "01:02:03:04"},
        {9, "Src"},
        {10, "Dest"},
        {11, "Rec"},
        {12, "Folder"},
        {13, "Preset"},
        {14, "R2"},
        {15, "3"},
        {19, "B"},
        {22, "EP1"},
        {23, "A001C003_220101_R1AB"},
        {24, "35mm"},
    };
    for (const auto& [tokenCode, text] : cases) {
        EXPECT_EQ(renderOne(token(tokenCode)), ok(text)) << tokenCode;
    }
    EXPECT_FALSE(renderOne(token(8 + 4 * 256))) << "timecode format above 3";
}

TEST(NamingRender, CountersAndDestinationLetters) {
    Request request;
    request.take = 27;
    EXPECT_EQ(renderOne(token(18 + 6 * 256), request), ok("AA"));
    request.take = 0;
    EXPECT_EQ(renderOne(token(18 + 6 * 256), request), ok("A"));
    request.take = 4;
    EXPECT_EQ(renderOne(token(18 + 3 * 256), request), ok("004"));
    EXPECT_EQ(renderOne(token(18 + 9 * 256), request), ok("00004")) << "widths above 5 are 5";
    request.defaultFormat = 6;
    EXPECT_EQ(renderOne(token(18), request), ok("D")) << "automatic takes the letters default";
    EXPECT_EQ(renderOne(token(21), request), ok("G"));
    EXPECT_EQ(renderOne(token(21 + 1 * 256), request), ok("7"));
    request.destinationIndex = 2;
    EXPECT_EQ(renderOne(token(20), request), ok("B"));
    request.destinationIndex = 28;
    EXPECT_EQ(renderOne(token(20), request), ok("AB"));
    request.destinationIndex = 0;
    EXPECT_EQ(renderOne(token(20), request), ok("A"));
    request.take = 0x100000005; // only the low 32 bits are a counter
    request.defaultFormat = 0;
    EXPECT_EQ(renderOne(token(18), request), ok("05"));
}

TEST(NamingRender, SceneAndShotNumbersArePaddedToTheSlateWidth) {
    struct Case {
        std::string text;
        std::uint8_t defaultFormat;
        std::string rendered;
    };
    const Case cases[] = {
        {"12", 255, "12"},   {"7", 255, "07"},
        {"+7", 255, "07"},   {"7", 0, "07"},
        {"7", 1, "7"},       {"7", 5, "00007"},
        {"7", 6, "7"},       {"-0", 255, "00"},
        {"-000", 2, "00"},   {"0", 3, "000"},
        {"12A", 255, "12A"}, {"-5", 255, "-5"},
        {"+", 255, "+"},     {"-", 255, "-"},
        {" 7", 255, " 7"},   {"99999999999999999999", 255, "99999999999999999999"},
    };
    for (const Case& c : cases) {
        Request request;
        request.defaultFormat = c.defaultFormat;
        request.slots[scene] = c.text;
        request.sceneText = c.text;
        request.slots[shot] = c.text;
        request.shotText = c.text;
        EXPECT_EQ(renderOne(token(16), request), ok(c.rendered)) << c.text;
        EXPECT_EQ(renderOne(token(17), request), ok(c.rendered)) << c.text;
    }
    Request sanitized;
    sanitized.slots[scene] = "1_2";
    sanitized.sceneText = "1 2";
    EXPECT_EQ(renderOne(token(16), sanitized), ok("1_2")) << "a non-number writes the slot";
}

TEST(NamingRender, FileNameSubstitutions) {
    Request request;
    request.presence &= static_cast<std::uint8_t>(~0x80);
    EXPECT_EQ(renderOne(token(11), request), ok("Untitled"));
    request.cameraByte = 0;
    EXPECT_EQ(renderOne(token(19), request), ok("A")) << "even when slot 9 holds a label";
    request.slots[camera] = std::nullopt;
    EXPECT_FALSE(renderOne(token(19), request)) << "slot 9 must still be present";
}

TEST(NamingRender, GeneratedCameraClipName) {
    Request request;
    request.presence = 0x07;
    request.slots[reel] = "";
    EXPECT_EQ(renderOne(token(23), request), ok("A001C007"));
    request.presence = 0x07 | 0x40;
    request.slots[reel] = "R2";
    EXPECT_EQ(renderOne(token(23), request), ok("R2C007"));
    request.slots[reel] = std::nullopt;
    EXPECT_FALSE(renderOne(token(23), request)) << "the reel must be present when it is known";
    request.presence = 0x07 | 0x20;
    EXPECT_EQ(renderOne(token(23), request), ok("A001C003_220101_R1AB"));
    request.clipSlot = 1;
    EXPECT_EQ(renderOne(token(23), request), ok("A001C003")) << "the short variant";
    request.strict = 1;
    EXPECT_EQ(renderOne(token(23), request), ok("A001C003_220101_R1AB")) << "strict renders use slot 11";
}

TEST(NamingRender, AbsentSlotsOutsideStrictMode) {
    Request request;
    request.slots[focal] = std::nullopt;
    EXPECT_EQ(renderOne(token(24), request), ok("")) << "no focal length writes nothing";
    request.slots[source] = std::nullopt;
    EXPECT_FALSE(renderOne(token(9), request)) << "any other absent slot refuses";
    request.slots[source] = "";
    EXPECT_EQ(renderOne(token(9), request), ok("")) << "an empty slot is written as it is";
}

TEST(NamingRender, StrictModeStopsAtTheFirstUnresolvedToken) {
    Request request;
    request.strict = 1;
    request.tokens = {literal("S"), token(16), literal("_"), token(18)};
    EXPECT_EQ(render(request), ok("S12_04"));

    request.slots[scene] = "";
    EXPECT_EQ(render(request), unresolved(1, "S")) << "an empty scene";

    request.slots[scene] = std::nullopt;
    EXPECT_EQ(render(request), unresolved(1, "S")) << "an absent scene";

    request.slots[scene] = "5";
    request.presence = 0;
    EXPECT_EQ(render(request), unresolved(3, "S12_")) << "unknown take";
}

TEST(NamingRender, StrictModeUnresolvedCases) {
    Request request;
    request.strict = 1;
    request.presence = 0;
    request.dateKnown = 0;
    for (std::uint32_t tokenCode : {1u, 4u, 7u, 18u, 21u, 20u}) {
        EXPECT_EQ(renderOne(token(tokenCode), request), unresolved(0, "")) << tokenCode;
    }
    request.presence = 0x04;
    request.destinationIndex = 0;
    EXPECT_EQ(renderOne(token(20), request), unresolved(0, "")) << "destination index must be above 0";
    request.destinationIndex = 3;
    EXPECT_EQ(renderOne(token(20), request), ok("C"));
    request.presence = 0;
    request.cameraByte = 0;
    request.slots[camera] = "B";
    EXPECT_EQ(renderOne(token(19), request), ok("B")) << "no substitutions in strict mode";
    request.slots[recording] = "";
    EXPECT_EQ(renderOne(token(11), request), unresolved(0, ""));
    request.slots[focal] = std::nullopt;
    EXPECT_EQ(renderOne(token(24), request), unresolved(0, ""));
}

TEST(NamingRender, LiteralsAndUnknownKinds) {
    EXPECT_EQ(renderOne(literal("/x{")), ok("/x{")) << "literals are written exactly";
    EXPECT_FALSE(renderOne(token(25))) << "a literal needs its text";
    for (std::uint32_t tokenCode : {0u, 26u, 27u, 28u, 255u}) {
        EXPECT_FALSE(renderOne(token(tokenCode))) << tokenCode;
    }
    EXPECT_EQ(renderOne({16, std::string("ignored")}), ok("12")) << "text fields of other kinds are not read";
}

TEST(NamingRender, RefusesMalformedBlobs) {
    Request request;
    request.tokens = kSceneCutTakeCam;
    const Blob good = request.blob();
    ASSERT_TRUE(renderBytes(good.bytes()));
    EXPECT_TRUE(renderBytes(good.withExtra())) << "bytes after the last token are not checked";
    EXPECT_FALSE(renderBytes(good.withoutLast())) << "truncated token";

    Request version = request;
    version.version = 2;
    EXPECT_FALSE(render(version));
    Request strict = request;
    strict.strict = 2;
    EXPECT_FALSE(render(strict));
    Request noScene = request;
    noScene.sceneText = std::nullopt;
    EXPECT_FALSE(render(noScene)) << "the scene text is required";
    Request noShot = request;
    noShot.shotText = std::nullopt;
    EXPECT_FALSE(render(noShot));

    // A token count above the bytes left / 8.
    Request empty;
    Bytes huge = empty.blob().withoutLast(8);
    Blob hugeCount = Blob().raw(huge).u64(UINT64_MAX);
    EXPECT_FALSE(renderBytes(hugeCount.bytes()));
    EXPECT_FALSE(renderBytes(Bytes(good.bytes().begin(), good.bytes().begin() + 60))) << "truncated header";
    EXPECT_FALSE(renderBytes(Bytes{}));
}

TEST(NamingRender, TokenListIsCheckedBeforeAnythingIsRendered) {
    Request request;
    request.strict = 1;
    request.presence = 0;
    request.tokens = {{18, std::string(20, 'x')}};
    ASSERT_EQ(render(request), unresolved(0, ""));
    // Announce two tokens but give only the first: the list is malformed even though the first
    // token alone would stop the render.
    Bytes bytes = request.blob().bytes();
    const std::size_t countOffset = bytes.size() - (4 + 8 + 20) - 8;
    bytes[countOffset] = 2;
    EXPECT_FALSE(renderBytes(bytes));
}
