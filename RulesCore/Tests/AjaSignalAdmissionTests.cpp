// Admission of host frames to AJA outputs by their colour receipts, the preserved HDR and Rec.2020
// SDR signals, and the tokens that explain a refusal.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kOff = QM_CORE_SIGNAL_REGISTER_DECLARATION_OFF;
constexpr std::uint32_t kOn = QM_CORE_SIGNAL_REGISTER_DECLARATION_ON;

struct AdmissionCase {
    const char* name;
    QMCoreSignalReceipt receipt;
    std::uint32_t general;
    std::uint32_t sdi;
};

TEST(AjaSignalAdmission, FrameExactReceipts) {
    const std::vector<AdmissionCase> cases = {
        {"VPID Rec.709 SDR narrow", soundReceipt(5, 1, 1, 1, true), 9, 9},
        {"effective range changed", soundReceipt(5, 1, 1, 1, true).effective(1, 1, 0), 8, 8},
        {"effective provenance changed", soundReceipt(5, 1, 1, 1, true).provenance(5, 1), 8, 8},
        {"full-range source", soundReceipt(5, 1, 1, 2, true), 7, 7},
        {"full-range effective", soundReceipt(5, 1, 1, 1, true).effective(1, 1, 2), 7, 7},
        {"Rec.2020 SDR", soundReceipt(5, 1, 2, 1, true), 5, 14},
        {"Rec.2020 SDR from buffer tags", soundReceipt(1, 1, 2, 0, true), 5, 14},
        {"Rec.2020 SDR from an InfoFrame", soundReceipt(6, 1, 2, 1, true), 5, 14},
        {"Rec.2020 SDR from a display mode", soundReceipt(3, 1, 2, 1, true), 5, 5},
        {"PQ Rec.2020", soundReceipt(5, 3, 2, 1, true), 5, 11},
        {"HLG Rec.2020 unspecified range", soundReceipt(5, 2, 2, 0, true), 5, 11},
        {"PQ Rec.709 is not preserved HDR", soundReceipt(5, 3, 1, 1, true), 5, 5},
        {"effective not Rec.709", soundReceipt(5, 1, 1, 1, true).effective(1, 2, 1), 6, 6},
        {"no effective provenance", soundReceipt(5, 1, 1, 1, true).provenance(5, 0), 3, 3},
        {"no source provenance", soundReceipt(5, 1, 1, 1, true).provenance(0, 5), 3, 3},
        {"processed by the output path", soundReceipt(5, 1, 1, 1, true).provenance(5, 11).disposition(2), 10,
         10},
        {"processed pixels not from the output path", soundReceipt(5, 1, 1, 1, true).disposition(2), 3, 3},
        {"no pixel disposition", soundReceipt(5, 1, 1, 1, true).disposition(0), 4, 4},
        {"confirmed register colour, setting on", soundReceipt(12, 1, 1, 1, true).registerDeclaration(kOn),
         12, 12},
        {"confirmed register colour, setting off", soundReceipt(12, 1, 1, 1, true).registerDeclaration(kOff),
         13, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_host_admission_for_receipt(&c.receipt, 1), c.general) << c.name;
        EXPECT_EQ(qm_core_aja_host_admission_for_sdi_receipt(&c.receipt, 1), c.sdi) << c.name;
    }
}

TEST(AjaSignalAdmission, DeclaredAndUnboundReceipts) {
    const auto defaulted = [](std::uint32_t t, std::uint32_t c, std::uint32_t r) {
        return Receipt()
            .source(t, c, r)
            .effective(t, c, r)
            .provenance(8, 14)
            .declaration(14)
            .disposition(1)
            .valid();
    };
    const auto interpreted = [](std::uint32_t t, std::uint32_t c, std::uint32_t r) {
        return Receipt()
            .source(1, 1, r)
            .effective(t, c, r)
            .provenance(5, 10)
            .declaration(10)
            .disposition(1)
            .exact()
            .valid();
    };
    const std::vector<AdmissionCase> cases = {
        {"not applicable", soundReceipt(5, 1, 1, 1, true), 0, 0},
        {"not valid", soundReceipt(5, 1, 1, 1, true).valid(0), 1, 1},
        {"observed invalid", qm_core_signal_observed_invalid_receipt(5, 2), 1, 1},
        {"valid with an invalid reason", soundReceipt(5, 1, 1, 1, true).invalidReason(2), 2, 2},
        {"register colour, declaration off", soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOff), 13,
         13},
        {"register colour, not frame-bound", soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOn), 2, 2},
        {"default over register, Rec.709", defaulted(1, 1, 1).registerDeclaration(kOn), 9, 9},
        {"default over register, full range", defaulted(1, 1, 2).registerDeclaration(kOn), 7, 7},
        {"default over register, HLG Rec.2020", defaulted(2, 2, 1).registerDeclaration(kOn), 6, 11},
        {"default over register, declaration off", defaulted(1, 1, 1).registerDeclaration(kOff), 13, 13},
        {"default, processed by the output path",
         Receipt().both(1, 1, 0).provenance(8, 11).declaration(14).disposition(2).valid().registerDeclaration(
             kOn),
         10, 10},
        {"default, processed label on preserved pixels",
         Receipt().both(1, 1, 0).provenance(9, 11).declaration(14).disposition(1).valid(), 2, 2},
        {"interpretation Rec.709", interpreted(1, 1, 1), 9, 9},
        {"interpretation Rec.601", interpreted(1, 5, 1), 6, 6},
        {"interpretation PQ Rec.2020", interpreted(3, 2, 1), 6, 11},
        {"interpretation full range", interpreted(1, 1, 2), 7, 7},
        {"interpretation with processed pixels and no processing provenance",
         interpreted(1, 1, 1).disposition(2), 4, 4},
        {"interpretation processed by the output path", interpreted(1, 1, 0).provenance(5, 11).disposition(2),
         10, 10},
    };
    for (const auto& c : cases) {
        const std::uint8_t applicable = std::string(c.name) == "not applicable" ? 0 : 1;
        EXPECT_EQ(qm_core_aja_host_admission_for_receipt(&c.receipt, applicable), c.general) << c.name;
        EXPECT_EQ(qm_core_aja_host_admission_for_sdi_receipt(&c.receipt, applicable), c.sdi) << c.name;
    }
    EXPECT_EQ(qm_core_aja_host_admission_for_receipt(nullptr, 1), 0u);
    EXPECT_EQ(qm_core_aja_host_admission_for_sdi_receipt(nullptr, 1), 0u);
}

TEST(AjaSignalAdmission, PreservedHdr) {
    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        bool hdr;
    } cases[] = {
        {"frame-exact PQ Rec.2020", soundReceipt(5, 3, 2, 1, true), true},
        {"frame-exact HLG Rec.2020", soundReceipt(6, 2, 2, 0, true), true},
        {"full range", soundReceipt(5, 3, 2, 2, true), false},
        {"HDR with Rec.709 colorimetry", soundReceipt(5, 3, 1, 1, true), false},
        {"SDR Rec.2020", soundReceipt(5, 1, 2, 1, true), false},
        {"effective differs from source", soundReceipt(5, 3, 2, 1, true).effective(3, 2, 0), false},
        {"no source provenance", soundReceipt(5, 3, 2, 1, true).provenance(0, 0), false},
        {"not sound", soundReceipt(5, 3, 2, 1, true).invalidReason(2), false},
        {"register, not frame-bound", soundReceipt(8, 3, 2, 1, false), false},
        {"confirmed register colour refused", soundReceipt(12, 3, 2, 1, true), false},
        {"default HDR declaration",
         Receipt()
             .source(0, 2, 1)
             .effective(3, 2, 1)
             .provenance(9, 14)
             .declaration(14)
             .disposition(1)
             .valid(),
         true},
        {"default HDR over a full-range source",
         Receipt()
             .source(0, 2, 2)
             .effective(3, 2, 1)
             .provenance(9, 14)
             .declaration(14)
             .disposition(1)
             .valid(),
         false},
        {"default HDR over register colour with declaration off",
         Receipt().both(3, 2, 1).provenance(8, 14).declaration(14).disposition(1).valid().registerDeclaration(
             kOff),
         false},
        {"interpretation HLG",
         Receipt()
             .source(1, 1, 1)
             .effective(2, 2, 1)
             .provenance(5, 10)
             .declaration(10)
             .disposition(1)
             .exact()
             .valid(),
         true},
        {"processed by the output path", soundReceipt(5, 3, 2, 1, true).provenance(5, 11).disposition(2),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_host_receipt_is_preserved_hdr(&c.receipt, 1) != 0, c.hdr) << c.name;
        EXPECT_FALSE(qm_core_aja_host_receipt_is_preserved_hdr(&c.receipt, 0))
            << c.name << ": not applicable";
    }
    EXPECT_FALSE(qm_core_aja_host_receipt_is_preserved_hdr(nullptr, 1));
}

TEST(AjaSignalAdmission, CompatibilityAndRec2020Sdr) {
    for (std::uint32_t code = 0; code <= 15; ++code) {
        EXPECT_EQ(qm_core_aja_host_admission_is_compatible_rec709(code) != 0, code == 9 || code == 10)
            << code;
        EXPECT_EQ(qm_core_aja_host_admission_is_compatible_sdi(code) != 0,
                  code == 9 || code == 10 || code == 11 || code == 14)
            << code;
    }
    EXPECT_TRUE(qm_core_aja_host_signal_is_rec2020_sdr(packedDescription(1, 2), 0));
    EXPECT_TRUE(qm_core_aja_host_signal_is_rec2020_sdr(packedDescription(1, 2), 1));
    EXPECT_FALSE(qm_core_aja_host_signal_is_rec2020_sdr(packedDescription(1, 2), 2));
    EXPECT_FALSE(qm_core_aja_host_signal_is_rec2020_sdr(packedDescription(3, 2), 1));
    EXPECT_FALSE(qm_core_aja_host_signal_is_rec2020_sdr(packedDescription(1, 1), 1));
    EXPECT_FALSE(qm_core_aja_host_signal_is_rec2020_sdr(packedDescription(2, 1), 1)) << "words not swapped";
}

struct TokenCase {
    const char* name;
    QMCoreSignalReceipt receipt;
    std::uint32_t admission;
    std::int64_t width;
    std::int64_t height;
    std::uint32_t token;
};

TEST(AjaSignalFailureToken, SignalsWithoutRegisterColour) {
    const auto defaulted = [](std::uint32_t sourceColorimetry, std::uint32_t t, std::uint32_t c) {
        return Receipt()
            .source(1, sourceColorimetry, 0)
            .effective(t, c, 0)
            .provenance(3, 14)
            .declaration(14)
            .disposition(1)
            .valid();
    };
    const std::vector<TokenCase> cases = {
        {"default Rec.601 625 on 1920x1080", defaulted(1, 1, 5), 6, 1920, 1080, 4},
        {"default Rec.601 625 on 1920x1080, source said Rec.601", defaulted(5, 1, 5), 6, 1920, 1080, 3},
        {"default Rec.601 525 on 720x486", defaulted(1, 1, 4), 6, 720, 486, 6},
        {"default Rec.601 625 with an unknown raster", defaulted(1, 1, 5), 5, 0, 0, 6},
        {"default Rec.2020 SDR", defaulted(1, 1, 2), 6, 1920, 1080, 6},
        {"default HLG Rec.709 conflicts", defaulted(1, 2, 1), 6, 1920, 1080, 5},
        {"default PQ Rec.601 conflicts whatever the admission", defaulted(1, 3, 5), 2, 1920, 1080, 5},
        {"default HLG Rec.2020 not admitted", defaulted(1, 2, 2), 2, 1920, 1080, 7},
        {"interpretation Rec.601 on HD is not a default",
         defaulted(1, 1, 5).provenance(3, 10).declaration(10).exact(), 6, 1920, 1080, 6},
        {"frame-exact PQ Rec.709", soundReceipt(5, 3, 1, 1, true), 5, 1920, 1080, 6},
        {"HDR that an SDR output refused", soundReceipt(5, 3, 2, 1, true), 2, 1920, 1080, 7},
        {"SDR without proof", soundReceipt(8, 1, 1, 1, false).provenance(9, 9), 2, 1920, 1080, 8},
        {"not valid HDR", soundReceipt(5, 3, 2, 1, true).valid(0), 1, 1920, 1080, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_host_failure_token(&c.receipt, 1, c.admission, c.width, c.height), c.token)
            << c.name;
    }
}

TEST(AjaSignalFailureToken, RegisterColour) {
    const auto reg = [](std::uint32_t s, std::uint32_t e, std::uint32_t d, std::uint32_t disposition,
                        std::uint32_t setting) {
        return Receipt()
            .source(1, 1, 1)
            .effective(1, 5, 1)
            .provenance(s, e)
            .declaration(d)
            .disposition(disposition)
            .valid()
            .registerDeclaration(setting);
    };
    const std::vector<TokenCase> cases = {
        {"not sound, setting off", reg(8, 8, 0, 1, kOff).invalidReason(2), 6, 1920, 1080, 1},
        {"not sound, confirmed", reg(12, 12, 0, 1, kOn).valid(0), 6, 1920, 1080, 2},
        {"not sound, setting on", reg(8, 8, 0, 1, kOn).valid(0), 2, 1920, 1080, 8},
        {"default over register, setting off", reg(8, 14, 14, 1, kOff), 6, 1920, 1080, 1},
        {"default over register, setting on: default check", reg(8, 14, 14, 1, kOn), 6, 1920, 1080, 4},
        {"default, processed label, setting off", reg(8, 11, 14, 2, kOff), 6, 1920, 1080, 1},
        {"default, processed pixels, setting on: default check", reg(8, 11, 14, 2, kOn), 6, 1920, 1080, 4},
        {"default, processed label, preserved pixels, confirmed", reg(12, 11, 14, 1, kOn), 6, 1920, 1080, 2},
        {"default, processed label, preserved pixels", reg(8, 11, 14, 1, kOn), 6, 1920, 1080, 4},
        {"default with the register's own provenance, off", reg(8, 8, 14, 1, kOff), 6, 1920, 1080, 1},
        {"default with the register's own provenance, confirmed", reg(12, 12, 14, 1, kOn), 6, 1920, 1080, 2},
        {"interpretation, setting off: by admission", reg(8, 10, 10, 1, kOff), 6, 1920, 1080, 6},
        {"interpretation processed, setting off: by admission", reg(8, 11, 10, 2, kOff), 6, 1920, 1080, 6},
        {"interpretation, processed label, preserved, off", reg(8, 11, 10, 1, kOff), 6, 1920, 1080, 1},
        {"interpretation, processed label, preserved, confirmed", reg(12, 11, 10, 1, kOn), 6, 1920, 1080, 2},
        {"interpretation, processed label, preserved, on", reg(8, 11, 10, 1, kOn), 2, 1920, 1080, 8},
        {"no declaration, setting off", reg(7, 7, 0, 1, kOff), 6, 1920, 1080, 1},
        {"no declaration, confirmed", reg(12, 12, 0, 1, kOn), 12, 1920, 1080, 2},
        {"no declaration, setting on", reg(7, 7, 0, 1, kOn), 2, 1920, 1080, 8},
        {"processed Rec.709 output, setting off",
         Receipt().both(1, 1, 0).provenance(8, 11).disposition(2).exact().valid().registerDeclaration(kOff),
         2, 1920, 1080, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_host_failure_token(&c.receipt, 1, c.admission, c.width, c.height), c.token)
            << c.name;
    }
}

TEST(AjaSignalFailureToken, NotApplicableAndNullReceipts) {
    const QMCoreSignalReceipt confirmedOff = soundReceipt(12, 1, 1, 1, true).registerDeclaration(kOff);
    EXPECT_EQ(qm_core_aja_host_failure_token(&confirmedOff, 0, 5, 1920, 1080), 6u);
    EXPECT_EQ(qm_core_aja_host_failure_token(&confirmedOff, 0, 6, 1920, 1080), 6u);
    EXPECT_EQ(qm_core_aja_host_failure_token(&confirmedOff, 0, 13, 1920, 1080), 8u);
    EXPECT_EQ(qm_core_aja_host_failure_token(nullptr, 0, 0, 0, 0), 8u);
    EXPECT_EQ(qm_core_aja_host_failure_token(nullptr, 1, 6, 1920, 1080), 6u);
    EXPECT_EQ(qm_core_aja_host_failure_token(nullptr, 1, 1, 1920, 1080), 8u);
}

} // namespace
