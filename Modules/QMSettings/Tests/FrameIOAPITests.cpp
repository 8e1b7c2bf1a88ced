#include <QMSettings/Delivery/FrameIOAPI.h>
#include <gtest/gtest.h>
#include <string>

namespace {

struct EntityCase {
    std::string text;
    bool expected;
};

TEST(FrameIOAPI, EntityIdentifiers) {
    const EntityCase cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"e621e1f8c36c495a93fc0c247a3e6e5f", false},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5", false},
        {"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}", false},
        {"adobe:", false},
        {"adobe:a", true},
        {"adobe:urn:aaid:sc:US:6b0a-4d.x@y_z|w", true},
        {"adobe:with space", false},
        {"adobe:with/solidus", false},
        {"adobe:back\\slash", false},
        {"adobe:caf\xC3\xA9", false},
        {"Adobe:abc", false},
        {"ADOBE:abc", false},
        {"urn:abc", false},
        {"", false},
        {"adobe:" + std::string(250, 'x'), true},  // 256 bytes
        {"adobe:" + std::string(251, 'x'), false}, // 257 bytes
    };
    for (const EntityCase& testCase : cases) {
        EXPECT_EQ(FrameIOAPI::isEntityID(testCase.text), testCase.expected) << testCase.text;
    }
}

} // namespace
