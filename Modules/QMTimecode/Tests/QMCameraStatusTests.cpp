#include "ARRIMetadataPackets.h"

#include <QMTimecode/QMCameraMetadataParser.h>
#include <gtest/gtest.h>

namespace {

// The camera's REC packet: 11 bytes, the record state in bits 0-1 of the last byte.
QMCameraAncPacket recPacket(std::uint8_t lastByte, std::uint8_t firstByte = 0x00) {
    std::vector<std::uint8_t> payload(11, 0x00);
    payload.front() = firstByte;
    payload.back() = lastByte;
    return {0x52, 0x4D, payload};
}

// The camera's tally packet: 8 bytes, REC when bits 5-6 of the first byte are 01.
QMCameraAncPacket tallyPacket(std::uint8_t firstByte, std::uint8_t lastByte = 0x00) {
    std::vector<std::uint8_t> payload(8, 0x00);
    payload.front() = firstByte;
    payload.back() = lastByte;
    return {0x52, 0x51, payload};
}

TEST(QMCameraStatusPackets, ReportRecording) {
    struct Case {
        const char* name;
        std::vector<QMCameraAncPacket> packets;
        bool recording;
    };
    const Case cases[] = {
        {"no packets", {}, false},
        {"REC packet, flag in bit 0", {recPacket(0x01)}, true},
        {"REC packet, flag in bit 1", {recPacket(0x02)}, true},
        {"REC packet, no flag", {recPacket(0x04)}, false},
        {"REC flag read from the last byte, not the first", {recPacket(0x00, 0x03)}, false},
        {"tally only, recording", {tallyPacket(0x20)}, true},
        {"tally only, bits 5-6 are 11", {tallyPacket(0x60)}, false},
        {"tally only, bits 5-6 are 10", {tallyPacket(0x40)}, false},
        {"tally flag read from the first byte, not the last", {tallyPacket(0x00, 0x20)}, false},
        {"REC packet decides over the tally", {tallyPacket(0x20), recPacket(0x00)}, false},
        {"REC packet decides over the tally, other way", {recPacket(0x01), tallyPacket(0x00)}, true},
        {"only the first REC packet counts", {recPacket(0x00), recPacket(0x01)}, false},
        {"only the first tally packet counts", {tallyPacket(0x20), tallyPacket(0x00)}, true},
        {"wrong length is not a REC packet",
         {QMCameraAncPacket{0x52, 0x4D, std::vector<std::uint8_t>(10, 0x01)}, recPacket(0x01)},
         true},
        {"empty payload is ignored", {QMCameraAncPacket{0x52, 0x4D, {}}, tallyPacket(0x20)}, true},
        {"other DIDs are ignored", {QMCameraAncPacket{0x53, 0x4D, recPacket(0x01).payload}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMCameraStatusPacketsReportRecording(c.packets), c.recording);
    }
}

// A real frame carries the metadata set and timecode as well; none of them disturbs the REC answer.
TEST(QMCameraStatusPackets, MetadataTrafficDoesNotDisturbTheAnswer) {
    std::vector<QMCameraAncPacket> packets = arri_test::metadataPackets(arri_test::MetadataBlock());
    packets.push_back(QMCameraAncPacket{0x60, 0x60, std::vector<std::uint8_t>(16, 0xFF)});
    EXPECT_FALSE(QMCameraStatusPacketsReportRecording(packets));
    packets.push_back(recPacket(0x01));
    EXPECT_TRUE(QMCameraStatusPacketsReportRecording(packets));
}

} // namespace
