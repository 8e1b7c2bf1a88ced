#include "QMFrameSignalEvidence.h"
#include "QMFrameSignalTestSupport.h"

#include <QMMediaTypes/QMFrameSignalCanonicalNames.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using Contract = QMCoreVideoFrameSignalContract;
using Matrix = Contract::Matrix;
using Range = Contract::QuantizationRange;
using Primaries = Contract::RGBPrimaries;
using Transfer = Contract::RGBTransfer;
using Disposition = Contract::PixelDisposition;

// A contract as resolution yields it, with an explicit range when the receipt stated one.
Contract resolvedContract(VideoColorSpace colorSpace, std::optional<Matrix> matrix, Range range,
                          std::optional<Primaries> primaries, Transfer transfer, Disposition disposition,
                          bool explicitRange) {
    QMCoreCVSignalContract core =
        Contract(colorSpace, matrix, range, primaries, transfer, disposition).coreValue();
    core.explicitRange = explicitRange ? 1 : 0;
    return *Contract::fromCore(core);
}

const Contract kRec709NarrowFromReceipt =
    resolvedContract(VideoColorSpace::rec709, Matrix::rec709, Range::narrow, Primaries::rec709,
                     Transfer::rec709, Disposition::preserved, true);

} // namespace

TEST(QMFrameSignalEnums, RawValuesDecodeOnlyTheListedCases) {
    EXPECT_EQ(QMFrameSignalMatrixFromRawValue(2), Matrix::rec2020);
    EXPECT_FALSE(QMFrameSignalMatrixFromRawValue(3).has_value());
    EXPECT_EQ(QMFrameSignalQuantizationRangeFromRawValue(2), Range::unknown);
    EXPECT_FALSE(QMFrameSignalQuantizationRangeFromRawValue(3).has_value());
    EXPECT_EQ(QMFrameSignalRGBPrimariesFromRawValue(4), Primaries::p3D65);
    EXPECT_FALSE(QMFrameSignalRGBPrimariesFromRawValue(5).has_value());
    EXPECT_EQ(QMFrameSignalRGBTransferFromRawValue(3), Transfer::hlg);
    EXPECT_FALSE(QMFrameSignalRGBTransferFromRawValue(4).has_value());
    EXPECT_FALSE(QMFrameSignalPixelDispositionFromRawValue(0).has_value());
    EXPECT_EQ(QMFrameSignalPixelDispositionFromRawValue(2), Disposition::processedRec709);
    EXPECT_FALSE(QMFrameSignalPixelDispositionFromRawValue(3).has_value());
    EXPECT_FALSE(QMFrameSignalMatrixFromRawValue(0xFFFFFFFFu).has_value());

    EXPECT_EQ(QMFrameSignalPackedYUVShaderValue(Range::full), 1u);
    EXPECT_EQ(QMFrameSignalPackedYUVShaderValue(Range::narrow), 0u);
    EXPECT_EQ(QMFrameSignalPackedYUVShaderValue(Range::unknown), 0u);

    EXPECT_EQ(QMFrameSignalAlternateAuthorityRawValue(Contract::AlternateAuthority::masteringDisplay),
              "masteringDisplay");
    EXPECT_EQ(QMFrameSignalAlternateAuthorityRawValue(Contract::AlternateAuthority::logTransferFunction),
              "logTransferFunction");
}

TEST(QMFrameSignalCanonicalNames, NamesAreThePlatformConstants) {
    EXPECT_EQ(QMFrameSignalCanonicalNameValue(QMFrameSignalCanonicalName::cgITUR709), kQMColorSpaceITUR_709);
    EXPECT_EQ(QMFrameSignalCanonicalNameValue(QMFrameSignalCanonicalName::transferPQ),
              kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ);
    EXPECT_EQ(QMFrameSignalCanonicalNameValue(QMFrameSignalCanonicalName::matrix601),
              kQMImageBufferYCbCrMatrix_ITU_R_601_4);
    EXPECT_EQ(QMFrameSignalAvailableCanonicalNameValue(QMFrameSignalAvailableCanonicalName::cgCoreMedia709),
              kQMColorSpaceCoreMedia709);
    // Each colour space name is one the platform can make a colour space from.
    for (auto name : {QMFrameSignalCanonicalName::cgITUR709, QMFrameSignalCanonicalName::cgITUR2020,
                      QMFrameSignalCanonicalName::cgITUR2100PQ, QMFrameSignalCanonicalName::cgITUR2100HLG,
                      QMFrameSignalCanonicalName::cgDisplayP3}) {
        EXPECT_TRUE(QMColorSpace::isKnownName(QMFrameSignalCanonicalNameValue(name)));
    }
}

TEST(QMFrameSignalAttachmentKeys, KeysCarryTheApplicationIdentifier) {
    const std::string receipt(Contract::exactReceiptAttachmentKey());
    const std::string monitor(Contract::ajaRegisterMonitorAttachmentKey());
    const std::string receiptSuffix = ".frame-signal-receipt.v1";
    const std::string monitorSuffix = ".aja-register-monitor.v1";
    ASSERT_GT(receipt.size(), receiptSuffix.size());
    ASSERT_GT(monitor.size(), monitorSuffix.size());
    EXPECT_EQ(receipt.substr(receipt.size() - receiptSuffix.size()), receiptSuffix);
    EXPECT_EQ(monitor.substr(monitor.size() - monitorSuffix.size()), monitorSuffix);
    EXPECT_EQ(receipt.substr(0, receipt.size() - receiptSuffix.size()),
              monitor.substr(0, monitor.size() - monitorSuffix.size()));
    EXPECT_EQ(Contract::ajaCaptureGenerationAttachmentKey, "QM.AJA.CaptureGeneration");
}

TEST(QMCoreVideoFrameSignalContract, CoreRecordsDecodeOrAreRefused) {
    struct Case {
        QMCoreCVSignalContract core;
        std::optional<Contract> expected;
    };
    const Case cases[] = {
        {{1, 1, 0, 0, 0, 0, 1, 1}, kRec709NarrowFromReceipt},
        {{1, 7, 3, 1, 4, 1, 1, 0},
         Contract(VideoColorSpace::p3D65, std::nullopt, Range::full, Primaries::p3D65, Transfer::sRGB)},
        // Matrix 3 and above and primaries 5 and above mean absent.
        {{1, 4, 9, 2, 7, 2, 2, 0},
         Contract(VideoColorSpace::rec2020, std::nullopt, Range::unknown, std::nullopt, Transfer::pq,
                  Disposition::processedRec709)},
        {{0, 1, 0, 0, 0, 0, 1, 0}, std::nullopt},
        {{1, 8, 0, 0, 0, 0, 1, 0}, std::nullopt},
        {{1, 1, 0, 3, 0, 0, 1, 0}, std::nullopt},
        {{1, 1, 0, 0, 0, 4, 1, 0}, std::nullopt},
        {{1, 1, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {{1, 1, 0, 0, 0, 0, 3, 0}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto decoded = Contract::fromCore(cases[i].core);
        EXPECT_EQ(decoded, cases[i].expected) << "case " << i;
        if (decoded) {
            const QMCoreCVSignalContract back = decoded->coreValue();
            EXPECT_EQ(back.resolved, 1u);
            EXPECT_EQ(Contract::fromCore(back), decoded) << "case " << i;
        }
    }
}

TEST(QMCoreVideoFrameSignalContract, MadeContractsHaveNoExplicitRange) {
    const Contract made(VideoColorSpace::rec709, Matrix::rec709, Range::narrow, Primaries::rec709,
                        Transfer::rec709);
    EXPECT_FALSE(made.hasExplicitQuantizationRange());
    EXPECT_EQ(made.disposition(), Disposition::preserved);
    EXPECT_NE(made, kRec709NarrowFromReceipt); // differs only in the explicit range
    EXPECT_EQ(made.coreValue().explicitRange, 0u);
}

struct BufferCase {
    const char* name;
    std::uint32_t format;
    std::vector<QMTestAttachment> attachments;
    std::optional<Contract> expected;
};

class QMFrameSignalBufferResolution : public ::testing::TestWithParam<BufferCase> {};

TEST_P(QMFrameSignalBufferResolution, ResolvesTheBuffersEvidence) {
    const BufferCase& c = GetParam();
    const QMPixelBufferRef buffer = QMTestBuffer(c.format, c.attachments);
    EXPECT_EQ(Contract::resolve(*buffer), c.expected);
}

const Contract kRec709Tagged(VideoColorSpace::rec709, Matrix::rec709, Range::narrow, Primaries::rec709,
                             Transfer::rec709);

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, QMFrameSignalBufferResolution,
    ::testing::Values(
        BufferCase{"BGRANoEvidence", kQMPixelFormatBGRA, {}, std::nullopt},
        BufferCase{"TagsAlone", kQMPixelFormatV210, QMTestRec709Tags(), kRec709Tagged},
        BufferCase{"InvalidReceipt1", kQMPixelFormatV210,
                   QMTestJoin({QMTestReceipt("invalid-v1:1")}, QMTestRec709Tags()), std::nullopt},
        BufferCase{"InvalidReceipt2", kQMPixelFormatV210,
                   QMTestJoin({QMTestReceipt("invalid-v1:2")}, QMTestRec709Tags()), std::nullopt},
        BufferCase{"FourPieces", kQMPixelFormatV210,
                   QMTestJoin({QMTestReceipt("v1:1:1:1")}, QMTestRec709Tags()), std::nullopt},
        BufferCase{"TrailingColon", kQMPixelFormatV210,
                   QMTestJoin({QMTestReceipt("v1:1:1:1:1:")}, QMTestRec709Tags()), std::nullopt},
        BufferCase{"NotV1", kQMPixelFormatV210, QMTestJoin({QMTestReceipt("v2:1:1:1:1")}, QMTestRec709Tags()),
                   std::nullopt},
        BufferCase{"SpaceBeforeNumber", kQMPixelFormatV210,
                   QMTestJoin({QMTestReceipt("v1:1: 1:1:1")}, QMTestRec709Tags()), std::nullopt},
        BufferCase{
            "LeadingPlus", kQMPixelFormatV210, {QMTestReceipt("v1:+1:+1:+1:+1")}, kRec709NarrowFromReceipt},
        BufferCase{
            "ReceiptV210", kQMPixelFormatV210, {QMTestReceipt("v1:1:1:1:1")}, kRec709NarrowFromReceipt},
        BufferCase{"ProcessedNeedsRec709Colorimetry",
                   kQMPixelFormatV210,
                   {QMTestReceipt("v1:1:2:1:2")},
                   std::nullopt},
        BufferCase{"Rec709ReceiptRec2020Primaries",
                   kQMPixelFormatV210,
                   {QMTestReceipt("v1:1:1:1:1"), QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_2020)},
                   std::nullopt},
        BufferCase{"FullReceiptOn420v", kQMPixelFormat420v, {QMTestReceipt("v1:1:1:2:1")}, std::nullopt},
        BufferCase{"UnknownRangeOn420v",
                   kQMPixelFormat420v,
                   {QMTestReceipt("v1:1:1:0:1")},
                   Contract(VideoColorSpace::rec709, Matrix::rec709, Range::narrow, Primaries::rec709,
                            Transfer::rec709)},
        BufferCase{"UnknownRangeOnBGRAStaysUnknown",
                   kQMPixelFormatBGRA,
                   {QMTestReceipt("v1:1:1:0:1")},
                   Contract(VideoColorSpace::rec709, Matrix::rec709, Range::unknown, Primaries::rec709,
                            Transfer::rec709)},
        BufferCase{
            "PrimariesAsNumber",
            kQMPixelFormatV210,
            {QMTestReceipt("v1:1:1:1:1"), {std::string(kQMImageBufferColorPrimariesKey), std::int64_t{1}}},
            std::nullopt},
        BufferCase{
            "ReceiptAsData", kQMPixelFormatV210,
            QMTestJoin({{std::string(Contract::exactReceiptAttachmentKey()), QMAttachmentData{{'v', '1'}}}},
                       QMTestRec709Tags()),
            std::nullopt},
        BufferCase{
            "ColorSpaceAsText", kQMPixelFormatV210,
            QMTestJoin({{std::string(kQMImageBufferColorSpaceKey), std::string(kQMColorSpaceITUR_709)}},
                       QMTestRec709Tags()),
            std::nullopt},
        BufferCase{"UnnamedColorSpaceCountsAsNoName", kQMPixelFormatV210,
                   QMTestJoin({{std::string(kQMImageBufferColorSpaceKey), QMColorSpace::unnamed()}},
                              QMTestRec709Tags()),
                   kRec709Tagged},
        BufferCase{"ICCProfileRemovesTheContract", kQMPixelFormatV210,
                   QMTestJoin({{std::string(kQMImageBufferICCProfileKey), QMAttachmentData{{1, 2, 3}}}},
                              QMTestRec709Tags()),
                   std::nullopt},
        BufferCase{"GammaLevelRemovesTheContract", kQMPixelFormatV210,
                   QMTestJoin({{std::string(kQMImageBufferGammaLevelKey), 2.2}}, QMTestRec709Tags()),
                   std::nullopt},
        BufferCase{"LogTransferRemovesTheContract", kQMPixelFormatV210,
                   QMTestJoin({{std::string(kQMImageBufferLogTransferFunctionKey), std::string("Log")}},
                              QMTestRec709Tags()),
                   std::nullopt},
        BufferCase{
            "MasteringDisplayKeepsTheContract", kQMPixelFormatV210,
            QMTestJoin({{std::string(kQMImageBufferMasteringDisplayColorVolumeKey), QMAttachmentData{{0}}}},
                       QMTestRec709Tags()),
            kRec709Tagged},
        BufferCase{
            "DisplayP3WithMatrixTag",
            kQMPixelFormatBGRA,
            {QMTestColorSpace(kQMColorSpaceDisplayP3), QMTestMatrix(kQMImageBufferYCbCrMatrix_ITU_R_709_2)},
            std::nullopt},
        BufferCase{
            "DisplayP3",
            kQMPixelFormatBGRA,
            {QMTestColorSpace(kQMColorSpaceDisplayP3)},
            Contract(VideoColorSpace::p3D65, std::nullopt, Range::narrow, Primaries::p3D65, Transfer::sRGB)},
        BufferCase{"DisplayP3OnPackedYUV",
                   kQMPixelFormat2vuy,
                   {QMTestColorSpace(kQMColorSpaceDisplayP3)},
                   std::nullopt},
        BufferCase{"HLGName",
                   kQMPixelFormatXf20,
                   {QMTestColorSpace(kQMColorSpaceITUR_2100_HLG)},
                   Contract(VideoColorSpace::rec2020HLG, Matrix::rec2020, Range::full, Primaries::rec2020,
                            Transfer::hlg)},
        BufferCase{"Rec601Receipt625",
                   kQMPixelFormat2vuy,
                   {QMTestReceipt("v1:1:5:1:1")},
                   resolvedContract(VideoColorSpace::rec601SD, Matrix::rec601, Range::narrow,
                                    Primaries::ebu3213, Transfer::rec709, Disposition::preserved, true)},
        BufferCase{"CoreMedia709WithReceipt",
                   kQMPixelFormatV210,
                   {QMTestReceipt("v1:1:1:1:1"), QMTestColorSpace(kQMColorSpaceCoreMedia709)},
                   kRec709NarrowFromReceipt}),
    [](const ::testing::TestParamInfo<BufferCase>& param) { return std::string(param.param.name); });

TEST(QMCoreVideoFrameSignalContract, CoreMedia709CountsOnlyWhereThePlatformKnowsIt) {
    const QMPixelBufferRef buffer = QMTestBuffer(
        kQMPixelFormatV210, {QMTestReceipt("v1:1:1:1:1"), QMTestColorSpace(kQMColorSpaceCoreMedia709)});
    EXPECT_FALSE(qm_frame_signal_detail::resolveBuffer(*buffer, {false, true}).has_value());
    EXPECT_EQ(qm_frame_signal_detail::resolveBuffer(*buffer, {true, true}), kRec709NarrowFromReceipt);
}

TEST(QMCoreVideoFrameSignalContract, LogTransferFunctionCountsOnlyWhereThePlatformHasIt) {
    const QMPixelBufferRef buffer =
        QMTestBuffer(kQMPixelFormatV210,
                     QMTestJoin({{std::string(kQMImageBufferLogTransferFunctionKey), std::string("Log")}},
                                QMTestRec709Tags()));
    EXPECT_EQ(qm_frame_signal_detail::resolveBuffer(*buffer, {true, false}), kRec709Tagged);
    EXPECT_FALSE(qm_frame_signal_detail::resolveBuffer(*buffer, {true, true}).has_value());
}

TEST(QMCoreVideoFrameSignalContract, BufferAndExtractedEvidenceResolveAlike) {
    const QMPixelBufferRef buffer = QMTestBuffer(
        kQMPixelFormatX420, {QMTestReceipt("v1:3:2:1:1"), QMTestColorSpace(kQMColorSpaceITUR_2100_PQ),
                             QMTestTransfer(kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ)});
    const auto fromBuffer = Contract::resolve(*buffer);
    const auto fromEvidence =
        Contract::resolve("v1:3:2:1:1", kQMColorSpaceITUR_2100_PQ, std::nullopt,
                          kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ, std::nullopt, kQMPixelFormatX420);
    ASSERT_TRUE(fromBuffer.has_value());
    EXPECT_EQ(fromBuffer, fromEvidence);
    EXPECT_EQ(fromBuffer->colorSpace(), VideoColorSpace::rec2020PQ);
    EXPECT_TRUE(fromBuffer->hasExplicitQuantizationRange());
}

TEST(QMCoreVideoFrameSignalContract, NormativeSDRColorSpaceFollowsTheRaster) {
    struct Case {
        std::int64_t width;
        std::int64_t height;
        std::optional<VideoColorSpace> expected;
    };
    const Case cases[] = {
        {0, 1080, std::nullopt},
        {1920, 0, std::nullopt},
        {-1920, 1080, std::nullopt},
        {1920, 1080, VideoColorSpace::rec709},
        {2048, 1080, VideoColorSpace::rec709},
        {1280, 720, VideoColorSpace::rec709},
        {720, 480, VideoColorSpace::rec601SD},
        {720, 486, VideoColorSpace::rec601SD},
        {720, 576, VideoColorSpace::rec601SD625},
        {3840, 2160, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Contract::normativeSDRColorSpace(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
    }
}

TEST(QMCoreVideoFrameSignalContract, PreviewSourceAxesFollowTheColorSpaceAndPrimaries) {
    using Axes = Contract::SourceBGRAAxes;
    struct Case {
        Contract contract;
        std::optional<Primaries> primaries;
        std::optional<Axes> axes;
    };
    const Case cases[] = {
        {kRec709Tagged, Primaries::rec709, Axes{Primaries::rec709, Transfer::rec709}},
        {Contract(VideoColorSpace::rec601SD, Matrix::rec601, Range::narrow, Primaries::smpteC,
                  Transfer::rec709),
         Primaries::smpteC, Axes{Primaries::smpteC, Transfer::rec709}},
        {Contract(VideoColorSpace::rec601SD, Matrix::rec601, Range::narrow, Primaries::ebu3213,
                  Transfer::rec709),
         Primaries::ebu3213, Axes{Primaries::ebu3213, Transfer::rec709}},
        {Contract(VideoColorSpace::rec601SD, Matrix::rec601, Range::narrow, std::nullopt, Transfer::rec709),
         std::nullopt, std::nullopt},
        {Contract(VideoColorSpace::rec2020, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                  Transfer::rec709),
         Primaries::rec2020, Axes{Primaries::rec2020, Transfer::rec709}},
        {Contract(VideoColorSpace::rec2020PQ, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                  Transfer::pq),
         std::nullopt, std::nullopt},
        {Contract(VideoColorSpace::rec2020HLG, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                  Transfer::hlg),
         std::nullopt, std::nullopt},
        {Contract(VideoColorSpace::p3D65, std::nullopt, Range::full, Primaries::p3D65, Transfer::sRGB),
         std::nullopt, Axes{Primaries::p3D65, Transfer::sRGB}},
        {Contract(VideoColorSpace::rec709, Matrix::rec709, Range::narrow, std::nullopt, Transfer::rec709),
         std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].contract.sourcePrimariesForRec709SDRPreview(), cases[i].primaries) << "case " << i;
        EXPECT_EQ(cases[i].contract.sourceBGRAAxesForRec709SDRPreview(), cases[i].axes) << "case " << i;
    }
}
