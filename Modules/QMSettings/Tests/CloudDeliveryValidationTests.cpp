#include <QMSettings/Delivery/CloudDeliveryValidation.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using V = CloudDeliveryValidation;

struct TextCase {
    std::string text;
    bool expected;
};

std::string repeated(std::string_view unit, std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += unit;
    }
    return text;
}

// A path of `count` components, each `component`.
std::string dropboxPath(std::size_t count, std::string_view component = "a") {
    std::string path;
    for (std::size_t index = 0; index < count; ++index) {
        path += '/';
        path += component;
    }
    return path;
}

TEST(CloudDeliveryValidation, ControlScalars) {
    const std::pair<char32_t, bool> cases[] = {
        {0x00, true}, {0x09, true}, {0x1F, true}, {0x20, false}, {0x7E, false},   {0x7F, true},
        {0x80, true}, {0x85, true}, {0x9F, true}, {0xA0, false}, {0x2028, false}, {0x1F600, false},
    };
    for (const auto& [scalar, expected] : cases) {
        EXPECT_EQ(V::isControl(scalar), expected) << std::hex << static_cast<std::uint32_t>(scalar);
    }
}

TEST(CloudDeliveryValidation, ASCIIAlphanumerics) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool expected =
            (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        EXPECT_EQ(V::isASCIIAlphanumeric(static_cast<std::uint8_t>(byte)), expected) << byte;
    }
}

TEST(CloudDeliveryValidation, DisplayText) {
    const TextCase cases[] = {
        {"", true},
        {"Camera A dailies", true},
        {"tab\there", false},
        {"next line \xC2\x85", false}, // U+0085
        {"last C1 \xC2\x9F", false},   // U+009F
        {"delete \x7F", false},
        {"nbsp\xC2\xA0\xF0\x9F\x98\x80", true}, // no-break space and an emoji
        {repeated("a", 16), true},              // exactly at the limit
        {repeated("a", 17), false},
        {repeated("\xE3\x81\x82", 5), true},  // 15 bytes
        {repeated("\xE3\x81\x82", 6), false}, // 18 bytes
        {"bad \xFF byte", false},             // not UTF-8
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isDisplayText(testCase.text, 16), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, OpaqueIdentifier) {
    const TextCase cases[] = {
        {"", false},
        {"dbid:AAH4f99T0taONIb-OurWxb", true},
        {"user@example.com", true},
        {"!~#$%&'()*+,-./:;<=>?@[]^_`{|}", true},
        {"with space", false},
        {"quote\"d", false},
        {"back\\slash", false},
        {"caf\xC3\xA9", false},
        {"tab\t", false},
        {repeated("x", 32), true},
        {repeated("x", 33), false},
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isOpaqueIdentifier(testCase.text, 32), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, ResourceID) {
    const TextCase cases[] = {
        {"", false},         {"1aB-_9", true}, {"a.b", false},           {"a b", false},
        {"a/b", false},      {"a:b", false},   {repeated("z", 8), true}, {repeated("z", 9), false},
        {"\xC3\xA9", false},
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isResourceID(testCase.text, 8), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, GoogleDriveID) {
    const TextCase cases[] = {
        {"1A2b3C_-", true},
        {"root", false},
        {"appDataFolder", false},
        {"Root", true},
        {"ROOT", true},
        {"appdatafolder", true},
        {"", false},
        {repeated("a", 256), true},
        {repeated("a", 257), false},
        {"folder id", false},
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isGoogleDriveID(testCase.text), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, DropboxFolderID) {
    const TextCase cases[] = {
        {"id:", false},
        {"id:a4ayc_80_OEAAAAAAAAAXw", true},
        {"id:" + repeated("a", 128), true},
        {"id:" + repeated("a", 129), false},
        {"ID:abc", false},
        {"abc", false},
        {"id:abc/def", false},
        {"id:abc:def", false},
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isDropboxFolderID(testCase.text), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, SourceIdentity) {
    const TextCase cases[] = {
        {"", false},       {"A-Cam", true}, {repeated("a", 256), true}, {repeated("a", 257), false},
        {"A\nCam", false},
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isSourceIdentity(testCase.text), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, DropboxFolderPath) {
    const TextCase cases[] = {
        {"/", true},
        {"/Dailies", true},
        {"/Day 1/A-Cam", true},
        {dropboxPath(32), true},
        {dropboxPath(33), false},
        {"", false},
        {"Dailies", false},
        {"/Dailies/", false},
        {"//", false},
        {"/Dailies//A", false},
        {"/./Dailies", false},
        {"/Dailies/..", false},
        {"/Dailies/../etc", false},
        {"/ Dailies", false},
        {"/Dailies ", false},
        {"/Dailies\t", false},
        {"/\xE3\x80\x80"
         "Dailies",
         false},                      // ideographic space U+3000 at the start
        {"/Dailies \xCC\x81", false}, // ends with a space carrying a combining mark
        {"/.hidden", true},
        {"/a..b", true},
        {"/back\\slash", false},
        {"/line\nfeed", false},
        {"/c1\xC2\x85", false},
        {"/caf\xC3\xA9/\xED\x95\x9C\xEA\xB8\x80", true},
        {"/" + repeated("a", 255), true},
        {"/" + repeated("a", 256), false},
        {"/bad\xFF", false},
    };
    for (const TextCase& testCase : cases) {
        EXPECT_EQ(V::isDropboxFolderPath(testCase.text), testCase.expected) << testCase.text;
    }
}

TEST(CloudDeliveryValidation, DropboxFolderPathLengthLimit) {
    // Four components of 255 bytes are 1024 bytes with their solidi.
    const std::string atLimit = dropboxPath(4, repeated("b", 255));
    ASSERT_EQ(atLimit.size(), 1024u);
    EXPECT_TRUE(V::isDropboxFolderPath(atLimit));
    const std::string overLimit = atLimit + "/c";
    ASSERT_EQ(overLimit.size(), 1026u);
    EXPECT_FALSE(V::isDropboxFolderPath(overLimit));
}

} // namespace
