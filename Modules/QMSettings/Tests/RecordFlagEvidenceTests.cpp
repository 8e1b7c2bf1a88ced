#include <QMSettings/Recording/RecordFlagEvidence.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

using Rail = RecordFlagEdgeEvidence::Rail;
using Mode = AutoRecordTriggerMode;

RecordFlagEdgeEvidence evidence(std::optional<Rail> rail, bool seen) {
    RecordFlagEdgeEvidence value;
    value.rail = rail;
    value.recordEvidenceSeen = seen;
    return value;
}

RecordFlagEvidenceState polled(std::optional<Rail> rail, bool seen) {
    RecordFlagEvidenceState value;
    value.edge = evidence(rail, seen);
    return value;
}

} // namespace

TEST(RecordFlagEdgeEvidence, RailsCarryRawValuesAndDiagnosticTokens) {
    struct Row {
        Rail rail;
        std::int32_t rawValue;
        std::string_view token;
    };
    const Row rows[] = {
        {Rail::none, 0, "none"},
        {Rail::cameraStatusPacket, 1, "camera-status-packet"},
        {Rail::timecodeUserBits, 2, "timecode-user-bits"},
        {Rail::sdkRecordTrigger, 3, "sdk-record-trigger"},
        {Rail::packetAbsence, 4, "packet-absence"},
    };
    const auto all = Rail::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.token);
        EXPECT_EQ(all[index], row.rail);
        EXPECT_EQ(row.rail.rawValue(), row.rawValue);
        EXPECT_EQ(row.rail.diagnosticToken(), row.token);
        EXPECT_EQ(Rail::fromRawValue(row.rawValue), row.rail);
    }
    for (const std::int64_t outside : {-1LL, 5LL, 15LL, 1LL << 40}) {
        EXPECT_EQ(Rail::fromRawValue(outside), std::nullopt) << outside;
    }
}

TEST(RecordFlagEdgeEvidence, WordsDecodeBitByBit) {
    struct Row {
        const char* name;
        std::int64_t word;
        std::optional<Rail> rail;
        bool seen, latched, dropout, handedOver, noStop;
        std::int64_t episodes, graceFrames;
    };
    const Row rows[] = {
        {"zero", 0, Rail::none, false, false, false, false, false, 0, 0},
        {"rail 15 is no rail", 0x1F, std::nullopt, true, false, false, false, false, 0, 0},
        {"rail 5 is no rail", 0x05, std::nullopt, false, false, false, false, false, 0, 0},
        {"mixed", 0x0000000500030172, Rail::timecodeUserBits, true, true, true, false, true, 3, 5},
        {"every flag", 0x1F4, Rail::packetAbsence, true, true, true, true, true, 0, 0},
        {"saturated counts", 0x0000FFFFFFFF0001, Rail::cameraStatusPacket, false, false, false, false, false,
         0xFFFF, 0xFFFF},
        {"reserved bits ignored", static_cast<std::int64_t>(0xFFFF00000000FE03ULL), Rail::sdkRecordTrigger,
         false, false, false, false, false, 0, 0},
        {"all ones", -1, std::nullopt, true, true, true, true, true, 0xFFFF, 0xFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecordFlagEdgeEvidence edge = RecordFlagEdgeEvidence::fromNativeValue(row.word);
        EXPECT_EQ(edge.rail, row.rail);
        EXPECT_EQ(edge.recordEvidenceSeen, row.seen);
        EXPECT_EQ(edge.packetLatched, row.latched);
        EXPECT_EQ(edge.packetDropout, row.dropout);
        EXPECT_EQ(edge.packetDropoutHandedOver, row.handedOver);
        EXPECT_EQ(edge.packetDropoutNoStop, row.noStop);
        const RecordFlagEvidenceState state = RecordFlagEvidenceState::fromNativeValue(row.word);
        EXPECT_EQ(state.edge, edge);
        EXPECT_EQ(state.dropoutEpisodes, row.episodes);
        EXPECT_EQ(state.graceFrames, row.graceFrames);
    }
}

TEST(RecordFlagEdgeEvidence, NoRailDiffersFromTheRailNone) {
    const RecordFlagEdgeEvidence none = RecordFlagEdgeEvidence::fromNativeValue(0);
    const RecordFlagEdgeEvidence absent = RecordFlagEdgeEvidence::fromNativeValue(0x0F);
    EXPECT_NE(none, absent);
    std::unordered_set<RecordFlagEdgeEvidence> set{none, absent, RecordFlagEdgeEvidence::fromNativeValue(0)};
    EXPECT_EQ(set.size(), 2u);
    std::unordered_set<RecordFlagEvidenceState> states{RecordFlagEvidenceState::fromNativeValue(0x10000),
                                                       RecordFlagEvidenceState::fromNativeValue(0x20000),
                                                       RecordFlagEvidenceState::fromNativeValue(0x10000)};
    EXPECT_EQ(states.size(), 2u);
}

TEST(QMRecordFlagEvidenceWord, PackedWordsDecodeToWhatWasPacked) {
    struct Row {
        const char* name;
        std::int32_t rail;
        bool seen;
        QMRecordFlagPacketDropoutLatch latch;
        std::int64_t graceFrames;
        std::int64_t word;
    };
    const Row rows[] = {
        {"nothing", 0, false, {}, 0, 0},
        {"documented example", 2, true, {true, true, false, true, 3}, 5, 0x0000000500030172},
        {"handover needs a latched dropout", 2, false, {false, false, true, false, 0}, 0, 0x2},
        {"dropout needs a latch", 1, false, {false, true, false, false, 0}, 0, 0x1},
        {"latched dropout handed over", 3, true, {true, true, true, false, 1}, 24, 0x00000018000100F3},
        {"saturated counts", 1, false, {true, false, false, false, 70000}, 65535, 0x0000FFFFFFFF0021},
        {"negative counts", 1, false, {true, false, false, false, -4}, -10, 0x21},
        {"rail keeps its low four bits", 0x13, false, {}, 0, 0x3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::int64_t word = QMRecordFlagEvidenceWord(row.rail, row.seen, row.latch, row.graceFrames);
        EXPECT_EQ(word, row.word);
    }

    const QMRecordFlagPacketDropoutLatch latch{true, true, true, true, 12};
    const RecordFlagEvidenceState state =
        RecordFlagEvidenceState::fromNativeValue(QMRecordFlagEvidenceWord(4, true, latch, 30));
    EXPECT_EQ(state.edge.rail, Rail::packetAbsence);
    EXPECT_TRUE(state.edge.recordEvidenceSeen);
    EXPECT_TRUE(state.edge.packetLatched);
    EXPECT_TRUE(state.edge.packetDropout);
    EXPECT_TRUE(state.edge.packetDropoutHandedOver);
    EXPECT_TRUE(state.edge.packetDropoutNoStop);
    EXPECT_EQ(state.dropoutEpisodes, 12);
    EXPECT_EQ(state.graceFrames, 30);
}

TEST(RecordFlagEdgeEvidence, UnconfirmedTimecodeRailLows) {
    struct Row {
        std::optional<Rail> rail;
        bool seen;
        bool unconfirmed;
    };
    const Row rows[] = {
        {Rail::timecodeUserBits, false, true},    {Rail::sdkRecordTrigger, false, true},
        {Rail::timecodeUserBits, true, false},    {Rail::sdkRecordTrigger, true, false},
        {Rail::cameraStatusPacket, false, false}, {Rail::none, false, false},
        {Rail::packetAbsence, false, false},      {std::nullopt, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.rail ? row.rail->diagnosticToken() : "absent") +
                     (row.seen ? " seen" : ""));
        EXPECT_EQ(evidence(row.rail, row.seen).isUnconfirmedTimecodeRailLow(), row.unconfirmed);
    }
}

TEST(RecordFlagEdgeEvidence, UnconfirmedLowRule) {
    using Edge = std::optional<RecordFlagEdgeEvidence>;
    using Polled = std::optional<RecordFlagEvidenceState>;
    const Edge userBitsLow = evidence(Rail::timecodeUserBits, false);
    struct Row {
        const char* name;
        bool isActive;
        Mode trigger;
        Edge edge;
        Polled polled;
        bool unconfirmed;
    };
    const Row rows[] = {
        {"no polled state", false, Mode::recordFlag, userBitsLow, std::nullopt, true},
        {"packet confirmed", false, Mode::recordFlag, userBitsLow, polled(Rail::cameraStatusPacket, true),
         false},
        {"packet without evidence", false, Mode::recordFlag, userBitsLow,
         polled(Rail::cameraStatusPacket, false), true},
        {"user bits evidence polled", false, Mode::recordFlag, userBitsLow,
         polled(Rail::timecodeUserBits, true), true},
        {"timecode run", false, Mode::hdmiTimecodeRun, userBitsLow, std::nullopt, false},
        {"hud rec", false, Mode::hudRec, userBitsLow, std::nullopt, false},
        {"flag active", true, Mode::recordFlag, userBitsLow, std::nullopt, false},
        {"no edge", false, Mode::recordFlag, std::nullopt, std::nullopt, false},
        {"edge with evidence", false, Mode::recordFlag, evidence(Rail::timecodeUserBits, true), std::nullopt,
         false},
        {"packet edge", false, Mode::recordFlag, evidence(Rail::cameraStatusPacket, false), std::nullopt,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RecordFlagEdgeEvidence::isUnconfirmedLow(row.isActive, row.trigger, row.edge, row.polled),
                  row.unconfirmed);
    }
}
