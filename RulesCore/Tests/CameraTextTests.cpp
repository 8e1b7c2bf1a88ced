#include <RulesCore/qm_core.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

using Block = std::array<uint8_t, 4096>;

Block emptyBlock() {
    Block block{};
    return block;
}

void put(Block& block, std::size_t offset, std::string_view bytes) {
    std::memcpy(block.data() + offset, bytes.data(), bytes.size());
}

// The text through the fill-or-refuse road the metadata parser takes (a 256-byte buffer); -1 as "<refused>".
std::string textOf(const uint8_t* block, std::size_t length, uint32_t kind) {
    std::array<uint8_t, 256> buffer{};
    const int64_t written = qm_core_camera_text(block, length, kind, buffer.data(), buffer.size());
    if (written < 0) {
        return "<refused>";
    }
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
}

std::string textOf(const Block& block, uint32_t kind) {
    return textOf(block.data(), block.size(), kind);
}

struct FieldCase {
    uint32_t kind;
    std::size_t offset;
    std::size_t size;
};

const FieldCase fields[] = {
    {QM_CORE_CAMERA_TEXT_LOOK_NAME, 204, 32},
    {QM_CORE_CAMERA_TEXT_CAMERA_MODEL, 760, 20},
    {QM_CORE_CAMERA_TEXT_LENS_MODEL, 920, 32},
    {QM_CORE_CAMERA_TEXT_SCENE, 1280, 16},
    {QM_CORE_CAMERA_TEXT_TAKE_NAME, 1296, 8},
    {QM_CORE_CAMERA_TEXT_DIRECTOR, 1304, 32},
    {QM_CORE_CAMERA_TEXT_CINEMATOGRAPHER, 1336, 32},
    {QM_CORE_CAMERA_TEXT_PRODUCTION, 1368, 32},
    {QM_CORE_CAMERA_TEXT_COMPANY, 1400, 32},
    {QM_CORE_CAMERA_TEXT_LOCATION, 1432, 256},
    {QM_CORE_CAMERA_TEXT_REEL, 1712, 11},
    {QM_CORE_CAMERA_TEXT_CLIP_NAME, 1723, 34},
};

TEST(CameraText, EachKindReadsItsWholeFieldAndNothingMore) {
    for (const auto& field : fields) {
        // Every byte of the block is a letter, so only the field's own bounds end the text.
        Block block;
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<uint8_t>('A' + i % 26);
        }
        const std::string expected(reinterpret_cast<const char*>(block.data() + field.offset), field.size);
        EXPECT_EQ(textOf(block, field.kind), expected) << "kind " << field.kind;

        Block cut = emptyBlock();
        put(cut, field.offset, "X");
        EXPECT_EQ(textOf(cut, field.kind), "X") << "kind " << field.kind;
    }
}

TEST(CameraText, RawFieldEndsAtZeroOrFFAndIsTrimmed) {
    struct Case {
        const char* name;
        std::string_view bytes;
        const char* text;
    };
    const Case cases[] = {
        {"starts with 0x00", std::string_view("\0ALEXA", 6), ""},
        {"spaces around a reel", "  A001  ", "A001"},
        {"tabs and line breaks around", "\t\r\nLens 50\n \t", "Lens 50"},
        {"inner spaces are kept", "Scene  12 B", "Scene  12 B"},
        {"ends at 0x00", std::string_view("Mini\0LF", 7), "Mini"},
        {"ends at 0xFF", "Mini\xFFLF", "Mini"},
        {"0xFF padding", "\xFF\xFF\xFF", ""},
        {"only blanks", " \t \r\n ", ""},
        {"valid UTF-8 is kept as is", "Gr\xC3\xBC\x01n", "Gr\xC3\xBC\x01n"},
        {"a lone 0xC3 is dropped",
         "AB\xC3"
         "CD",
         "ABCD"},
        {"invalid text keeps printable ASCII",
         "\x01"
         "A\x7F"
         "B\xC3~",
         "AB~"},
        {"a surrogate makes the field invalid", "x\xED\xA0\x80y", "xy"},
        {"trimming comes before cleaning", " \xC3 A ", " A"},
    };
    for (const auto& c : cases) {
        Block block = emptyBlock();
        put(block, 1432, c.bytes); // the 256-byte location field
        EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_LOCATION), c.text) << c.name;
    }
}

TEST(CameraText, LongestTextIs256Bytes) {
    Block block = emptyBlock();
    std::string location(256, 'L');
    location[0] = '\xC3'; // invalid: printable ASCII only
    put(block, 1432, location);
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_LOCATION), std::string(255, 'L'));

    std::string twoByte;
    for (int i = 0; i < 128; ++i) {
        twoByte += "\xC3\xA4";
    }
    put(block, 1432, twoByte);
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_LOCATION), twoByte);
}

TEST(CameraText, ReelAndClipNameFallBackWhenEmpty) {
    Block block = emptyBlock();
    put(block, 1272, "B002R2CD");
    put(block, 1688, "B002C001_240101_R2CD1234");
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_REEL), "B002R2CD");
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_CLIP_NAME), "B002C001_240101_R2CD1234");

    put(block, 1712, "   ");
    put(block, 1723, "\t");
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_REEL), "B002R2CD") << "a blank primary field is empty";
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_CLIP_NAME), "B002C001_240101_R2CD1234");

    put(block, 1712, "A001");
    put(block, 1723, "A001C003_220101_R1AB");
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_REEL), "A001");
    EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_CLIP_NAME), "A001C003_220101_R1AB");
}

struct FilenameReelCase {
    const char* name;
    std::string_view reel;     // 1712, 11 bytes
    std::string_view fileName; // 1272, 8 bytes
    std::string_view mark;     // 372, 4 bytes
    std::string_view clipName; // 1688, 24 bytes
    const char* text;
};

TEST(CameraText, FilenameReelOnlyWhenTheCameraMarkMatches) {
    const FilenameReelCase cases[] = {
        {"mark field matches", "", "A001R1AB", "R1AB", "", "A001"},
        {"left camera mark", "", "Z999L00Z", "L00Z", "", "Z999"},
        {"mark field differs", "", "A001R1AB", "R1AC", "", ""},
        {"mark from the clip name", "", "A001R1AB", "", "A001C003_220101_R1AB", "A001"},
        {"clip name mark differs", "", "A001R1AB", "", "A001C003_220101_R1AC", ""},
        {"malformed mark field falls back to the clip name", "", "A001R1AB", "X1AB", "A001C003_220101_R1AB",
         "A001"},
        {"short mark field falls back to the clip name", "", "A001R1AB", "R1A", "A001C003_220101_R1AB",
         "A001"},
        {"mark field wins over the clip name", "", "A001R1AB", "R1AB", "A001C003_220101_R9ZZ", "A001"},
        {"clip name with 21 bytes", "", "A001R1AB", "", "A001C003_220101_R1AB1", ""},
        {"clip name without its C", "", "A001R1AB", "", "A001X003_220101_R1AB", ""},
        {"clip name with a letter in its date", "", "A001R1AB", "", "A001C003_2201O1_R1AB", ""},
        {"clip name without its second underscore", "", "A001R1AB", "", "A001C003_220101-R1AB", ""},
        {"no mark at all", "", "A001R1AB", "", "", ""},
        {"reel field present", "A001", "A001R1AB", "R1AB", "", ""},
        {"file name reel in lower case", "", "a001R1AB", "R1AB", "", ""},
        {"file name reel with a letter for a digit", "", "A0O1R1AB", "R1AB", "", ""},
        {"file name mark not R or L", "", "A001X1AB", "X1AB", "", ""},
        {"file name mark in lower case", "", "A001R1ab", "R1ab", "", ""},
        {"file name shorter than 8 bytes", "", "A001R1A", "R1A", "", ""},
        {"file name trimmed to 8 bytes", "", "A001R1AB", " R1AB", "", ""},
    };
    for (const auto& c : cases) {
        Block block = emptyBlock();
        put(block, 1712, c.reel);
        put(block, 1272, c.fileName);
        put(block, 372, c.mark);
        put(block, 1688, c.clipName);
        EXPECT_EQ(textOf(block, QM_CORE_CAMERA_TEXT_FILENAME_REEL), c.text) << c.name;
    }
}

TEST(CameraText, ShortNullAndOverLargeBlocks) {
    Block block = emptyBlock();
    put(block, 1280, "SCENE 4");
    put(block, 1296, "TAKE 9");
    EXPECT_EQ(textOf(block.data(), 1296, QM_CORE_CAMERA_TEXT_SCENE), "SCENE 4")
        << "the field ends at the length";
    EXPECT_EQ(textOf(block.data(), 1295, QM_CORE_CAMERA_TEXT_SCENE), "")
        << "a field past the length is empty";
    EXPECT_EQ(textOf(block.data(), 1303, QM_CORE_CAMERA_TEXT_TAKE_NAME), "");
    EXPECT_EQ(textOf(block.data(), 0, QM_CORE_CAMERA_TEXT_SCENE), "");
    EXPECT_EQ(textOf(nullptr, 4096, QM_CORE_CAMERA_TEXT_SCENE), "");
    EXPECT_EQ(textOf(block.data(), std::numeric_limits<std::size_t>::max(), QM_CORE_CAMERA_TEXT_SCENE), "")
        << "an over-large length reads as an empty block";
    EXPECT_EQ(textOf(block.data(), static_cast<std::size_t>(INT64_MAX) + 1, QM_CORE_CAMERA_TEXT_SCENE), "");
    EXPECT_EQ(textOf(block.data(), static_cast<std::size_t>(INT64_MAX), QM_CORE_CAMERA_TEXT_SCENE),
              "SCENE 4");

    put(block, 1272, "A001R1AB");
    put(block, 372, "R1AB");
    EXPECT_EQ(textOf(block.data(), 1280, QM_CORE_CAMERA_TEXT_FILENAME_REEL), "A001")
        << "the reel field past the length counts as empty";
    EXPECT_EQ(textOf(block.data(), 1279, QM_CORE_CAMERA_TEXT_FILENAME_REEL), "");
}

TEST(CameraText, FillOrRefuse) {
    Block block = emptyBlock();
    put(block, 1296, "TAKE0001"); // 8 bytes
    const uint32_t take = QM_CORE_CAMERA_TEXT_TAKE_NAME;
    std::array<uint8_t, 16> buffer;

    buffer.fill('#');
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), take, buffer.data(), 4), -1);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == '#'; }))
        << "a short buffer receives nothing";
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), take, buffer.data(), 7), -1)
        << "one byte short";
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), take, nullptr, 0), -1)
        << "no buffer for a text";
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), take, nullptr, 256), -1);

    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), take, buffer.data(), 8), 8) << "exact buffer";
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 9), "TAKE0001#");
    buffer.fill('#');
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), take, buffer.data(), buffer.size()), 8);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "TAKE0001########")
        << "bytes past the text stay untouched";

    buffer.fill('#');
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), QM_CORE_CAMERA_TEXT_SCENE, nullptr, 0), 0)
        << "an empty text needs no buffer";
    EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), QM_CORE_CAMERA_TEXT_SCENE, buffer.data(), 0),
              0);
    const uint32_t unknownKinds[] = {13, 14, 255, 0xFFFFFFFF};
    for (const uint32_t kind : unknownKinds) {
        EXPECT_EQ(qm_core_camera_text(block.data(), block.size(), kind, buffer.data(), buffer.size()), 0)
            << kind;
    }
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == '#'; }));
}

} // namespace
