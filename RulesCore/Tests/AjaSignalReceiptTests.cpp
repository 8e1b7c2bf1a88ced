// Receipts of AJA inputs without frame colour evidence: the normative standard of the format, the
// register-only SDI observation, and register colour confirmed by stable VPID registers.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>

namespace {

QMCoreAJAFormatClass format(bool sd, bool line525, bool line625, bool hd, bool dci2K = false,
                            bool uhd4K = false) {
    QMCoreAJAFormatClass c{};
    c.known = 1;
    c.standardDefinition = sd ? 1 : 0;
    c.line525 = line525 ? 1 : 0;
    c.line625 = line625 ? 1 : 0;
    c.highDefinition = hd ? 1 : 0;
    c.dci2K = dci2K ? 1 : 0;
    c.uhd4K = uhd4K ? 1 : 0;
    return c;
}

const QMCoreAJAFormatClass kHd = format(false, false, false, true);
const QMCoreAJAFormatClass k2K = format(false, false, false, false, true);
const QMCoreAJAFormatClass kNtsc = format(true, true, false, false);
const QMCoreAJAFormatClass kPal = format(true, false, true, false);
const QMCoreAJAFormatClass kSdOther = format(true, false, false, false);
const QMCoreAJAFormatClass kUhd = format(false, false, false, false, false, true);

QMCoreSignalReceipt normative(std::uint32_t colorimetry) {
    return Receipt()
        .source(0, colorimetry, 0)
        .effective(1, colorimetry, 0)
        .provenance(9, 13)
        .disposition(1)
        .valid();
}

TEST(AjaSignalInputReceipts, NormativeInputReceipt) {
    const struct {
        const char* name;
        const QMCoreAJAFormatClass* format;
        QMCoreSignalReceipt expected;
    } cases[] = {
        {"625-line SD", &kPal, normative(5)},
        {"525-line SD", &kNtsc, normative(4)},
        {"SD without a line count", &kSdOther, normative(3)},
        {"HD", &kHd, normative(1)},
        {"2K", &k2K, normative(1)},
        {"UHD", &kUhd, QMCoreSignalReceipt{}},
        {"no format class", nullptr, QMCoreSignalReceipt{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_normative_input_receipt(c.format), c.expected) << c.name;
    }
    // The frame signal contract monitors such an input on the assumed standard.
    const QMCoreSignalReceipt hd = qm_core_aja_normative_input_receipt(&kHd);
    EXPECT_EQ(qm_core_signal_aja_register_monitoring_basis(&hd),
              QM_CORE_SIGNAL_MONITORING_BASIS_ASSUMED_STANDARD);
}

// Register facts of a single-link 4:2:2 10-bit SDR input whose VPID receipt says the given axes.
QMCoreAJARegisterFacts facts(std::uint32_t transfer, std::uint32_t colorimetry, std::uint32_t range) {
    QMCoreAJARegisterFacts f{};
    f.present = 1;
    f.linkAValid = 1;
    f.wordA = 0x85000001u;
    f.version1 = 1;
    f.sampling422 = 1;
    f.bitDepth10 = 1;
    f.receiptMade = 1;
    f.receipt = soundReceipt(5, transfer, colorimetry, range, true);
    return f;
}

QMCoreSignalReceipt observed(std::uint32_t transfer, std::uint32_t colorimetry, std::uint32_t range) {
    return soundReceipt(8, transfer, colorimetry, range, false);
}

QMCoreSignalReceipt confirmed(std::uint32_t colorimetry, std::uint32_t range) {
    return soundReceipt(12, 1, colorimetry, range, true);
}

TEST(AjaSignalInputReceipts, RegisterOnlyObservation) {
    const auto without = [](auto change) {
        QMCoreAJARegisterFacts f = facts(2, 2, 1);
        change(f);
        return f;
    };
    const struct {
        const char* name;
        QMCoreAJARegisterFacts facts;
        QMCoreSignalReceipt expected;
    } cases[] = {
        {"VPID receipt copied with provenance 8", facts(2, 2, 1), observed(2, 2, 1)},
        {"not present", without([](auto& f) { f.present = 0; }), normative(1)},
        {"link A not valid", without([](auto& f) { f.linkAValid = 0; }), normative(1)},
        {"word A zero", without([](auto& f) { f.wordA = 0; }), normative(1)},
        {"not version 1", without([](auto& f) { f.version1 = 0; }), normative(1)},
        {"no receipt made", without([](auto& f) { f.receiptMade = 0; }), normative(1)},
        {"not 4:2:2 still observed", without([](auto& f) { f.sampling422 = 0; }), observed(2, 2, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_register_only_sdi_observation(&c.facts, &kHd), c.expected) << c.name;
    }
    EXPECT_EQ(qm_core_aja_register_only_sdi_observation(nullptr, &kPal), normative(5));
    EXPECT_EQ(qm_core_aja_register_only_sdi_observation(nullptr, nullptr), QMCoreSignalReceipt{});
}

TEST(AjaSignalInputReceipts, RegisterOnlyResolution) {
    const auto with = [](QMCoreAJARegisterFacts f, auto change) {
        change(f);
        return f;
    };
    const struct {
        const char* name;
        QMCoreAJARegisterFacts facts;
        const QMCoreAJAFormatClass* format;
        std::uint8_t stable;
        QMCoreSignalReceipt expected;
    } cases[] = {
        {"stable HD Rec.709 narrow", facts(1, 1, 1), &kHd, 1, confirmed(1, 1)},
        {"stable HD Rec.709 unspecified range", facts(1, 1, 0), &kHd, 1, confirmed(1, 0)},
        {"stable 2K Rec.709", facts(1, 1, 1), &k2K, 1, confirmed(1, 1)},
        {"stable 525-line SD", facts(1, 4, 0), &kNtsc, 1, confirmed(4, 0)},
        {"stable 625-line SD", facts(1, 5, 1), &kPal, 1, confirmed(5, 1)},
        {"not stable", facts(1, 1, 1), &kHd, 0, observed(1, 1, 1)},
        {"full range", facts(1, 1, 2), &kHd, 1, observed(1, 1, 2)},
        {"HLG", facts(2, 1, 1), &kHd, 1, observed(2, 1, 1)},
        {"Rec.2020 on HD", facts(1, 2, 1), &kHd, 1, observed(1, 2, 1)},
        {"Rec.709 on SD", facts(1, 1, 1), &kPal, 1, observed(1, 1, 1)},
        {"UHD has no normative colorimetry", facts(1, 1, 1), &kUhd, 1, observed(1, 1, 1)},
        {"link B with the same word",
         with(facts(1, 1, 1),
              [](auto& f) {
                  f.linkBValid = 1;
                  f.wordB = f.wordA;
              }),
         &kHd, 1, confirmed(1, 1)},
        {"link B with another word",
         with(facts(1, 1, 1),
              [](auto& f) {
                  f.linkBValid = 1;
                  f.wordB = 0x85000002u;
              }),
         &kHd, 1, observed(1, 1, 1)},
        {"another word B with link B invalid", with(facts(1, 1, 1), [](auto& f) { f.wordB = 0x85000002u; }),
         &kHd, 1, confirmed(1, 1)},
        {"not 4:2:2", with(facts(1, 1, 1), [](auto& f) { f.sampling422 = 0; }), &kHd, 1, observed(1, 1, 1)},
        {"not 10-bit", with(facts(1, 1, 1), [](auto& f) { f.bitDepth10 = 0; }), &kHd, 1, observed(1, 1, 1)},
        {"made receipt not valid", with(facts(1, 1, 1), [](auto& f) { f.receipt.valid = 0; }), &kHd, 1,
         observed(1, 1, 1)},
        {"not present", with(facts(1, 1, 1), [](auto& f) { f.present = 0; }), &kHd, 1, normative(1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_aja_resolve_register_only_sdi(&c.facts, c.format, c.stable), c.expected) << c.name;
    }
    EXPECT_EQ(qm_core_aja_resolve_register_only_sdi(nullptr, &kHd, 1), normative(1));
}

} // namespace
