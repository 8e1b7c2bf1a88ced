#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct StatusPacket {
    uint8_t did, sdid;
    size_t length;
    uint8_t first, last;
};

// The camera status packets of one frame, folded in arrival order as the metadata parser does.
uint8_t fold(const std::vector<StatusPacket>& packets) {
    uint8_t state = 0;
    for (const auto& p : packets) {
        state = qm_core_camera_status_step(state, p.did, p.sdid, p.length, p.first, p.last);
    }
    return state;
}

constexpr StatusPacket recOn{0x52, 0x4D, 11, 0x00, 0x01};
constexpr StatusPacket recOnBit1{0x52, 0x4D, 11, 0x00, 0x02};
constexpr StatusPacket recOff{0x52, 0x4D, 11, 0xFF, 0xFC};
constexpr StatusPacket tallyRec{0x52, 0x51, 8, 0x20, 0x00};     // bits 5-6 are 01
constexpr StatusPacket tallyRecMore{0x52, 0x51, 8, 0xBF, 0xFF}; // bits 5-6 are 01, all others set
constexpr StatusPacket tallyIdle{0x52, 0x51, 8, 0x40, 0xFF};    // bits 5-6 are 10
constexpr StatusPacket tallyBoth{0x52, 0x51, 8, 0x60, 0xFF};    // bits 5-6 are 11

TEST(CameraStatus, RecPacketDecidesElseTally) {
    struct Case {
        const char* name;
        std::vector<StatusPacket> packets;
        uint8_t state;
        bool recording;
    };
    const Case cases[] = {
        {"no packets", {}, 0x0, false},
        {"REC packet, last byte bit 0", {recOn}, 0x3, true},
        {"REC packet, last byte bit 1", {recOnBit1}, 0x3, true},
        {"REC packet off", {recOff}, 0x1, false},
        {"tally REC", {tallyRec}, 0xC, true},
        {"tally REC, other bits set", {tallyRecMore}, 0xC, true},
        {"tally bits 5-6 are 10", {tallyIdle}, 0x4, false},
        {"tally bits 5-6 are 11", {tallyBoth}, 0x4, false},
        {"REC packet off beats tally REC", {recOff, tallyRec}, 0xD, false},
        {"tally first, REC packet off still decides", {tallyRec, recOff}, 0xD, false},
        {"REC packet on, tally idle", {tallyIdle, recOn}, 0x7, true},
        {"only the first REC packet counts", {recOff, recOn}, 0x1, false},
        {"only the first tally counts", {tallyIdle, tallyRec}, 0x4, false},
        {"other DID", {{0x53, 0x4D, 11, 0, 1}, {0x51, 0x51, 8, 0x20, 0}}, 0x0, false},
        {"REC packet with 10 bytes", {{0x52, 0x4D, 10, 0, 1}}, 0x0, false},
        {"REC packet with 12 bytes", {{0x52, 0x4D, 12, 0, 1}}, 0x0, false},
        {"tally with 7 bytes", {{0x52, 0x51, 7, 0x20, 0}}, 0x0, false},
        {"tally with 11 bytes", {{0x52, 0x51, 11, 0x20, 1}}, 0x0, false},
        {"other SDID", {{0x52, 0x50, 8, 0x20, 1}, {0x52, 0x4E, 11, 0x20, 1}}, 0x0, false},
        {"ignored packets do not stop a later REC packet", {{0x52, 0x4D, 10, 0, 0}, recOn}, 0x3, true},
    };
    for (const auto& c : cases) {
        const uint8_t state = fold(c.packets);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(qm_core_camera_status_recording(state), c.recording ? 1 : 0) << c.name;
    }
}

TEST(CameraStatus, RecordingAnswerForEveryState) {
    for (int state = 0; state < 256; ++state) {
        const bool recSeen = (state & 1) != 0;
        const bool expected = recSeen ? (state & 2) != 0 : (state & 8) != 0;
        EXPECT_EQ(qm_core_camera_status_recording(static_cast<uint8_t>(state)), expected ? 1 : 0) << state;
    }
    EXPECT_EQ(qm_core_camera_status_step(0xF0, 0x52, 0x4D, 11, 0, 1), 0xF3) << "other bits are carried along";
    EXPECT_EQ(qm_core_camera_status_step(0xFF, 0x52, 0x4D, 11, 0, 0), 0xFF);
}

} // namespace
