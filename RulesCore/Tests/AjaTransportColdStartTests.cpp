#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

QMCoreAJAInputFormatAuthority exact(uint32_t source, uint32_t format) {
    return QMCoreAJAInputFormatAuthority{1, source, source <= 12 ? 1u : 0u, format, 0, 1, 1, 0};
}

class ColdStartGate {
public:
    QMCoreAJAColdStartResult step(uint32_t event, const QMCoreAJAInputFormatAuthority* authority = nullptr,
                                  bool separated = true, int64_t now = 0) {
        return qm_core_aja_cold_start(&state, event, authority, separated ? 1 : 0, now);
    }
    QMCoreAJAColdStartResult begin(int64_t now) {
        return step(QM_CORE_AJA_COLD_START_BEGIN, nullptr, false, now);
    }
    QMCoreAJAColdStartResult observe(const QMCoreAJAInputFormatAuthority& a, int64_t now,
                                     bool separated = true) {
        return step(QM_CORE_AJA_COLD_START_OBSERVE, &a, separated, now);
    }
    QMCoreAJAColdStartResult notePrepared(const QMCoreAJAInputFormatAuthority& a) {
        return step(QM_CORE_AJA_COLD_START_NOTE_PREPARED, &a);
    }

    QMCoreAJAColdStart state{123, 4, 5, 1, 3};
};

TEST(AjaTransportColdStart, BeginStampsTheStartAndClearsTheCandidate) {
    ColdStartGate gate;
    const QMCoreAJAColdStartResult r = gate.begin(1000);
    EXPECT_EQ(r.action, 0u);
    EXPECT_EQ(r.source, 13u);
    EXPECT_EQ(r.format, 0u);
    EXPECT_EQ(r.flag, 0u);
    for (const QMCoreAJAColdStart& s : {r.state, gate.state}) {
        EXPECT_EQ(s.startedAt, 1000);
        EXPECT_EQ(s.source, 13u);
        EXPECT_EQ(s.format, 0u);
        EXPECT_EQ(s.prepared, 0u);
        EXPECT_EQ(s.consecutive, 0u);
    }
}

TEST(AjaTransportColdStart, DeadlineIsThirtySecondsAfterBegin) {
    const QMCoreAJAInputFormatAuthority a = exact(1, 10);
    ColdStartGate gate;
    gate.begin(0);
    EXPECT_EQ(gate.observe(a, 29999).action, 1u) << "29,999 ms is still inside the window";
    const QMCoreAJAColdStart before = gate.state;
    const QMCoreAJAColdStartResult late = gate.observe(exact(2, 20), 30000);
    EXPECT_EQ(late.action, 3u);
    EXPECT_EQ(late.source, 13u);
    EXPECT_EQ(late.format, 0u);
    EXPECT_EQ(gate.state.source, before.source) << "the state is unchanged at the deadline";
    EXPECT_EQ(gate.state.format, before.format);
    EXPECT_EQ(gate.state.startedAt, before.startedAt);

    EXPECT_EQ(gate.step(QM_CORE_AJA_COLD_START_DEADLINE, nullptr, false, 29999).flag, 0u);
    EXPECT_EQ(gate.step(QM_CORE_AJA_COLD_START_DEADLINE, nullptr, false, 30000).flag, 1u);
    EXPECT_EQ(gate.step(QM_CORE_AJA_COLD_START_DEADLINE, nullptr, false, -5).flag, 0u)
        << "a clock before the begin never expires";

    ColdStartGate unstarted;
    unstarted.state = QMCoreAJAColdStart{-1, 13, 0, 0, 0};
    EXPECT_EQ(unstarted.observe(a, INT64_MAX).action, 1u) << "without a begin there is no deadline";
    EXPECT_EQ(unstarted.step(QM_CORE_AJA_COLD_START_DEADLINE, nullptr, false, INT64_MAX).flag, 0u);
}

TEST(AjaTransportColdStart, SixSeparatedObservationsOfThePreparedFormatSettle) {
    const QMCoreAJAInputFormatAuthority a = exact(1, 10);
    ColdStartGate gate;
    gate.begin(0);
    const QMCoreAJAColdStartResult first = gate.observe(a, 10);
    EXPECT_EQ(first.action, 1u) << "a new candidate";
    EXPECT_EQ(first.source, 1u);
    EXPECT_EQ(first.format, 10u);
    EXPECT_EQ(gate.observe(a, 20).action, 0u) << "the unprepared candidate waits";
    EXPECT_EQ(gate.state.consecutive, 0u);

    const QMCoreAJAColdStartResult prepared = gate.notePrepared(a);
    EXPECT_EQ(prepared.flag, 1u);
    EXPECT_EQ(gate.state.prepared, 1u);
    for (int i = 1; i <= 5; ++i) {
        const QMCoreAJAColdStartResult r = gate.observe(a, 100 + i);
        EXPECT_EQ(r.action, 0u) << "observation " << i;
        EXPECT_EQ(r.source, 1u);
        EXPECT_EQ(r.format, 10u);
        EXPECT_EQ(gate.state.consecutive, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(gate.observe(a, 200, false).action, 0u)
        << "an observation without a vertical interrupt does not count";
    EXPECT_EQ(gate.observe(a, 300).action, 2u) << "the sixth separated observation settles";
    EXPECT_EQ(gate.observe(a, 310, false).action, 2u) << "and stays settled";

    const QMCoreAJAColdStartResult changed = gate.observe(exact(1, 11), 400);
    EXPECT_EQ(changed.action, 1u) << "another format restarts";
    EXPECT_EQ(changed.format, 11u);
    EXPECT_EQ(gate.state.format, 11u);
    EXPECT_EQ(gate.state.prepared, 0u);
    EXPECT_EQ(gate.state.consecutive, 0u);
}

TEST(AjaTransportColdStart, ObservationWithoutAnExactFormatResetsTheCount) {
    ColdStartGate gate;
    gate.begin(0);
    const QMCoreAJAInputFormatAuthority a = exact(1, 10);
    gate.observe(a, 1);
    gate.notePrepared(a);
    gate.observe(a, 2);
    gate.observe(a, 3);
    ASSERT_EQ(gate.state.consecutive, 2u);

    QMCoreAJAInputFormatAuthority notExact = a;
    notExact.status = 0;
    QMCoreAJAInputFormatAuthority noFormat = a;
    noFormat.format = 0;
    const QMCoreAJAInputFormatAuthority* const unusable[] = {&notExact, &noFormat, nullptr};
    for (const QMCoreAJAInputFormatAuthority* bad : unusable) {
        gate.state.consecutive = 4;
        const QMCoreAJAColdStartResult r = gate.step(QM_CORE_AJA_COLD_START_OBSERVE, bad, true, 5);
        EXPECT_EQ(r.action, 0u);
        EXPECT_EQ(r.source, 13u);
        EXPECT_EQ(r.format, 0u);
        EXPECT_EQ(gate.state.consecutive, 0u);
        EXPECT_EQ(gate.state.prepared, 1u) << "the prepared candidate stays";
        EXPECT_EQ(gate.state.format, 10u);
    }
}

TEST(AjaTransportColdStart, NotePreparedNeedsTheStoredValidPair) {
    struct Case {
        const char* name;
        uint32_t storedSource;
        QMCoreAJAInputFormatAuthority authority;
        bool accepted;
    };
    QMCoreAJAInputFormatAuthority claimsInvalid = exact(1, 10);
    claimsInvalid.sourceValid = 0;
    QMCoreAJAInputFormatAuthority outOfRange = exact(13, 10);
    outOfRange.sourceValid = 1;
    const Case cases[] = {
        {"same pair", 1, exact(1, 10), true},           {"other source", 1, exact(2, 10), false},
        {"other format", 1, exact(1, 11), false},       {"source not valid", 1, claimsInvalid, false},
        {"source out of range", 13, outOfRange, false},
    };
    for (const Case& c : cases) {
        ColdStartGate gate;
        gate.state = QMCoreAJAColdStart{0, c.storedSource, 10, 0, 3};
        const QMCoreAJAColdStartResult r = gate.notePrepared(c.authority);
        EXPECT_EQ(r.flag, c.accepted ? 1u : 0u) << c.name;
        EXPECT_EQ(r.action, 0u) << c.name;
        EXPECT_EQ(gate.state.prepared, c.accepted ? 1u : 0u) << c.name;
        EXPECT_EQ(gate.state.consecutive, c.accepted ? 0u : 3u) << c.name;
    }
    ColdStartGate noFormat;
    noFormat.state = QMCoreAJAColdStart{0, 1, 0, 0, 0};
    EXPECT_EQ(noFormat.notePrepared(exact(1, 0)).flag, 0u) << "format 0 is never prepared";
}

TEST(AjaTransportColdStart, InvalidateVerticalInterruptFailureAndOtherEvents) {
    ColdStartGate gate;
    gate.state = QMCoreAJAColdStart{0, 1, 10, 1, 4};
    gate.step(QM_CORE_AJA_COLD_START_VERTICAL_INTERRUPT_FAILURE);
    EXPECT_EQ(gate.state.consecutive, 0u);
    EXPECT_EQ(gate.state.prepared, 1u);
    gate.state.consecutive = 4;
    gate.step(QM_CORE_AJA_COLD_START_INVALIDATE_PREPARED);
    EXPECT_EQ(gate.state.consecutive, 0u);
    EXPECT_EQ(gate.state.prepared, 0u);
    EXPECT_EQ(gate.state.format, 10u) << "the candidate itself stays";

    gate.state = QMCoreAJAColdStart{0, 1, 10, 7, 4};
    const QMCoreAJAColdStartResult other = gate.step(99);
    EXPECT_EQ(other.action, 0u);
    EXPECT_EQ(other.flag, 0u);
    EXPECT_EQ(gate.state.prepared, 1u) << "prepared is normalised to 0/1 by every event";
    EXPECT_EQ(gate.state.consecutive, 4u);
}

TEST(AjaTransportColdStart, CountSaturatesAndNullStateWritesNothing) {
    const QMCoreAJAInputFormatAuthority a = exact(1, 10);
    ColdStartGate gate;
    gate.state = QMCoreAJAColdStart{0, 1, 10, 1, INT32_MAX};
    EXPECT_EQ(gate.observe(a, 5).action, 2u);
    EXPECT_EQ(gate.state.consecutive, static_cast<uint32_t>(INT32_MAX));

    const QMCoreAJAColdStartResult r =
        qm_core_aja_cold_start(nullptr, QM_CORE_AJA_COLD_START_OBSERVE, &a, 1, 5);
    EXPECT_EQ(r.action, 0u);
    EXPECT_EQ(r.source, 13u);
    EXPECT_EQ(r.state.source, 13u);
    EXPECT_EQ(r.state.prepared, 0u);
}

} // namespace
