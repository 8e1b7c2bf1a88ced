// Colour signal receipts: constructors, authority predicates, interpretations, stamping for
// program output and what pixel operations do to a receipt.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kOff = QM_CORE_SIGNAL_REGISTER_DECLARATION_OFF;
constexpr std::uint32_t kOn = QM_CORE_SIGNAL_REGISTER_DECLARATION_ON;

TEST(SignalReceiptConstructors, PreservedReceiptIsValidOnlyWithAProvenance) {
    const QMCoreSignalReceipt none = qm_core_signal_preserved_receipt(packedDescription(1, 1), 1, 0, 1);
    EXPECT_EQ(none, Receipt().both(1, 1, 1).disposition(1).exact(1));
    EXPECT_EQ(none.valid, 0u);

    const QMCoreSignalReceipt vpid = qm_core_signal_preserved_receipt(packedDescription(3, 2), 1, 5, 1);
    EXPECT_EQ(vpid, Receipt().both(3, 2, 1).provenance(5, 5).disposition(1).exact().valid());
    EXPECT_TRUE(qm_core_signal_has_declared_color_authority(&vpid));

    // Any non-zero frame-exact flag is recorded as 1.
    const QMCoreSignalReceipt loose = qm_core_signal_preserved_receipt(packedDescription(1, 4), 0, 3, 0x80);
    EXPECT_EQ(loose.frameExact, 1u);
    EXPECT_EQ(loose.sourceColorimetry, 4u);
    const QMCoreSignalReceipt unbound = qm_core_signal_preserved_receipt(packedDescription(1, 1), 0, 8, 0);
    EXPECT_EQ(unbound.frameExact, 0u);
    EXPECT_FALSE(qm_core_signal_has_declared_color_authority(&unbound));
}

TEST(SignalReceiptConstructors, ObservedInvalidReceiptRaisesItsReasonToAtLeastOne) {
    const struct {
        std::uint32_t reason;
        std::uint32_t recorded;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 7}};
    for (const auto& c : cases) {
        const QMCoreSignalReceipt r = qm_core_signal_observed_invalid_receipt(6, c.reason);
        EXPECT_EQ(r, Receipt().provenance(6, 6).exact().invalidReason(c.recorded)) << "reason " << c.reason;
        EXPECT_TRUE(qm_core_signal_receipt_is_observed_invalid(&r));
        EXPECT_FALSE(qm_core_signal_has_declared_color_authority(&r));
    }
}

TEST(SignalReceiptConstructors, NormativeSdrReceiptFollowsTheRasterSize) {
    const struct {
        std::int64_t width;
        std::int64_t height;
        std::uint32_t colorimetry;
    } cases[] = {{1920, 1080, 1}, {2048, 1080, 1}, {1280, 720, 1},  {720, 480, 4}, {720, 486, 4},
                 {720, 576, 5},   {3840, 2160, 0}, {1920, 1088, 0}, {0, 0, 0},     {-1920, 1080, 0}};
    for (const auto& c : cases) {
        const QMCoreSignalReceipt r = qm_core_signal_normative_sdr_receipt_for_raster(c.width, c.height);
        const QMCoreSignalReceipt expected =
            c.colorimetry == 0
                ? QMCoreSignalReceipt{}
                : QMCoreSignalReceipt(
                      Receipt().both(1, c.colorimetry, 0).provenance(9, 9).disposition(1).exact().valid());
        EXPECT_EQ(r, expected) << c.width << "x" << c.height;
    }
}

TEST(SignalReceiptConstructors, Rec709SdrDescription) {
    const QMCoreSignalDescription d = qm_core_signal_rec709_sdr_description();
    EXPECT_EQ(d.transfer, 1u);
    EXPECT_EQ(d.colorimetry, 1u);
    EXPECT_EQ(d.range, 0u);
}

struct AuthorityCase {
    const char* name;
    QMCoreSignalReceipt receipt;
    bool declared;
    bool operatorDeclared;
    bool permitsRec709;
};

TEST(SignalReceiptAuthority, DeclaredOperatorAndRec709Authority) {
    const std::vector<AuthorityCase> cases = {
        {"frame-exact vpid rec709", soundReceipt(5, 1, 1, 1, true), true, false, true},
        {"frame-exact vpid full range", soundReceipt(5, 1, 1, 2, true), true, false, false},
        {"frame-exact vpid hlg", soundReceipt(5, 2, 2, 1, true), true, false, false},
        {"not frame-exact register", soundReceipt(8, 1, 1, 1, false), false, false, false},
        {"default, effective default",
         Receipt().both(1, 1, 0).provenance(9, 14).declaration(14).disposition(1).valid(), true, true, true},
        {"default, processed output",
         Receipt().both(1, 1, 0).provenance(8, 11).declaration(14).disposition(2).valid(), true, true, true},
        {"default, processed label but preserved pixels",
         Receipt().both(1, 1, 0).provenance(8, 11).declaration(14).disposition(1).valid(), false, false,
         false},
        {"interpretation",
         Receipt().both(1, 1, 1).provenance(8, 10).declaration(10).disposition(1).exact().valid(), true, true,
         true},
        {"interpretation not frame-exact",
         Receipt().both(1, 1, 1).provenance(8, 10).declaration(10).disposition(1).valid(), false, true,
         false},
        {"interpretation with another effective provenance",
         Receipt().both(1, 1, 1).provenance(8, 8).declaration(10).disposition(1).exact().valid(), true, false,
         true},
        {"sound flags any non-zero",
         Receipt().both(1, 1, 0).provenance(5, 5).disposition(1).exact(9).valid(4), true, false, true},
        {"valid with an invalid reason", soundReceipt(5, 1, 1, 1, true).invalidReason(2), false, false,
         false},
        {"not valid", Receipt().both(1, 1, 1).provenance(5, 5).disposition(1).exact(), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_has_declared_color_authority(&c.receipt) != 0, c.declared) << c.name;
        EXPECT_EQ(qm_core_signal_has_operator_declaration_authority(&c.receipt) != 0, c.operatorDeclared)
            << c.name;
        EXPECT_EQ(qm_core_signal_permits_rec709_processing(&c.receipt) != 0, c.permitsRec709) << c.name;
    }
}

TEST(SignalReceiptAuthority, UnboundColourEvidence) {
    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        bool unbound;
    } cases[] = {
        {"register hdmi", soundReceipt(7, 1, 1, 1, false), true},
        {"register sdi vpid", soundReceipt(8, 1, 1, 1, false), true},
        {"normative", soundReceipt(9, 1, 1, 0, false), true},
        {"confirmed register", soundReceipt(12, 1, 1, 1, false), false},
        {"assumed sdr with unknown source transfer",
         Receipt().source(0, 1, 0).effective(1, 1, 0).provenance(6, 13).disposition(1).valid(), true},
        {"assumed sdr with known source transfer",
         Receipt().source(1, 1, 0).effective(1, 1, 0).provenance(6, 13).disposition(1).valid(), false},
        {"frame-exact register", soundReceipt(8, 1, 1, 1, true), false},
        {"processed pixels", soundReceipt(8, 1, 1, 1, false).disposition(2), false},
        {"not sound", soundReceipt(8, 1, 1, 1, false).invalidReason(1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_receipt_has_unbound_color_evidence(&c.receipt) != 0, c.unbound) << c.name;
    }
}

TEST(SignalReceiptAuthority, AcceptsTheOutputDefault) {
    const struct {
        const char* name;
        QMCoreSignalReceipt receipt;
        bool accepts;
    } cases[] = {
        {"empty", QMCoreSignalReceipt{}, true},
        {"mode-derived, frame-exact", soundReceipt(3, 1, 5, 0, true), true},
        {"tagged mode default", soundReceipt(2, 1, 1, 0, true), true},
        {"raster default", soundReceipt(4, 1, 1, 0, true), true},
        {"normative", soundReceipt(9, 1, 1, 0, true), true},
        {"confirmed register", soundReceipt(12, 1, 1, 1, true), true},
        {"register, not frame-exact", soundReceipt(8, 1, 1, 1, false), true},
        {"frame-exact vpid without transfer", soundReceipt(5, 0, 1, 0, true), true},
        {"frame-exact vpid without colorimetry", soundReceipt(5, 1, 0, 0, true), true},
        {"frame-exact vpid complete", soundReceipt(5, 1, 1, 1, true), false},
        {"processed pixels", soundReceipt(3, 1, 1, 0, true).disposition(2), false},
        {"invalid reason", soundReceipt(3, 1, 1, 0, true).invalidReason(2), false},
        {"operator interpretation", soundReceipt(3, 1, 1, 0, true).provenance(3, 10), false},
        {"already defaulted", soundReceipt(3, 1, 1, 0, false).provenance(3, 14).declaration(14), false},
        {"invalid with a provenance", Receipt().provenance(5, 5), false},
        {"invalid with an axis", Receipt().effective(0, 0, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_receipt_accepts_output_default(&c.receipt) != 0, c.accepts) << c.name;
    }
}

struct TransformCase {
    const char* name;
    QMCoreSignalReceipt input;
    std::uint32_t code;
    QMCoreSignalReceipt expected;
};

TEST(SignalInterpretation, DefaultInterpretation) {
    const std::vector<TransformCase> cases = {
        {"SD 625 raster keeps Rec.601 whatever the default", soundReceipt(3, 1, 5, 1, true), 1,
         Receipt()
             .source(1, 5, 1)
             .effective(1, 5, 1)
             .provenance(3, 14)
             .declaration(14)
             .disposition(1)
             .valid()},
        {"SD 525 raster with an HDR default stays SDR", soundReceipt(9, 1, 4, 0, true), 3,
         Receipt()
             .source(1, 4, 0)
             .effective(1, 4, 0)
             .provenance(9, 14)
             .declaration(14)
             .disposition(1)
             .valid()},
        {"HD display mode takes both default axes", soundReceipt(3, 1, 1, 1, true), 2,
         Receipt()
             .source(1, 1, 1)
             .effective(2, 2, 1)
             .provenance(3, 14)
             .declaration(14)
             .disposition(1)
             .valid()},
        {"tagged mode default keeps its transfer, takes the colorimetry", soundReceipt(2, 1, 1, 1, true), 3,
         Receipt()
             .source(1, 1, 1)
             .effective(1, 2, 1)
             .provenance(2, 14)
             .declaration(14)
             .disposition(1)
             .valid()},
        {"register evidence keeps its own axes", soundReceipt(8, 2, 2, 1, false), 1,
         Receipt()
             .source(2, 2, 1)
             .effective(2, 2, 1)
             .provenance(8, 14)
             .declaration(14)
             .disposition(1)
             .valid()},
        {"vpid without transfer takes the default transfer", soundReceipt(5, 0, 1, 0, true), 3,
         Receipt()
             .source(0, 1, 0)
             .effective(3, 1, 0)
             .provenance(5, 14)
             .declaration(14)
             .disposition(1)
             .valid()},
        {"no evidence at all takes the whole default", QMCoreSignalReceipt{}, 5,
         Receipt().effective(1, 5, 0).provenance(0, 14).declaration(14).disposition(1).valid()},
        {"auto leaves it unchanged", soundReceipt(3, 1, 1, 1, true), 0, soundReceipt(3, 1, 1, 1, true)},
        {"unknown code leaves it unchanged", soundReceipt(3, 1, 1, 1, true), 6,
         soundReceipt(3, 1, 1, 1, true)},
        {"complete frame-exact evidence is not defaulted", soundReceipt(5, 1, 1, 1, true), 1,
         soundReceipt(5, 1, 1, 1, true)},
        {"flags are normalised even when unchanged", soundReceipt(5, 1, 1, 1, true).exact(5).valid(9), 1,
         soundReceipt(5, 1, 1, 1, true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_apply_default_interpretation(&c.input, c.code), c.expected) << c.name;
    }
}

TEST(SignalInterpretation, OperatorInterpretation) {
    const QMCoreSignalReceipt register8 = soundReceipt(8, 1, 1, 1, false);
    const struct {
        std::uint32_t code;
        std::uint32_t transfer;
        std::uint32_t colorimetry;
    } table[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 2}, {4, 1, 4}, {5, 1, 5}, {9, 0, 0}};
    for (const auto& t : table) {
        const QMCoreSignalReceipt r = qm_core_signal_apply_interpretation(&register8, t.code);
        EXPECT_EQ(r, Receipt()
                         .source(1, 1, 1)
                         .effective(t.transfer, t.colorimetry, 1)
                         .provenance(8, 10)
                         .declaration(10)
                         .disposition(1)
                         .exact()
                         .valid())
            << "code " << t.code;
    }
    EXPECT_EQ(qm_core_signal_apply_interpretation(&register8, 0), register8);

    // A conflict may be overridden by the operator; malformed evidence may not.
    const QMCoreSignalReceipt conflict = qm_core_signal_observed_invalid_receipt(5, 2);
    EXPECT_EQ(qm_core_signal_apply_interpretation(&conflict, 2),
              Receipt().effective(2, 2, 0).provenance(5, 10).declaration(10).disposition(1).exact().valid());
    const QMCoreSignalReceipt malformed = qm_core_signal_observed_invalid_receipt(5, 1);
    EXPECT_EQ(qm_core_signal_apply_interpretation(&malformed, 2), malformed);
}

TEST(SignalInterpretation, PresentedReceiptInterpretsOrStamps) {
    const QMCoreSignalReceipt register8 = soundReceipt(8, 1, 1, 1, false);
    // An interpretation wins over the default and the setting.
    EXPECT_EQ(qm_core_signal_presented_receipt(&register8, 3, 1, kOff),
              qm_core_signal_apply_interpretation(&register8, 3));
    // Without one, the receipt is stamped.
    EXPECT_EQ(qm_core_signal_presented_receipt(&register8, 0, 1, kOff),
              QMCoreSignalReceipt(soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOff)));
    EXPECT_EQ(qm_core_signal_presented_receipt(&register8, 0, 1, kOn),
              qm_core_signal_stamp_program_out(&register8, 0, 1, kOn));
}

TEST(SignalStamping, RegisterColourFollowsTheDeclarationSetting) {
    const QMCoreSignalReceipt register8 = soundReceipt(8, 1, 1, 1, false);

    const QMCoreSignalReceipt off = qm_core_signal_stamp_program_out(&register8, 0, 1, kOff);
    EXPECT_EQ(off, QMCoreSignalReceipt(soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOff)));
    EXPECT_EQ(qm_core_signal_register_color_output_policy(&off), QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED);

    for (std::uint32_t defaultCode = 1; defaultCode <= 5; ++defaultCode) {
        const QMCoreSignalReceipt on = qm_core_signal_stamp_program_out(&register8, 0, defaultCode, kOn);
        EXPECT_EQ(on, Receipt()
                          .both(1, 1, 1)
                          .provenance(8, 14)
                          .declaration(14)
                          .disposition(1)
                          .valid()
                          .registerDeclaration(kOn))
            << "default " << defaultCode;
        EXPECT_EQ(qm_core_signal_register_color_output_policy(&on),
                  QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_DEFAULT);
    }
}

TEST(SignalStamping, Paths) {
    const std::vector<TransformCase> cases = {
        // code carries the default interpretation; each case names its own setting below.
        {"non-register receipt takes the default", soundReceipt(3, 1, 1, 1, true), 2,
         Receipt()
             .source(1, 1, 1)
             .effective(2, 2, 1)
             .provenance(3, 14)
             .declaration(14)
             .disposition(1)
             .valid()
             .registerDeclaration(kOff)},
        {"processed register receipt stays as it is",
         Receipt().both(1, 1, 0).provenance(8, 11).disposition(2).exact().valid(), 2,
         Receipt().both(1, 1, 0).provenance(8, 11).disposition(2).exact().valid().registerDeclaration(kOff)},
        {"interpretation over register colour takes the default rule (unchanged)",
         Receipt().both(1, 1, 1).provenance(8, 10).declaration(10).disposition(1).exact().valid(), 1,
         Receipt()
             .both(1, 1, 1)
             .provenance(8, 10)
             .declaration(10)
             .disposition(1)
             .exact()
             .valid()
             .registerDeclaration(kOff)},
        {"interpretation, processed label, preserved pixels, setting off: unchanged",
         Receipt().both(1, 1, 1).provenance(8, 11).declaration(10).disposition(1).exact().valid(), 1,
         Receipt()
             .both(1, 1, 1)
             .provenance(8, 11)
             .declaration(10)
             .disposition(1)
             .exact()
             .valid()
             .registerDeclaration(kOff)},
        {"register colour not sound, setting off: unchanged",
         soundReceipt(12, 1, 1, 1, false).invalidReason(2), 1,
         Receipt()
             .both(1, 1, 1)
             .provenance(12, 12)
             .disposition(1)
             .valid()
             .invalidReason(2)
             .registerDeclaration(kOff)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_stamp_program_out(&c.input, 0, c.code, kOff), c.expected) << c.name;
    }

    // Once an interpretation was applied only the setting is stamped.
    const QMCoreSignalReceipt register8 = soundReceipt(8, 1, 1, 1, false);
    EXPECT_EQ(qm_core_signal_stamp_program_out(&register8, 1, 1, kOn),
              QMCoreSignalReceipt(soundReceipt(8, 1, 1, 1, false).registerDeclaration(kOn)));
    // A confirmed register receipt with the setting on is defaulted (step 5).
    const QMCoreSignalReceipt confirmed = soundReceipt(12, 1, 1, 1, true);
    EXPECT_EQ(
        qm_core_signal_stamp_program_out(&confirmed, 0, 1, kOn),
        Receipt().both(1, 1, 1).provenance(12, 14).declaration(14).disposition(1).valid().registerDeclaration(
            kOn));
}

TEST(SignalPixelReceipts, AssumedSdrContract) {
    const struct {
        const char* name;
        QMCoreSignalReceipt input;
        bool keepUnspecified;
        QMCoreSignalReceipt expected;
    } cases[] = {
        {"flag, unknown transfer", soundReceipt(6, 0, 1, 1, true), true,
         Receipt().source(0, 1, 1).effective(1, 1, 1).provenance(6, 13).disposition(1).valid()},
        {"flag, SDR transfer is forgotten", soundReceipt(6, 1, 2, 0, true), true,
         Receipt().source(0, 2, 0).effective(1, 2, 0).provenance(6, 13).disposition(1).valid()},
        {"flag, HLG is not assumed SDR", soundReceipt(6, 2, 2, 1, true), true,
         soundReceipt(6, 2, 2, 1, true)},
        {"no flag, known transfer", soundReceipt(5, 2, 2, 1, true).effective(0, 0, 0), false,
         Receipt().both(2, 2, 1).provenance(5, 13).disposition(1).valid()},
        {"no flag, unknown transfer", soundReceipt(6, 0, 1, 1, true), false, soundReceipt(6, 0, 1, 1, true)},
        {"no colorimetry", soundReceipt(6, 1, 0, 1, true), true, soundReceipt(6, 1, 0, 1, true)},
        {"not sound", soundReceipt(6, 0, 1, 1, true).invalidReason(1), true,
         soundReceipt(6, 0, 1, 1, true).invalidReason(1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_assume_sdr_color_contract(&c.input, c.keepUnspecified ? 1 : 0), c.expected)
            << c.name;
    }
}

TEST(SignalPixelReceipts, PreservedAndProcessedPixels) {
    const struct {
        const char* name;
        QMCoreSignalReceipt input;
        QMCoreSignalReceipt preserved;
        QMCoreSignalReceipt processed;
    } cases[] = {
        {"frame-exact vpid Rec.709", soundReceipt(5, 1, 1, 1, true), soundReceipt(5, 1, 1, 1, true),
         Receipt().source(1, 1, 1).effective(1, 1, 0).provenance(5, 11).disposition(2).exact().valid()},
        {"default declaration keeps its effective description",
         Receipt()
             .source(1, 5, 0)
             .effective(1, 1, 0)
             .provenance(3, 14)
             .declaration(14)
             .disposition(2)
             .valid(),
         Receipt()
             .source(1, 5, 0)
             .effective(1, 1, 0)
             .provenance(3, 14)
             .declaration(14)
             .disposition(1)
             .valid(),
         Receipt()
             .source(1, 5, 0)
             .effective(1, 1, 0)
             .provenance(3, 11)
             .declaration(14)
             .disposition(2)
             .valid()},
        {"interpretation not frame-exact falls back to the source",
         Receipt()
             .source(1, 1, 1)
             .effective(2, 2, 1)
             .provenance(8, 10)
             .declaration(10)
             .disposition(1)
             .valid(),
         Receipt().both(1, 1, 1).provenance(8, 8).declaration(10).disposition(1).valid(),
         Receipt().both(1, 1, 1).provenance(8, 8).declaration(10).disposition(1).valid()},
        {"HLG is not processed", soundReceipt(5, 2, 2, 1, true), soundReceipt(5, 2, 2, 1, true),
         soundReceipt(5, 2, 2, 1, true)},
        {"invalid receipt loses its provenances", qm_core_signal_observed_invalid_receipt(5, 1),
         Receipt().disposition(1).exact().invalidReason(1),
         Receipt().disposition(1).exact().invalidReason(1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_receipt_for_preserved_pixels(&c.input), c.preserved) << c.name;
        EXPECT_EQ(qm_core_signal_receipt_for_processed_rec709_pixels(&c.input), c.processed) << c.name;
    }
}

TEST(SignalPixelReceipts, AccumulatingFrameAttachedEvidence) {
    const QMCoreSignalReceipt first = soundReceipt(5, 1, 1, 1, true);
    const QMCoreSignalReceipt same = soundReceipt(5, 1, 1, 1, true);
    const QMCoreSignalReceipt otherRange = soundReceipt(5, 1, 1, 2, true);
    const QMCoreSignalReceipt unbound = soundReceipt(8, 1, 1, 1, false);
    const QMCoreSignalReceipt empty{};

    QMCoreSignalAccumulation a = qm_core_signal_accumulate_frame_attached(&first, &empty);
    EXPECT_EQ(a.receipt, first);
    EXPECT_EQ(a.consistent, 1u);
    EXPECT_EQ(a.reserved, 0u);

    a = qm_core_signal_accumulate_frame_attached(&same, &first);
    EXPECT_EQ(a.receipt, first);
    EXPECT_EQ(a.consistent, 1u);

    a = qm_core_signal_accumulate_frame_attached(&otherRange, &first);
    EXPECT_EQ(a.receipt, first) << "the accumulated receipt is kept";
    EXPECT_EQ(a.consistent, 0u);

    a = qm_core_signal_accumulate_frame_attached(&unbound, &empty);
    EXPECT_EQ(a.receipt, empty);
    EXPECT_EQ(a.consistent, 0u);

    const QMCoreSignalReceipt accumulatedUnbound = soundReceipt(5, 1, 1, 1, false);
    a = qm_core_signal_accumulate_frame_attached(&same, &accumulatedUnbound);
    EXPECT_EQ(a.consistent, 0u) << "an accumulated receipt that is not frame-exact is not consistent";
}

TEST(SignalPixelReceipts, SharingOneSourceContract) {
    const QMCoreSignalReceipt vpid = soundReceipt(5, 1, 1, 1, true);
    const struct {
        const char* name;
        QMCoreSignalReceipt a;
        QMCoreSignalReceipt b;
        bool shared;
    } cases[] = {
        {"identical", vpid, vpid, true},
        {"signal's own effective descriptions may differ", vpid,
         soundReceipt(5, 1, 1, 1, true).effective(1, 1, 0), true},
        {"source description differs", vpid, soundReceipt(5, 1, 1, 2, true), false},
        {"valid differs", vpid, soundReceipt(5, 1, 1, 1, true).valid(0), false},
        {"invalid reason differs", vpid, soundReceipt(5, 1, 1, 1, true).invalidReason(2), false},
        {"same default declaration", soundReceipt(5, 1, 1, 1, true).provenance(5, 14),
         soundReceipt(5, 1, 1, 1, true).provenance(5, 14), true},
        {"default against the signal's own", soundReceipt(5, 1, 1, 1, true).provenance(5, 14), vpid, false},
        {"interpretations with other axes", soundReceipt(5, 1, 1, 1, true).provenance(5, 10),
         soundReceipt(5, 1, 1, 1, true).provenance(5, 10).effective(2, 2, 1), false},
        {"assumed SDR on both", soundReceipt(5, 1, 1, 1, true).provenance(5, 13),
         soundReceipt(5, 1, 1, 1, true).provenance(5, 13), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_signal_receipts_share_source_contract(&c.a, &c.b) != 0, c.shared) << c.name;
    }
}

TEST(SignalReceiptRefusals, NullRecordsGetTheRefusal) {
    const QMCoreSignalReceipt empty{};
    const QMCoreSignalReceipt vpid = soundReceipt(5, 1, 1, 1, true);
    EXPECT_EQ(qm_core_signal_apply_interpretation(nullptr, 1), empty);
    EXPECT_EQ(qm_core_signal_apply_default_interpretation(nullptr, 1), empty);
    EXPECT_EQ(qm_core_signal_presented_receipt(nullptr, 1, 1, kOn), empty);
    EXPECT_EQ(qm_core_signal_stamp_program_out(nullptr, 0, 1, kOn), empty);
    EXPECT_EQ(qm_core_signal_assume_sdr_color_contract(nullptr, 1), empty);
    EXPECT_EQ(qm_core_signal_receipt_for_preserved_pixels(nullptr), empty);
    EXPECT_EQ(qm_core_signal_receipt_for_processed_rec709_pixels(nullptr), empty);
    EXPECT_EQ(qm_core_signal_accumulate_frame_attached(nullptr, &vpid).consistent, 0u);
    EXPECT_FALSE(qm_core_signal_has_declared_color_authority(nullptr));
    EXPECT_FALSE(qm_core_signal_has_operator_declaration_authority(nullptr));
    EXPECT_FALSE(qm_core_signal_permits_rec709_processing(nullptr));
    EXPECT_FALSE(qm_core_signal_receipt_is_observed_invalid(nullptr));
    EXPECT_FALSE(qm_core_signal_receipt_has_unbound_color_evidence(nullptr));
    EXPECT_FALSE(qm_core_signal_receipt_accepts_output_default(nullptr));
    EXPECT_FALSE(qm_core_signal_receipts_share_source_contract(&vpid, nullptr));
}

} // namespace
