#include "QMFrameSignalEvidence.h"
#include "QMFrameSignalTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Contract = QMCoreVideoFrameSignalContract;

const QMTestAttachment kICC{std::string(kQMImageBufferICCProfileKey), QMAttachmentData{{1}}};
const QMTestAttachment kMastering{std::string(kQMImageBufferMasteringDisplayColorVolumeKey),
                                  QMAttachmentData{{2}}};
const QMTestAttachment kLightLevel{std::string(kQMImageBufferContentLightLevelInfoKey),
                                   QMAttachmentData{{3}}};
const QMTestAttachment kGamma{std::string(kQMImageBufferGammaLevelKey), 2.4};
const QMTestAttachment kLog{std::string(kQMImageBufferLogTransferFunctionKey), std::string("Log")};

} // namespace

TEST(QMFrameSignalProcessedRec709, StampedBGRAResolvesAsProcessedFullRange) {
    // Earlier HDR evidence is replaced entirely.
    const QMPixelBufferRef buffer = QMTestBuffer(
        kQMPixelFormatBGRA, {QMTestReceipt("v1:3:2:1:1"), QMTestColorSpace(kQMColorSpaceITUR_2100_PQ), kICC,
                             kMastering, kLightLevel, kGamma, kLog});
    ASSERT_TRUE(Contract::applyProcessedRec709SDRFullRange(*buffer));

    const auto contract = Contract::resolveProcessedRec709SDRFullRangeBGRA(*buffer);
    ASSERT_TRUE(contract.has_value());
    EXPECT_EQ(contract->colorSpace(), VideoColorSpace::rec709);
    EXPECT_EQ(contract->matrix(), Contract::Matrix::rec709);
    EXPECT_EQ(contract->range(), Contract::QuantizationRange::full);
    EXPECT_EQ(contract->rgbPrimaries(), Contract::RGBPrimaries::rec709);
    EXPECT_EQ(contract->rgbTransfer(), Contract::RGBTransfer::rec709);
    EXPECT_EQ(contract->disposition(), Contract::PixelDisposition::processedRec709);
    EXPECT_TRUE(contract->hasExplicitQuantizationRange());
    EXPECT_TRUE(Contract::hasCompleteCanonicalRec709SDRAuthority(*buffer));

    for (const QMTestAttachment& removed : {kICC, kMastering, kLightLevel, kGamma, kLog}) {
        EXPECT_FALSE(buffer->attachment(removed.key).has_value()) << removed.key;
    }
    // The stamp travels with the pixels into copies.
    const auto copy = QMPixelBuffer::create(64, 32, kQMPixelFormatBGRA);
    buffer->propagateAttachments(*copy);
    EXPECT_EQ(Contract::resolveProcessedRec709SDRFullRangeBGRA(*copy), contract);
    EXPECT_EQ(buffer->attachment(Contract::exactReceiptAttachmentKey()),
              (QMAttachment{std::string("v1:1:1:2:2"), QMAttachmentMode::shouldPropagate}));
}

TEST(QMFrameSignalProcessedRec709, StampingFailsWhereTheFormatContradictsFullRange) {
    const QMPixelBufferRef biPlanar = QMTestBuffer(kQMPixelFormat420v, {});
    EXPECT_FALSE(Contract::applyProcessedRec709SDRFullRange(*biPlanar));

    // A packed 4:2:2 buffer takes the stamp, but is no processed BGRA buffer.
    const QMPixelBufferRef packed = QMTestBuffer(kQMPixelFormat2vuy, {});
    EXPECT_TRUE(Contract::applyProcessedRec709SDRFullRange(*packed));
    EXPECT_FALSE(Contract::resolveProcessedRec709SDRFullRangeBGRA(*packed).has_value());
}

TEST(QMFrameSignalProcessedRec709, StampingKeepsLogCurvesWhereThePlatformHasNone) {
    const QMPixelBufferRef buffer = QMTestBuffer(kQMPixelFormatBGRA, {kLog});
    EXPECT_TRUE(qm_frame_signal_detail::applyProcessedRec709SDRFullRange(*buffer, {true, false}));
    EXPECT_TRUE(buffer->attachment(kLog.key).has_value());
}

TEST(QMFrameSignalProcessedRec709, CanonicalAuthorityNeedsEveryTagAndTheExactName) {
    const std::vector<QMTestAttachment> complete =
        QMTestJoin(QMTestRec709Tags(), {QMTestColorSpace(kQMColorSpaceITUR_709)});
    struct Case {
        const char* name;
        std::vector<QMTestAttachment> attachments;
        bool expected;
    };
    const Case cases[] = {
        {"complete", complete, true},
        {"coreMedia709", QMTestJoin(QMTestRec709Tags(), {QMTestColorSpace(kQMColorSpaceCoreMedia709)}),
         false},
        {"noColorSpace", QMTestRec709Tags(), false},
        {"noMatrix",
         {QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2),
          QMTestTransfer(kQMImageBufferTransferFunction_ITU_R_709_2),
          QMTestColorSpace(kQMColorSpaceITUR_709)},
         false},
        {"transfer2020",
         {QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2),
          QMTestTransfer(kQMImageBufferTransferFunction_ITU_R_2020),
          QMTestMatrix(kQMImageBufferYCbCrMatrix_ITU_R_709_2), QMTestColorSpace(kQMColorSpaceITUR_709)},
         false},
        {"masteringDisplay", QMTestJoin(complete, {kMastering}), false},
        {"contentLightLevel", QMTestJoin(complete, {kLightLevel}), false},
    };
    for (const Case& c : cases) {
        const QMPixelBufferRef buffer = QMTestBuffer(kQMPixelFormatBGRA, c.attachments);
        EXPECT_EQ(Contract::hasCompleteCanonicalRec709SDRAuthority(*buffer), c.expected) << c.name;
    }
}

TEST(QMFrameSignalProcessedRec709, ProcessedBGRANeedsTheProcessedFullRangeReceipt) {
    const std::vector<QMTestAttachment> canonical =
        QMTestJoin(QMTestRec709Tags(), {QMTestColorSpace(kQMColorSpaceITUR_709)});
    struct Case {
        const char* name;
        std::uint32_t format;
        std::vector<QMTestAttachment> attachments;
        bool resolves;
    };
    const Case cases[] = {
        {"processedFull", kQMPixelFormatBGRA, QMTestJoin(canonical, {QMTestReceipt("v1:1:1:2:2")}), true},
        {"preservedFull", kQMPixelFormatBGRA, QMTestJoin(canonical, {QMTestReceipt("v1:1:1:2:1")}), false},
        {"processedNarrow", kQMPixelFormatBGRA, QMTestJoin(canonical, {QMTestReceipt("v1:1:1:1:2")}), false},
        {"noReceipt", kQMPixelFormatBGRA, canonical, false},
        {"notBGRA", kQMPixelFormatR10k, QMTestJoin(canonical, {QMTestReceipt("v1:1:1:2:2")}), false},
        {"coreMedia709", kQMPixelFormatBGRA,
         QMTestJoin(QMTestRec709Tags(),
                    {QMTestColorSpace(kQMColorSpaceCoreMedia709), QMTestReceipt("v1:1:1:2:2")}),
         false},
    };
    for (const Case& c : cases) {
        const QMPixelBufferRef buffer = QMTestBuffer(c.format, c.attachments);
        EXPECT_EQ(Contract::resolveProcessedRec709SDRFullRangeBGRA(*buffer).has_value(), c.resolves)
            << c.name;
    }
}
