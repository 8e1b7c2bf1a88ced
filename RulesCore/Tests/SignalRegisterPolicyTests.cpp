// Register colour output verdicts, refusal tokens, presented declaration origins, the AJA register
// monitoring basis, observed axes for presentation, default conflicts and the small classifiers.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::uint32_t kOff = QM_CORE_SIGNAL_REGISTER_DECLARATION_OFF;
constexpr std::uint32_t kOn = QM_CORE_SIGNAL_REGISTER_DECLARATION_ON;

struct VerdictCase {
    const char* name;
    QMCoreSignalReceipt receipt;
    std::uint32_t verdict;
    std::uint32_t token;
};

TEST(SignalRegisterPolicy, VerdictsAndRefusalTokens) {
    const std::vector<VerdictCase> cases = {
        {"not register colour", soundReceipt(5, 1, 1, 1, true).registerDeclaration(kOff), 0, 0},
        {"register, nothing declared, setting on", soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOn),
         0, 0},
        {"register, nothing declared, setting off", soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOff),
         5, 1},
        {"confirmed register, setting on", soundReceipt(12, 1, 1, 1, true).registerDeclaration(kOn), 4, 2},
        {"confirmed register, not stamped", soundReceipt(12, 1, 1, 1, true), 4, 2},
        {"confirmed register, setting off", soundReceipt(12, 1, 1, 1, true).registerDeclaration(kOff), 5, 1},
        {"processed Rec.709 from register colour",
         Receipt().both(1, 1, 0).provenance(8, 11).disposition(2).exact().valid().registerDeclaration(kOff),
         2, 0},
        {"processed by default, not frame-exact",
         Receipt()
             .both(1, 1, 0)
             .provenance(12, 11)
             .declaration(14)
             .disposition(2)
             .valid()
             .registerDeclaration(kOff),
         2, 0},
        {"processed but full range, setting on",
         Receipt().both(1, 1, 2).provenance(8, 11).declaration(14).disposition(2).valid().registerDeclaration(
             kOn),
         3, 0},
        {"processed but full range, setting off",
         Receipt().both(1, 1, 2).provenance(8, 11).declaration(14).disposition(2).valid().registerDeclaration(
             kOff),
         5, 1},
        {"default over register, setting on",
         Receipt().both(1, 1, 1).provenance(8, 14).declaration(14).disposition(1).valid().registerDeclaration(
             kOn),
         3, 0},
        {"default over register, setting off",
         Receipt().both(1, 1, 1).provenance(8, 14).declaration(14).disposition(1).valid().registerDeclaration(
             kOff),
         5, 1},
        {"default, processed label, preserved pixels, confirmed, setting on",
         Receipt()
             .both(1, 1, 1)
             .provenance(12, 11)
             .declaration(14)
             .disposition(1)
             .valid()
             .registerDeclaration(kOn),
         4, 2},
        {"default, processed label, preserved pixels, setting off",
         Receipt().both(1, 1, 1).provenance(8, 11).declaration(14).disposition(1).valid().registerDeclaration(
             kOff),
         5, 1},
        {"interpretation over register, setting off",
         Receipt()
             .both(1, 1, 1)
             .provenance(8, 10)
             .declaration(10)
             .disposition(1)
             .exact()
             .valid()
             .registerDeclaration(kOff),
         1, 0},
        {"interpretation, processed pixels",
         Receipt()
             .both(1, 1, 1)
             .provenance(12, 11)
             .declaration(10)
             .disposition(2)
             .valid()
             .registerDeclaration(kOff),
         1, 0},
        {"interpretation, processed label, preserved pixels, setting off",
         Receipt()
             .both(1, 1, 1)
             .provenance(12, 11)
             .declaration(10)
             .disposition(1)
             .valid()
             .registerDeclaration(kOff),
         5, 1},
        {"interpretation, processed label, preserved pixels, confirmed, setting on",
         Receipt()
             .both(1, 1, 1)
             .provenance(12, 11)
             .declaration(10)
             .disposition(1)
             .valid()
             .registerDeclaration(kOn),
         4, 2},
        {"register colour with an invalid reason, setting off",
         soundReceipt(7, 1, 1, 1, false).invalidReason(2).registerDeclaration(kOff), 5, 1},
        {"confirmed register not valid, setting on",
         soundReceipt(12, 1, 1, 1, true).valid(0).registerDeclaration(kOn), 4, 2},
        {"register only as the effective provenance", soundReceipt(5, 1, 1, 1, true).provenance(5, 12), 4, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_register_color_output_policy(&c.receipt), c.verdict) << c.name;
        EXPECT_EQ(qm_core_signal_register_refusal_token(&c.receipt), c.token) << c.name;
    }
    EXPECT_EQ(qm_core_signal_register_color_output_policy(nullptr), 0u);
    EXPECT_EQ(qm_core_signal_register_refusal_token(nullptr), 0u);
}

TEST(SignalRegisterPolicy, VerdictsFourAndFiveForbidRelay) {
    const bool allowed[] = {true, true, true, true, false, false, true};
    for (std::uint32_t verdict = 0; verdict < 7; ++verdict) {
        EXPECT_EQ(qm_core_signal_register_verdict_allows_relay(verdict) != 0, allowed[verdict]) << verdict;
    }
}

TEST(SignalRegisterPolicy, PresentedDeclarationOrigin) {
    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        std::uint64_t presented;
        std::uint32_t origin;
    } cases[] = {
        {"the signal's own", soundReceipt(5, 1, 1, 1, true), packedDescription(1, 1), 0},
        {"interpretation verdict",
         Receipt().both(1, 1, 1).provenance(8, 10).declaration(10).disposition(1).exact().valid(),
         packedDescription(1, 1), 4},
        {"interpretation, not register", soundReceipt(5, 1, 1, 1, true).provenance(5, 10),
         packedDescription(1, 1), 4},
        {"declaration off", soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOff),
         packedDescription(1, 1), 5},
        {"assumed SDR", Receipt().source(0, 1, 0).effective(1, 1, 0).provenance(9, 13).disposition(1).valid(),
         packedDescription(0, 1), 1},
        {"default differs from the presented transfer",
         Receipt()
             .source(0, 1, 0)
             .effective(1, 1, 0)
             .provenance(9, 14)
             .declaration(14)
             .disposition(1)
             .valid(),
         packedDescription(0, 1), 2},
        {"default differs from the presented colorimetry",
         Receipt()
             .source(1, 1, 0)
             .effective(1, 5, 0)
             .provenance(3, 14)
             .declaration(14)
             .disposition(1)
             .valid(),
         packedDescription(1, 1), 2},
        {"default over register colour",
         Receipt().both(1, 1, 1).provenance(7, 14).declaration(14).disposition(1).valid().registerDeclaration(
             kOn),
         packedDescription(1, 1), 3},
        {"default equal to a non-register signal",
         Receipt().both(1, 1, 1).provenance(3, 14).declaration(14).disposition(1).valid(),
         packedDescription(1, 1), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_presented_declaration_origin(&c.receipt, c.presented), c.origin) << c.name;
    }
    const bool assumption[] = {false, true, true, false, false, false, false};
    for (std::uint32_t origin = 0; origin < 7; ++origin) {
        EXPECT_EQ(qm_core_signal_declaration_origin_is_assumption(origin) != 0, assumption[origin]) << origin;
    }
}

TEST(SignalRegisterPolicy, AjaRegisterMonitoringBasis) {
    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        std::uint32_t basis;
    } cases[] = {
        {"SDI VPID register Rec.709", soundReceipt(8, 1, 1, 1, false), 1},
        {"HDMI register Rec.601 525", soundReceipt(7, 1, 4, 0, false), 1},
        {"HDMI register Rec.601 625", soundReceipt(7, 1, 5, 1, false), 1},
        {"normative standard assumed SDR",
         Receipt().source(0, 1, 0).effective(1, 1, 0).provenance(9, 13).disposition(1).valid(), 2},
        {"register HLG", soundReceipt(8, 2, 2, 1, false), 0},
        {"register Rec.601 without line count", soundReceipt(8, 1, 3, 1, false), 0},
        {"register full range", soundReceipt(8, 1, 1, 2, false), 0},
        {"frame-exact register", soundReceipt(8, 1, 1, 1, true), 0},
        {"confirmed register", soundReceipt(12, 1, 1, 1, false), 0},
        {"frame vpid", soundReceipt(5, 1, 1, 1, false), 0},
        {"register defaulted", soundReceipt(8, 1, 1, 1, false).provenance(8, 14).declaration(14), 0},
        {"normative, assumed with another range",
         Receipt().source(0, 1, 0).effective(1, 1, 1).provenance(9, 13).disposition(1).valid(), 0},
        {"normative restating itself", soundReceipt(9, 1, 1, 0, false), 2},
        {"not sound", soundReceipt(8, 1, 1, 1, false).invalidReason(2), 0},
        {"processed pixels", soundReceipt(8, 1, 1, 1, false).disposition(2), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_aja_register_monitoring_basis(&c.receipt), c.basis) << c.name;
    }
}

TEST(SignalRegisterPolicy, ObservedAxesHideDerivedValues) {
    const struct {
        std::uint32_t provenance;
        std::uint32_t transfer;
        std::uint32_t colorimetry;
    } cases[] = {{1, 2, 2}, {2, 2, 0}, {3, 0, 0}, {4, 2, 0}, {5, 2, 2}, {8, 2, 2}, {9, 0, 0}, {14, 2, 2}};
    for (const auto& c : cases) {
        const QMCoreSignalReceipt r = soundReceipt(c.provenance, 2, 2, 1, true);
        const QMCoreSignalDescription observed = qm_core_signal_observed_axes_for_presentation(&r);
        EXPECT_EQ(observed.transfer, c.transfer) << c.provenance;
        EXPECT_EQ(observed.colorimetry, c.colorimetry) << c.provenance;
        EXPECT_EQ(observed.range, 1u) << "the range is always observed";
    }
}

TEST(SignalRegisterPolicy, DefaultConflicts) {
    const auto defaulted = [](std::uint32_t sourceColorimetry, std::uint32_t transfer,
                              std::uint32_t colorimetry) {
        return Receipt()
            .source(1, sourceColorimetry, 0)
            .effective(transfer, colorimetry, 0)
            .provenance(3, 14)
            .declaration(14)
            .disposition(1)
            .valid();
    };
    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        bool conflict;
    } axes[] = {
        {"HLG Rec.709", defaulted(1, 2, 1), true},
        {"PQ Rec.601", defaulted(1, 3, 5), true},
        {"HLG Rec.2020", defaulted(1, 2, 2), false},
        {"SDR Rec.709", defaulted(1, 1, 1), false},
        {"interpretation HLG Rec.709", defaulted(1, 2, 1).declaration(10), false},
    };
    for (const auto& c : axes) {
        EXPECT_EQ(qm_core_signal_default_axes_conflict(&c.receipt) != 0, c.conflict) << c.name;
    }

    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        std::int64_t width;
        std::int64_t height;
        std::uint32_t token;
    } rasters[] = {
        {"default 625 on HD", defaulted(1, 1, 5), 1920, 1080, 4},
        {"default 525 on HD, source said 601", defaulted(4, 1, 4), 1920, 1080, 3},
        {"source 625 on HD", defaulted(5, 1, 5), 1280, 720, 3},
        {"default 625 on 720x576", defaulted(1, 1, 5), 720, 576, 0},
        {"default 525 on 720x486", defaulted(1, 1, 4), 720, 486, 0},
        {"default 525 on 720x480", defaulted(1, 1, 4), 720, 480, 0},
        {"unknown raster", defaulted(1, 1, 5), 0, 1080, 0},
        {"negative raster", defaulted(1, 1, 5), 1920, -1, 0},
        {"default Rec.709", defaulted(1, 1, 1), 1920, 1080, 0},
        {"interpretation 625 on HD", defaulted(1, 1, 5).declaration(10), 1920, 1080, 0},
    };
    for (const auto& c : rasters) {
        EXPECT_EQ(qm_core_signal_default_601_raster_mismatch_token(&c.receipt, c.width, c.height), c.token)
            << c.name;
        EXPECT_EQ(qm_core_signal_default_601_requires_raster_match(&c.receipt, c.width, c.height) != 0,
                  c.token != 0)
            << c.name;
    }
}

TEST(SignalCodeClassifiers, ProvenanceDescriptionAndPolicyFlags) {
    for (std::uint32_t code = 0; code <= 15; ++code) {
        const bool isRegister = code == 7 || code == 8 || code == 12;
        const bool derived = code == 2 || code == 3 || code == 4 || code == 9;
        EXPECT_EQ(qm_core_signal_provenance_is_aja_register_color(code) != 0, isRegister) << code;
        EXPECT_EQ(qm_core_signal_colorimetry_is_raster_or_mode_derived(code) != 0, derived) << code;
    }
    EXPECT_FALSE(qm_core_signal_desc_has_any_known_axis(0, 0));
    EXPECT_TRUE(qm_core_signal_desc_has_any_known_axis(packedDescription(1, 0), 0));
    EXPECT_TRUE(qm_core_signal_desc_has_any_known_axis(packedDescription(0, 2), 0));
    EXPECT_TRUE(qm_core_signal_desc_has_any_known_axis(0, 1));
    EXPECT_EQ(qm_core_signal_policy_flags(), 3u);
}

} // namespace
