#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t configuredSource = 1;
constexpr uint32_t configuredFormat = 10;

QMCoreAJAInputFormatAuthority exact(uint32_t source, uint32_t format) {
    return QMCoreAJAInputFormatAuthority{1, source, source <= 12 ? 1u : 0u, format, 0, 1, 1, 0};
}

QMCoreAJAInputFormatSettle idleState() {
    return QMCoreAJAInputFormatSettle{0, 0, 13, 0, 13, 0, 0, 0, -1};
}

void expectIdle(const QMCoreAJAInputFormatSettle& s, const char* context) {
    EXPECT_EQ(s.settling, 0u) << context;
    EXPECT_EQ(s.configurationDirty, 0u) << context;
    EXPECT_EQ(s.candidateSource, 13u) << context;
    EXPECT_EQ(s.candidateFormat, 0u) << context;
    EXPECT_EQ(s.preparedSource, 13u) << context;
    EXPECT_EQ(s.preparedFormat, 0u) << context;
    EXPECT_EQ(s.consecutive, 0u) << context;
    EXPECT_EQ(s.startedAt, -1) << context;
}

class SettleGate {
public:
    QMCoreAJAFormatSettleResult step(uint32_t event, const QMCoreAJAInputFormatAuthority* authority,
                                     int64_t now) {
        const QMCoreAJAFormatSettleResult r =
            qm_core_aja_format_settle(&state, event, authority, configuredSource, configuredFormat, now);
        EXPECT_EQ(r.state.startedAt, state.startedAt) << "the returned state is the stored one";
        EXPECT_EQ(r.state.consecutive, state.consecutive);
        return r;
    }
    QMCoreAJAFormatSettleResult observe(const QMCoreAJAInputFormatAuthority& a, int64_t now) {
        return step(QM_CORE_AJA_SETTLE_OBSERVE, &a, now);
    }

    QMCoreAJAInputFormatSettle state = idleState();
};

TEST(AjaTransportSettle, ConfiguredFormatWhileIdleStaysIdle) {
    SettleGate gate;
    const QMCoreAJAFormatSettleResult r = gate.observe(exact(configuredSource, configuredFormat), 5000);
    EXPECT_EQ(r.action, 0u);
    EXPECT_EQ(r.source, configuredSource);
    EXPECT_EQ(r.format, configuredFormat);
    expectIdle(gate.state, "idle on the configured format");
}

TEST(AjaTransportSettle, NewFormatSettlesAfterSixObservationsAndReconfigures) {
    SettleGate gate;
    const QMCoreAJAInputFormatAuthority changed = exact(1, 20);
    const uint32_t expectedActions[] = {1, 1, 1, 1, 1, 2};
    for (int i = 0; i < 6; ++i) {
        const QMCoreAJAFormatSettleResult r = gate.observe(changed, 1000 + 500 * i);
        EXPECT_EQ(r.action, expectedActions[i]) << "observation " << i + 1;
        EXPECT_EQ(r.source, 1u);
        EXPECT_EQ(r.format, 20u);
        EXPECT_EQ(gate.state.settling, 1u);
        EXPECT_EQ(gate.state.startedAt, 1000) << "the window opened with the first observation";
    }
    EXPECT_EQ(gate.state.preparedSource, 1u);
    EXPECT_EQ(gate.state.preparedFormat, 20u);
    EXPECT_EQ(gate.observe(changed, 5000).action, 2u) << "the prepared format is asked for again";

    QMCoreAJAInputFormatAuthority applied = exact(1, 20);
    const QMCoreAJAFormatSettleResult r = gate.step(QM_CORE_AJA_SETTLE_RECONFIGURED, &applied, 5100);
    EXPECT_EQ(r.action, 1u);
    EXPECT_EQ(r.source, 13u);
    EXPECT_EQ(r.format, 0u);
    expectIdle(gate.state, "after the reconfiguration");
}

TEST(AjaTransportSettle, ReturningToTheConfiguredFormatEndsSettling) {
    SettleGate gate;
    gate.observe(exact(1, 20), 0);
    const QMCoreAJAFormatSettleResult back = gate.observe(exact(configuredSource, configuredFormat), 100);
    EXPECT_EQ(back.action, 1u) << "while settling, the configured format is counted like any other";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gate.observe(exact(configuredSource, configuredFormat), 200 + i).action, 1u);
    }
    const QMCoreAJAFormatSettleResult sixth = gate.observe(exact(configuredSource, configuredFormat), 300);
    EXPECT_EQ(sixth.action, 0u);
    EXPECT_EQ(sixth.source, configuredSource);
    EXPECT_EQ(sixth.format, configuredFormat);
    expectIdle(gate.state, "six observations of the configured format");
}

TEST(AjaTransportSettle, NoSignalRestartsWithoutAWindow) {
    SettleGate gate;
    gate.observe(exact(1, 20), 0);
    QMCoreAJAInputFormatAuthority dark = exact(1, 20);
    dark.interlaced = dark.progressive = dark.confirmed = 0;
    const QMCoreAJAFormatSettleResult r = gate.observe(dark, 40000);
    EXPECT_EQ(r.action, 1u) << "no signal never expires";
    EXPECT_EQ(gate.state.settling, 1u);
    EXPECT_EQ(gate.state.startedAt, -1);
    EXPECT_EQ(gate.state.candidateFormat, 0u);
    EXPECT_EQ(gate.state.consecutive, 0u);

    const QMCoreAJAFormatSettleResult none = gate.step(QM_CORE_AJA_SETTLE_OBSERVE, nullptr, 50000);
    EXPECT_EQ(none.action, 1u) << "a missing authority is no signal";
    EXPECT_EQ(gate.state.startedAt, -1);
}

TEST(AjaTransportSettle, UnusableObservationsHoldUntilTheWindowExpires) {
    QMCoreAJAInputFormatAuthority notExact = exact(1, 10);
    notExact.status = 2;
    QMCoreAJAInputFormatAuthority noFormat = exact(1, 0);
    QMCoreAJAInputFormatAuthority invalidSource = exact(1, 10);
    invalidSource.sourceValid = 0;
    for (const QMCoreAJAInputFormatAuthority& bad : {notExact, noFormat, invalidSource}) {
        SettleGate gate;
        gate.state.candidateSource = 1;
        gate.state.candidateFormat = 20;
        gate.state.consecutive = 3;
        gate.state.preparedSource = 2;
        gate.state.preparedFormat = 30;
        const QMCoreAJAFormatSettleResult first = gate.observe(bad, 1000);
        EXPECT_EQ(first.action, 1u);
        EXPECT_EQ(first.source, 13u);
        EXPECT_EQ(first.format, 0u);
        EXPECT_EQ(gate.state.settling, 1u);
        EXPECT_EQ(gate.state.startedAt, 1000) << "the window opens now";
        EXPECT_EQ(gate.state.candidateFormat, 0u);
        EXPECT_EQ(gate.state.preparedFormat, 0u);
        EXPECT_EQ(gate.state.consecutive, 0u);
        EXPECT_EQ(gate.observe(bad, 30999).action, 1u);
        EXPECT_EQ(gate.observe(bad, 31000).action, 3u) << "30,000 ms after the window start";
        EXPECT_EQ(gate.state.startedAt, 1000);
    }
}

TEST(AjaTransportSettle, ExactObservationAfterTheWindowReportsTheDeadline) {
    SettleGate gate;
    gate.observe(exact(1, 20), 1000);
    gate.observe(exact(1, 20), 2000);
    const QMCoreAJAFormatSettleResult late = gate.observe(exact(1, 20), 31000);
    EXPECT_EQ(late.action, 3u);
    EXPECT_EQ(late.source, 1u);
    EXPECT_EQ(late.format, 20u);
    EXPECT_EQ(gate.state.consecutive, 2u) << "the count is left as it was";
    EXPECT_EQ(gate.state.candidateFormat, 20u);
    EXPECT_EQ(gate.observe(exact(1, 20), 30999).action, 1u) << "one millisecond earlier it still counts";
}

TEST(AjaTransportSettle, DirtyConfigurationIsReappliedEvenForTheSameFormat) {
    SettleGate gate;
    const QMCoreAJAFormatSettleResult dirty = gate.step(QM_CORE_AJA_SETTLE_CONFIGURATION_DIRTY, nullptr, 0);
    EXPECT_EQ(dirty.action, 1u);
    EXPECT_EQ(dirty.source, 13u);
    EXPECT_EQ(gate.state.settling, 1u);
    EXPECT_EQ(gate.state.configurationDirty, 1u);
    EXPECT_EQ(gate.state.startedAt, -1) << "the window is kept as it was";

    const QMCoreAJAInputFormatAuthority configured = exact(configuredSource, configuredFormat);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gate.observe(configured, 100 + i).action, 1u) << "observation " << i + 1;
    }
    const QMCoreAJAFormatSettleResult sixth = gate.observe(configured, 200);
    EXPECT_EQ(sixth.action, 2u);
    EXPECT_EQ(sixth.source, configuredSource);
    EXPECT_EQ(sixth.format, configuredFormat);
    EXPECT_EQ(gate.state.configurationDirty, 1u);
    EXPECT_EQ(gate.state.startedAt, 100);
    EXPECT_EQ(gate.observe(configured, 300).action, 2u) << "a prepared pair under a dirty configuration";

    gate.step(QM_CORE_AJA_SETTLE_RECONFIGURED, &configured, 400);
    expectIdle(gate.state, "reconfigured clears the dirty flag");
}

TEST(AjaTransportSettle, SameTransferExactFormatUsesOnlySourceAndFormat) {
    SettleGate gate;
    QMCoreAJAInputFormatAuthority sameTransfer{0, 1, 0, 20, 0, 0, 0, 0};
    const QMCoreAJAFormatSettleResult r =
        gate.step(QM_CORE_AJA_SETTLE_OBSERVE_EXACT_FORMAT, &sameTransfer, 10);
    EXPECT_EQ(r.action, 1u) << "status, source flag and masks are not read";
    EXPECT_EQ(r.format, 20u);
    EXPECT_EQ(gate.state.candidateFormat, 20u);
    EXPECT_EQ(gate.state.consecutive, 1u);

    QMCoreAJAInputFormatAuthority noSource{1, 13, 1, 20, 1, 1, 1, 0};
    const QMCoreAJAFormatSettleResult bad = gate.step(QM_CORE_AJA_SETTLE_OBSERVE_EXACT_FORMAT, &noSource, 20);
    EXPECT_EQ(bad.action, 1u);
    EXPECT_EQ(bad.source, 13u);
    EXPECT_EQ(gate.state.candidateFormat, 0u) << "source 13 is not an input";
    EXPECT_EQ(gate.state.startedAt, 10);
}

TEST(AjaTransportSettle, OtherEvents) {
    SettleGate gate;
    gate.observe(exact(1, 20), 1000);
    const QMCoreAJAFormatSettleResult invalid =
        gate.step(QM_CORE_AJA_SETTLE_INVALID_SAME_TRANSFER, nullptr, 31000);
    EXPECT_EQ(invalid.action, 3u) << "an invalid same-transfer observation is an unusable one";
    EXPECT_EQ(invalid.source, 13u);
    EXPECT_EQ(gate.state.candidateFormat, 0u);

    const QMCoreAJAFormatSettleResult hold =
        gate.step(QM_CORE_AJA_SETTLE_HOLD_FOR_SOURCE_CHANGE, nullptr, 32000);
    EXPECT_EQ(hold.action, 1u);
    EXPECT_EQ(gate.state.startedAt, 32000) << "a source change opens a new window";
    EXPECT_EQ(gate.state.settling, 1u);

    gate.state.preparedSource = 1;
    gate.state.preparedFormat = 20;
    const QMCoreAJAFormatSettleResult before = {gate.state, 0, 0, 0, 0};
    const QMCoreAJAInputFormatAuthority other = exact(1, 21);
    const QMCoreAJAFormatSettleResult notPrepared = gate.step(QM_CORE_AJA_SETTLE_RECONFIGURED, &other, 33000);
    EXPECT_EQ(notPrepared.action, 1u);
    EXPECT_EQ(gate.state.preparedFormat, 20u) << "another pair changes nothing";
    EXPECT_EQ(gate.state.startedAt, before.state.startedAt);
    gate.step(QM_CORE_AJA_SETTLE_RECONFIGURED, nullptr, 33000);
    EXPECT_EQ(gate.state.preparedFormat, 20u) << "nor does a missing authority";

    const QMCoreAJAFormatSettleResult unknown = gate.step(17, nullptr, 34000);
    EXPECT_EQ(unknown.action, 1u);
    EXPECT_EQ(unknown.source, 13u);
    EXPECT_EQ(gate.state.preparedFormat, 20u);
    EXPECT_EQ(gate.state.startedAt, 32000);

    const QMCoreAJAFormatSettleResult none = qm_core_aja_format_settle(nullptr, 0, nullptr, 1, 10, 0);
    EXPECT_EQ(none.action, 1u);
    expectIdle(none.state, "null state");
}

} // namespace
