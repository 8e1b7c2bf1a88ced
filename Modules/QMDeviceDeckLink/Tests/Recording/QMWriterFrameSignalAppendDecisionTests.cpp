#include "Recording/QMWriterFrameSignalAppendDecision.h"
#include "Recording/SignalReceiptTestValues.h"

#include <gtest/gtest.h>

using Decision = QMWriterFrameSignalAppendDecision;

namespace {

constexpr QMSignalDescription kRec709{QMSignalTransfer::bt709, QMSignalColorimetry::rec709,
                                      QMSignalRange::narrow};
constexpr QMSignalDescription kRec709Full{QMSignalTransfer::bt709, QMSignalColorimetry::rec709,
                                          QMSignalRange::full};
constexpr QMSignalDescription kRec709RangeUnknown{QMSignalTransfer::bt709, QMSignalColorimetry::rec709,
                                                  QMSignalRange::unspecified};
constexpr QMSignalDescription kPQ{QMSignalTransfer::pq, QMSignalColorimetry::rec2020, QMSignalRange::narrow};

QMFrameSignalReceipt
receipt(QMSignalDescription description, QMSignalProvenance presentedProvenance, bool declared = true,
        bool valid = true,
        QMObservedInvalidFrameAuthorityReason reason = QMObservedInvalidFrameAuthorityReason::none) {
    return qm_recording_test::preservedReceipt(description, presentedProvenance, declared, valid, reason);
}

const QMFrameSignalReceipt kDeclared709 = receipt(kRec709, QMSignalProvenance::frameMetadata);
const QMFrameSignalReceipt kAssumed709 = receipt(kRec709, QMSignalProvenance::capabilityAssumption, false);
const QMFrameSignalReceipt kOperator709 = receipt(kRec709, QMSignalProvenance::operatorInterpretation, false);

struct DecisionCase {
    const char* name;
    QMFrameSignalReceipt frame;
    std::uint64_t frameGeneration;
    QMFrameSignalReceipt writer;
    std::uint64_t writerGeneration;
    bool writerRequired;
    QMFrameSignalReceipt current;
    std::uint64_t currentGeneration;
    bool currentRequired;
    bool liveMXF;
    Decision expected;
};

} // namespace

TEST(QMWriterFrameSignalAppendDecision, EachRuleInItsOrder) {
    const QMFrameSignalReceipt invalid = receipt({}, QMSignalProvenance::none, true, false,
                                                 QMObservedInvalidFrameAuthorityReason::frameInvalid);
    const QMFrameSignalReceipt unproven = receipt({}, QMSignalProvenance::none, true, false,
                                                  QMObservedInvalidFrameAuthorityReason::metadataUnproven);
    const QMFrameSignalReceipt notValid = receipt(kRec709, QMSignalProvenance::frameMetadata, false, false);
    const QMFrameSignalReceipt assumedPQ = receipt(kPQ, QMSignalProvenance::capabilityAssumption, false);
    const QMFrameSignalReceipt declaredPQ = receipt(kPQ, QMSignalProvenance::frameMetadata);
    const QMFrameSignalReceipt declaredFull = receipt(kRec709Full, QMSignalProvenance::frameMetadata);
    const QMFrameSignalReceipt operatorRangeUnknown =
        receipt(kRec709RangeUnknown, QMSignalProvenance::operatorInterpretation, false);
    const QMFrameSignalReceipt undeclared709 = receipt(kRec709, QMSignalProvenance::frameMetadata, false);
    const QMFrameSignalReceipt d = kDeclared709;
    const DecisionCase cases[] = {
        {"no writer generation", d, 1, d, 0, true, d, 0, true, false, Decision::noWriterGeneration},
        {"no current generation", d, 1, d, 5, true, d, 0, true, false, Decision::noWriterGeneration},
        {"writer generation moved", d, 1, d, 5, true, d, 6, true, false, Decision::writerContractChanged},
        {"contract requirement changed", d, 1, d, 5, false, d, 5, true, false,
         Decision::writerContractChanged},
        {"writer contract changed", d, 1, declaredPQ, 5, true, d, 5, true, false,
         Decision::writerContractChanged},
        {"frame without contract generation", d, 0, d, 5, true, d, 5, true, false,
         Decision::noFrameContractGeneration},
        {"observed invalid while enforcing", invalid, 1, d, 5, true, d, 5, true, false,
         Decision::observedInvalid},
        {"observed invalid under live MXF", invalid, 1, d, 5, false, d, 5, false, true,
         Decision::observedInvalid},
        {"unproven metadata not enforced", unproven, 1, d, 5, false, d, 5, false, false,
         Decision::contractNotEnforced},
        {"invalid frame not enforced", invalid, 1, d, 5, false, d, 5, false, false,
         Decision::observedInvalid},
        {"not enforced", declaredPQ, 1, d, 5, false, d, 5, false, false, Decision::contractNotEnforced},
        {"assumed contracts present differently", assumedPQ, 1, kAssumed709, 5, true, kAssumed709, 5, true,
         false, Decision::interpretationChanged},
        {"declared frame verifies the assumed contract", d, 1, kAssumed709, 5, true, kAssumed709, 5, true,
         false, Decision::contractVerified},
        {"declared frame of another source contract", declaredPQ, 1, d, 5, true, d, 5, true, false,
         Decision::sourceContractChanged},
        {"live MXF without a verified Rec.709 contract", declaredFull, 1, declaredFull, 5, false,
         declaredFull, 5, false, true, Decision::contractUnverifiable},
        {"live MXF, operator Rec.709 on both", kOperator709, 1, kOperator709, 5, true, kOperator709, 5, true,
         true, Decision::contractVerified},
        {"live MXF, operator interpretations differ", kOperator709, 1, operatorRangeUnknown, 5, true,
         operatorRangeUnknown, 5, true, true, Decision::sourceContractChanged},
        {"receipt not valid is tolerated", notValid, 1, d, 5, true, d, 5, true, false,
         Decision::invalidReceiptTolerated},
        {"declared frame of the same contract", d, 1, d, 5, true, d, 5, true, false,
         Decision::contractVerified},
        {"undeclared frame matching the assumed contract", kAssumed709, 1, kAssumed709, 5, true, kAssumed709,
         5, true, false, Decision::undeclaredMatchingContract},
        {"undeclared frame without an assumed contract", undeclared709, 1, undeclared709, 5, true,
         undeclared709, 5, true, false, Decision::contractUnverifiable},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMWriterFrameSignalAppendDecisionForPacket(
                      c.frame, c.frameGeneration, c.writer, c.writerGeneration, c.writerRequired, c.current,
                      c.currentGeneration, c.currentRequired, c.liveMXF),
                  c.expected);
    }
}

TEST(QMWriterFrameSignalAppendDecision, OnlyTheFirstFourDecisionsWrite) {
    for (std::uint8_t value = 0; value <= 10; ++value) {
        EXPECT_EQ(QMWriterFrameSignalAppendDecisionAllowsWrite(static_cast<Decision>(value)), value <= 3)
            << int(value);
    }
}

TEST(QMWriterFrameSignalAppendDecision, VerifiedObservedColourSpaceNeedsADeclaredPreservedObservation) {
    const auto declared = [](QMSignalTransfer transfer, QMSignalColorimetry colorimetry) {
        return receipt({transfer, colorimetry, QMSignalRange::narrow}, QMSignalProvenance::frameMetadata);
    };
    QMFrameSignalReceipt fromDisplayMode = kDeclared709;
    fromDisplayMode.observedProvenance = QMSignalProvenance::displayMode;
    QMFrameSignalReceipt processed = kDeclared709;
    processed.pixelDisposition = QMSignalPixelDisposition::processedRec709;
    const struct {
        const char* name;
        QMFrameSignalReceipt receipt;
        std::optional<QMWriterSourceColorSpace> space;
    } cases[] = {
        {"Rec.709", kDeclared709, QMWriterSourceColorSpace::rec709},
        {"Rec.2020 SDR", declared(QMSignalTransfer::bt709, QMSignalColorimetry::rec2020),
         QMWriterSourceColorSpace::rec2020},
        {"Rec.601 525", declared(QMSignalTransfer::bt709, QMSignalColorimetry::rec601_525),
         QMWriterSourceColorSpace::rec601_525},
        {"Rec.601 625", declared(QMSignalTransfer::bt709, QMSignalColorimetry::rec601_625),
         QMWriterSourceColorSpace::rec601_625},
        {"PQ", declared(QMSignalTransfer::pq, QMSignalColorimetry::rec2020),
         QMWriterSourceColorSpace::rec2020PQ},
        {"HLG", declared(QMSignalTransfer::hlg, QMSignalColorimetry::rec2020),
         QMWriterSourceColorSpace::rec2020HLG},
        {"plain Rec.601 does not map", declared(QMSignalTransfer::bt709, QMSignalColorimetry::rec601),
         std::nullopt},
        {"full range never maps", receipt(kRec709Full, QMSignalProvenance::frameMetadata), std::nullopt},
        {"assumed", kAssumed709, std::nullopt},
        {"operator's interpretation", kOperator709, std::nullopt},
        {"observed from the display mode", fromDisplayMode, std::nullopt},
        {"pixels processed", processed, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMWriterVerifiedObservedSourceColorSpace(c.receipt), c.space);
    }
    EXPECT_TRUE(QMWriterReceiptHasVerifiedRec709Contract(kDeclared709));
    EXPECT_TRUE(QMWriterReceiptHasVerifiedRec709Contract(kOperator709));
    EXPECT_FALSE(QMWriterReceiptHasVerifiedRec709Contract(
        declared(QMSignalTransfer::pq, QMSignalColorimetry::rec2020)));
    EXPECT_FALSE(QMWriterReceiptHasVerifiedRec709Contract(
        receipt(kRec709Full, QMSignalProvenance::operatorInterpretation)));
}
