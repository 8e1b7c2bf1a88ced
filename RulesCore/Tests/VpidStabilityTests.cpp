// Stability of an AJA input's VPID registers, and the refresh of the end-to-end output VPID.

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::uint64_t kInput = 0x4000000000010002ull;

QMCoreAJAInputVPIDRegisterTuple tuple(std::uint32_t wordA, std::uint32_t wordB = 0, std::uint32_t linkA = 1,
                                      std::uint32_t linkB = 0) {
    return QMCoreAJAInputVPIDRegisterTuple{1, linkA, linkB, wordA, wordB};
}

TEST(VpidStability, CountsIdenticalSamplesAndNeedsMoreThanTheRequiredCount) {
    QMCoreAJARegisterVPIDStability state{};
    const QMCoreAJAInputVPIDRegisterTuple sample = tuple(0x85000001u);
    for (std::uint32_t i = 1; i <= 3; ++i) {
        const QMCoreAJARegisterVPIDStability returned =
            qm_core_vpid_stability_note_sample(&state, kInput, &sample, 7);
        EXPECT_EQ(state.count, i);
        EXPECT_EQ(returned.count, i) << "the updated state is also returned";
    }
    EXPECT_EQ(state.identity, kInput);
    EXPECT_EQ(state.hasSample, 1u);
    EXPECT_EQ(state.key, 7u);
    EXPECT_EQ(state.wordA, 0x85000001u);

    EXPECT_TRUE(qm_core_vpid_stability_is_stable(&state, kInput, &sample, 2));
    EXPECT_FALSE(qm_core_vpid_stability_is_stable(&state, kInput, &sample, 3));
    EXPECT_FALSE(qm_core_vpid_stability_is_stable(&state, kInput, &sample, 0))
        << "a required count of 0 proves nothing";
}

TEST(VpidStability, AnyDifferenceRestartsTheCountAtOne) {
    const QMCoreAJAInputVPIDRegisterTuple base = tuple(0x85000001u, 0x85000001u, 1, 1);
    const struct {
        const char* name;
        std::uint64_t identity;
        QMCoreAJAInputVPIDRegisterTuple sample;
        std::uint32_t key;
    } cases[] = {
        {"another key", kInput, base, 8},
        {"another input", kInput + 1, base, 7},
        {"another word A", kInput, tuple(0x89000001u, 0x85000001u, 1, 1), 7},
        {"another word B", kInput, tuple(0x85000001u, 0, 1, 1), 7},
        {"link A dropped", kInput, tuple(0x85000001u, 0x85000001u, 0, 1), 7},
        {"link B dropped", kInput, tuple(0x85000001u, 0x85000001u, 1, 0), 7},
    };
    for (const auto& c : cases) {
        QMCoreAJARegisterVPIDStability state{};
        qm_core_vpid_stability_note_sample(&state, kInput, &base, 7);
        qm_core_vpid_stability_note_sample(&state, kInput, &base, 7);
        ASSERT_EQ(state.count, 2u);
        qm_core_vpid_stability_note_sample(&state, c.identity, &c.sample, c.key);
        EXPECT_EQ(state.count, 1u) << c.name;
        EXPECT_EQ(state.identity, c.identity) << c.name;
        EXPECT_EQ(state.key, c.key) << c.name;
        EXPECT_EQ(state.wordA, c.sample.wordA) << c.name;
        EXPECT_EQ(state.wordB, c.sample.wordB) << c.name;
    }
}

TEST(VpidStability, LinkFlagsCountOnlyAsSetOrClear) {
    QMCoreAJARegisterVPIDStability state{};
    const QMCoreAJAInputVPIDRegisterTuple first = tuple(0x85000001u, 0, 0x10, 0);
    const QMCoreAJAInputVPIDRegisterTuple second = tuple(0x85000001u, 0, 0x1, 0);
    qm_core_vpid_stability_note_sample(&state, kInput, &first, 1);
    EXPECT_EQ(state.linkAValid, 1u) << "stored normalised";
    qm_core_vpid_stability_note_sample(&state, kInput, &second, 1);
    EXPECT_EQ(state.count, 2u);
    EXPECT_TRUE(qm_core_vpid_stability_is_stable(&state, kInput, &first, 1));
}

TEST(VpidStability, GapsAbsentTuplesAndUnknownInputsResetTheCount) {
    const QMCoreAJAInputVPIDRegisterTuple sample = tuple(0x85000001u);
    QMCoreAJAInputVPIDRegisterTuple absent = sample;
    absent.present = 0;

    QMCoreAJARegisterVPIDStability state{};
    qm_core_vpid_stability_note_sample(&state, kInput, &sample, 1);
    qm_core_vpid_stability_note_sample(&state, kInput, &sample, 1);
    const QMCoreAJARegisterVPIDStability gap = qm_core_vpid_stability_note_gap(&state);
    EXPECT_EQ(state.count, 0u);
    EXPECT_EQ(gap.count, 0u);
    EXPECT_EQ(state.wordA, 0x85000001u) << "the stored sample is kept";
    qm_core_vpid_stability_note_sample(&state, kInput, &sample, 1);
    EXPECT_EQ(state.count, 1u) << "after a gap the same sample starts again at 1";

    qm_core_vpid_stability_note_sample(&state, kInput, &absent, 1);
    EXPECT_EQ(state.count, 0u);
    EXPECT_EQ(state.identity, kInput);

    qm_core_vpid_stability_note_sample(&state, kInput, &sample, 1);
    qm_core_vpid_stability_note_sample(&state, 0, &sample, 1);
    EXPECT_EQ(state.count, 0u);
    EXPECT_EQ(state.identity, kInput) << "identity 0 keeps the stored sample";

    EXPECT_EQ(qm_core_vpid_stability_note_sample(nullptr, kInput, &sample, 1).count, 0u);
    EXPECT_EQ(qm_core_vpid_stability_note_gap(nullptr).count, 0u);
}

TEST(VpidStability, CountSaturates) {
    QMCoreAJARegisterVPIDStability state{};
    const QMCoreAJAInputVPIDRegisterTuple sample = tuple(0x85000001u);
    qm_core_vpid_stability_note_sample(&state, kInput, &sample, 1);
    state.count = std::numeric_limits<std::uint32_t>::max();
    qm_core_vpid_stability_note_sample(&state, kInput, &sample, 1);
    EXPECT_EQ(state.count, std::numeric_limits<std::uint32_t>::max());
}

TEST(VpidStability, IsStableComparesTheTupleButNotTheKey) {
    QMCoreAJARegisterVPIDStability state{};
    const QMCoreAJAInputVPIDRegisterTuple sample = tuple(0x85000001u, 0x85000001u, 1, 1);
    for (int i = 0; i < 4; ++i) {
        qm_core_vpid_stability_note_sample(&state, kInput, &sample, 3);
    }
    QMCoreAJAInputVPIDRegisterTuple absent = sample;
    absent.present = 0;
    const struct {
        const char* name;
        std::uint64_t identity;
        QMCoreAJAInputVPIDRegisterTuple query;
        bool stable;
    } cases[] = {
        {"same tuple", kInput, sample, true},
        {"link flags as other non-zero values", kInput, tuple(0x85000001u, 0x85000001u, 4, 9), true},
        {"another word A", kInput, tuple(0x89000001u, 0x85000001u, 1, 1), false},
        {"another word B", kInput, tuple(0x85000001u, 0, 1, 1), false},
        {"link B dropped", kInput, tuple(0x85000001u, 0x85000001u, 1, 0), false},
        {"another input", kInput + 1, sample, false},
        {"no input", 0, sample, false},
        {"tuple absent", kInput, absent, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_vpid_stability_is_stable(&state, c.identity, &c.query, 3) != 0, c.stable) << c.name;
    }
    EXPECT_FALSE(qm_core_vpid_stability_is_stable(nullptr, kInput, &sample, 1));
    EXPECT_FALSE(qm_core_vpid_stability_is_stable(&state, kInput, nullptr, 1));
}

TEST(VpidEndToEnd, RefreshWhenAnythingWrittenChanged) {
    const QMCoreAJAEEVPIDReceipt previous{0x85000001u, 0, 0, 1, 0, 0, 0};
    const struct {
        const char* name;
        QMCoreAJAEEVPIDReceipt current;
        bool needed;
    } cases[] = {
        {"unchanged", previous, false},
        {"flag set to another non-zero value", {0x85000001u, 0, 0, 7, 0, 0, 0}, false},
        {"VPID A changed", {0x89000001u, 0, 0, 1, 0, 0, 0}, true},
        {"VPID B changed", {0x85000001u, 0x85400001u, 0, 1, 0, 0, 0}, true},
        {"link B valid", {0x85000001u, 0, 1, 1, 0, 0, 0}, true},
        {"3G cleared", {0x85000001u, 0, 0, 0, 0, 0, 0}, true},
        {"3Gb set", {0x85000001u, 0, 0, 1, 1, 0, 0}, true},
        {"6G set", {0x85000001u, 0, 0, 1, 0, 1, 0}, true},
        {"12G set", {0x85000001u, 0, 0, 1, 0, 0, 1}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_ee_vpid_needs_refresh(1, &previous, &c.current) != 0, c.needed) << c.name;
        EXPECT_TRUE(qm_core_aja_ee_vpid_needs_refresh(0, &previous, &c.current)) << c.name << ": no previous";
    }
    EXPECT_FALSE(qm_core_aja_ee_vpid_needs_refresh(1, &previous, nullptr));
}

TEST(VpidEndToEnd, RefreshRunsWhenForcedOrDue) {
    EXPECT_TRUE(qm_core_aja_ee_vpid_refresh_should_run(1, 0, 1000));
    EXPECT_FALSE(qm_core_aja_ee_vpid_refresh_should_run(0, 999, 1000));
    EXPECT_TRUE(qm_core_aja_ee_vpid_refresh_should_run(0, 1000, 1000));
    EXPECT_TRUE(qm_core_aja_ee_vpid_refresh_should_run(0, 1001, 1000));
    EXPECT_FALSE(qm_core_aja_ee_vpid_refresh_should_run(0, -5, -4));
}

} // namespace
