#include <QMSettings/Capture/AncPacketSummary.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Observation = AncPacketSummary::RecordFlagObservation;

AncPacketSummary packet(std::uint8_t did, std::uint8_t sdid, std::int64_t length, std::string prefix,
                        std::int64_t line = 9) {
    AncPacketSummary summary;
    summary.did = did;
    summary.sdid = sdid;
    summary.lineNumber = line;
    summary.payloadLength = length;
    summary.payloadPrefixHex = std::move(prefix);
    return summary;
}

const std::string kFrameStatusRecording = "01 02 03 04 05 06 07 08 09 0A 02";

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

TEST(AncPacketSummary, IdentifiersAndLabels) {
    const AncPacketSummary summary = packet(0x52, 0x4D, 11, "0A ff", 12);
    EXPECT_EQ(summary.id(), "52:4D:12:11:0A ff");
    EXPECT_EQ(summary.typeCode(), 0x524D);
    EXPECT_EQ(summary.didSDIDLabel(), "DID=0x52 SDID=0x4D");
    EXPECT_EQ(packet(0x05, 0x0a, 0, "").didSDIDLabel(), "DID=0x05 SDID=0x0A");
    EXPECT_EQ(packet(0xFF, 0xFF, 0, "").typeCode(), 0xFFFF);
    EXPECT_TRUE(packet(0x41, 0x01, 0, "").isVPID());
    EXPECT_FALSE(packet(0x41, 0x02, 0, "").isVPID());
    EXPECT_FALSE(packet(0x01, 0x41, 0, "").isVPID());
}

TEST(AncPacketSummary, PayloadBytesSkipPiecesThatAreNoHexByte) {
    struct Row {
        std::string prefix;
        std::vector<std::uint8_t> bytes;
    };
    const Row rows[] = {
        {"", {}},
        {"01 02 FF", {0x01, 0x02, 0xFF}},
        {"  0a   Bc ", {0x0A, 0xBC}},
        {"GG 01 100 2 -1 0x10 ff", {0x01, 0x02, 0xFF}},
        {"000F", {0x0F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix);
        EXPECT_EQ(packet(0, 0, 0, row.prefix).payloadBytes(), row.bytes);
    }
}

TEST(AncPacketSummary, RecordFlagObservations) {
    struct Row {
        const char* name;
        AncPacketSummary summary;
        Observation observation;
        std::optional<bool> frameStatusBit;
        std::optional<bool> secondaryBit;
        std::string_view labelSuffix;
    };
    const Row rows[] = {
        {"frame status recording", packet(0x52, 0x4D, 11, kFrameStatusRecording), Observation::bits(2), true,
         std::nullopt, " [RecFlag=1 bit0=0 bit1=1]"},
        {"frame status stopped", packet(0x52, 0x4D, 11, "00 00 00 00 00 00 00 00 00 00 FC"),
         Observation::bits(0), false, std::nullopt, " [RecFlag=0 bit0=0 bit1=0]"},
        {"frame status both bits", packet(0x52, 0x4D, 11, "00 00 00 00 00 00 00 00 00 00 03"),
         Observation::bits(3), true, std::nullopt, " [RecFlag=1 bit0=1 bit1=1]"},
        {"frame status wrong count", packet(0x52, 0x4D, 10, kFrameStatusRecording),
         Observation::undecodable(), std::nullopt, std::nullopt, " [RecFlag=? DC\u226011]"},
        {"frame status short prefix", packet(0x52, 0x4D, 11, "01 02 03"), Observation::undecodable(),
         std::nullopt, std::nullopt, " [RecFlag=? DC\u226011]"},
        {"secondary recording", packet(0x52, 0x51, 8, "21 00"), Observation::bits(1), std::nullopt, true,
         " [RecFlag=1]"},
        {"secondary stopped", packet(0x52, 0x51, 8, "61"), Observation::bits(0), std::nullopt, false,
         " [RecFlag=0]"},
        {"secondary empty", packet(0x52, 0x51, 8, ""), Observation::undecodable(), std::nullopt, std::nullopt,
         " [RecFlag=? DC\u22608]"},
        {"secondary wrong count", packet(0x52, 0x51, 7, "21"), Observation::undecodable(), std::nullopt,
         std::nullopt, " [RecFlag=? DC\u22608]"},
        {"other camera packet", packet(0x52, 0x50, 8, "21"), Observation::notApplicable(), std::nullopt,
         std::nullopt, "prefix=21"},
        {"VPID", packet(0x41, 0x01, 4, "89 0A 20 01"), Observation::notApplicable(), std::nullopt,
         std::nullopt, "prefix=89 0A 20 01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.summary.recordFlagObservation(), row.observation);
        EXPECT_EQ(row.summary.recordFlagFrameStatusBit(), row.frameStatusBit);
        EXPECT_EQ(row.summary.recordFlagCanonSecondaryBit(), row.secondaryBit);
        const std::string label = row.summary.displayLabel();
        EXPECT_TRUE(endsWith(label, row.labelSuffix)) << label;
    }
    EXPECT_EQ(Observation::bits(2).bitsValue(), 2);
    EXPECT_EQ(Observation::undecodable().bitsValue(), std::nullopt);
    EXPECT_NE(Observation::bits(0), Observation::notApplicable());
    EXPECT_NE(Observation::undecodable(), Observation::notApplicable());
}

TEST(AncPacketSummary, DisplayLabelSpellsOutTheFields) {
    EXPECT_EQ(packet(0x52, 0x4D, 11, kFrameStatusRecording, 9).displayLabel(),
              "DID=0x52 SDID=0x4D line=9 len=11 prefix=" + kFrameStatusRecording +
                  " [RecFlag=1 bit0=0 bit1=1]");
    EXPECT_EQ(packet(0x60, 0x60, 16, "", 10).displayLabel(),
              "DID=0x60 SDID=0x60 line=10 len=16 prefix=\u2014");
}

TEST(AncPacketSummary, ObservationChangesIgnoreNonVPIDPrefixes) {
    using List = std::vector<AncPacketSummary>;
    struct Row {
        const char* name;
        List from;
        List to;
        bool changed;
    };
    const Row rows[] = {
        {"both empty", {}, {}, false},
        {"different length", {packet(0x60, 0x60, 16, "")}, {}, true},
        {"VPID prefix differs",
         {packet(0x41, 0x01, 4, "89 0A 20 01")},
         {packet(0x41, 0x01, 4, "89 0A 20 02")},
         true},
        {"timecode prefix differs",
         {packet(0x60, 0x60, 16, "01 02")},
         {packet(0x60, 0x60, 16, "03 04")},
         false},
        {"status bytes move, record bits same",
         {packet(0x52, 0x4D, 11, "01 02 03 04 05 06 07 08 09 0A 02")},
         {packet(0x52, 0x4D, 11, "FF 02 03 04 05 06 07 08 09 0A 06")},
         false},
        {"record bits change",
         {packet(0x52, 0x4D, 11, kFrameStatusRecording)},
         {packet(0x52, 0x4D, 11, "01 02 03 04 05 06 07 08 09 0A 00")},
         true},
        {"line changes", {packet(0x60, 0x60, 16, "", 9)}, {packet(0x60, 0x60, 16, "", 10)}, true},
        {"length changes", {packet(0x60, 0x60, 16, "")}, {packet(0x60, 0x60, 17, "")}, true},
        {"identifier changes", {packet(0x60, 0x60, 16, "")}, {packet(0x60, 0x61, 16, "")}, true},
        {"order matters",
         {packet(0x60, 0x60, 16, ""), packet(0x41, 0x01, 4, "")},
         {packet(0x41, 0x01, 4, ""), packet(0x60, 0x60, 16, "")},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AncPacketSummary::observationChanged(row.from, row.to), row.changed);
    }
}

TEST(AncPacketSummary, EqualityAndHashingCoverEveryField) {
    const AncPacketSummary base = packet(0x52, 0x4D, 11, kFrameStatusRecording);
    AncPacketSummary otherPrefix = base;
    otherPrefix.payloadPrefixHex += " ";
    EXPECT_NE(base, otherPrefix);
    const std::unordered_set<AncPacketSummary> set{base, otherPrefix, base};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(AncPacketSummary::frameStatusDataCount, 11);
    EXPECT_EQ(AncPacketSummary::frameStatusRecordMask, 3);
}
