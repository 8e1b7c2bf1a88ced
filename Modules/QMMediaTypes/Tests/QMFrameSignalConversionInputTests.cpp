#include "QMFrameSignalTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Contract = QMCoreVideoFrameSignalContract;
using Matrix = Contract::Matrix;
using Range = Contract::QuantizationRange;
using Primaries = Contract::RGBPrimaries;
using Transfer = Contract::RGBTransfer;
using Breadth = Contract::SDRConversionInputBreadth;
using Rejection = Contract::Rec709SDRConversionInputRejection;
using Authority = Contract::AlternateAuthority;

std::optional<Contract> resolvedFrom(const QMPixelBufferRef& buffer) {
    return Contract::resolve(*buffer);
}

struct DecisionCase {
    const char* name;
    std::uint32_t format;
    std::vector<QMTestAttachment> attachments;
    bool collect;
    Breadth breadth;
    // None: accepted with the buffer's resolved contract.
    std::optional<Rejection> rejection;
    std::string description;
};

class QMFrameSignalConversionInput : public ::testing::TestWithParam<DecisionCase> {};

const auto kMastering =
    QMTestAttachment{std::string(kQMImageBufferMasteringDisplayColorVolumeKey), QMAttachmentData{{1, 2}}};
const auto kLightLevel =
    QMTestAttachment{std::string(kQMImageBufferContentLightLevelInfoKey), QMAttachmentData{{3}}};
const auto kICC = QMTestAttachment{std::string(kQMImageBufferICCProfileKey), QMAttachmentData{{4}}};

std::vector<QMTestAttachment> rec601Tags(bool withMatrix) {
    std::vector<QMTestAttachment> tags = {QMTestPrimaries(kQMImageBufferColorPrimaries_SMPTE_C),
                                          QMTestTransfer(kQMImageBufferTransferFunction_ITU_R_709_2)};
    if (withMatrix) {
        tags.push_back(QMTestMatrix(kQMImageBufferYCbCrMatrix_ITU_R_601_4));
    }
    return tags;
}

const std::string kPrefix = "rec709-sdr conversion rejected: ";

} // namespace

TEST_P(QMFrameSignalConversionInput, DecidesAndDescribes) {
    const DecisionCase& c = GetParam();
    const QMPixelBufferRef buffer = QMTestBuffer(c.format, c.attachments);
    const auto decision = Contract::rec709SDRConversionInputDecision(*buffer, c.collect, c.breadth);
    if (!c.rejection) {
        ASSERT_TRUE(decision.hasValue())
            << Contract::rec709SDRConversionInputDiagnosticDescription(decision.error(), *buffer);
        EXPECT_EQ(decision.value(), resolvedFrom(buffer));
        const auto resolved = c.breadth == Breadth::widenedSDR
                                  ? Contract::resolveWidenedSDRConversionInput(*buffer)
                                  : Contract::resolveRec709SDRConversionInput(*buffer);
        EXPECT_EQ(resolved, resolvedFrom(buffer));
        return;
    }
    ASSERT_FALSE(decision.hasValue());
    EXPECT_EQ(decision.error(), *c.rejection);
    EXPECT_EQ(Contract::rec709SDRConversionInputDiagnosticDescription(decision.error(), *buffer),
              kPrefix + c.description);
    const auto resolved = c.breadth == Breadth::widenedSDR
                              ? Contract::resolveWidenedSDRConversionInput(*buffer)
                              : Contract::resolveRec709SDRConversionInput(*buffer);
    EXPECT_FALSE(resolved.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QMFrameSignalConversionInput,
    ::testing::Values(
        // Without a contract.
        DecisionCase{"NoDetailIsResolveFailed",
                     kQMPixelFormatBGRA,
                     {kICC},
                     false,
                     Breadth::rec709Only,
                     Rejection::resolveFailed(),
                     "resolve failed"},
        DecisionCase{"DetailNamesTheICCProfile",
                     kQMPixelFormatBGRA,
                     {kICC},
                     true,
                     Breadth::rec709Only,
                     Rejection::alternateAuthority(Authority::iccProfile),
                     "alternateAuthority=iccProfile"},
        DecisionCase{"NoEvidence",
                     kQMPixelFormatBGRA,
                     {},
                     true,
                     Breadth::rec709Only,
                     Rejection::resolveFailed(),
                     "resolve failed"},
        DecisionCase{"ContradictingNameRec709Only",
                     kQMPixelFormatBGRA,
                     {QMTestColorSpace(kQMColorSpaceITUR_2020),
                      QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2)},
                     true,
                     Breadth::rec709Only,
                     Rejection::cgColorSpaceNameMismatch(),
                     "cgColorSpaceName=ITUR_2020"},
        DecisionCase{"ContradictingNameWidened",
                     kQMPixelFormatBGRA,
                     {QMTestColorSpace(kQMColorSpaceITUR_2020),
                      QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2)},
                     true,
                     Breadth::widenedSDR,
                     Rejection::resolveFailed(),
                     "resolve failed"},
        DecisionCase{"ColorSpaceOfTheWrongType",
                     kQMPixelFormatBGRA,
                     {{std::string(kQMImageBufferColorSpaceKey), std::string("ITUR_709")}},
                     true,
                     Breadth::rec709Only,
                     Rejection::cgColorSpaceNameMismatch(),
                     "cgColorSpaceName=<invalid-type>"},
        // With a contract.
        DecisionCase{"Rec709Tags", kQMPixelFormatBGRA, QMTestRec709Tags(), true, Breadth::rec709Only,
                     std::nullopt, ""},
        DecisionCase{"Rec2020IsNotRec709",
                     kQMPixelFormatBGRA,
                     {QMTestColorSpace(kQMColorSpaceITUR_2020)},
                     true,
                     Breadth::rec709Only,
                     Rejection::colorSpaceNotRec709(VideoColorSpace::rec2020),
                     "colorSpace=rec2020"},
        DecisionCase{"Rec2020Widened",
                     kQMPixelFormatBGRA,
                     {QMTestColorSpace(kQMColorSpaceITUR_2020)},
                     true,
                     Breadth::widenedSDR,
                     std::nullopt,
                     ""},
        DecisionCase{"PQNeverAdmitted",
                     kQMPixelFormatBGRA,
                     {QMTestColorSpace(kQMColorSpaceITUR_2100_PQ)},
                     true,
                     Breadth::widenedSDR,
                     Rejection::colorSpaceNotRec709(VideoColorSpace::rec2020PQ),
                     "colorSpace=rec2020PQ"},
        DecisionCase{"MasteringDisplay", kQMPixelFormatBGRA, QMTestJoin(QMTestRec709Tags(), {kMastering}),
                     false, Breadth::rec709Only, Rejection::alternateAuthority(Authority::masteringDisplay),
                     "alternateAuthority=masteringDisplay"},
        DecisionCase{"ContentLightLevel", kQMPixelFormatBGRA, QMTestJoin(QMTestRec709Tags(), {kLightLevel}),
                     true, Breadth::widenedSDR, Rejection::alternateAuthority(Authority::contentLightLevel),
                     "alternateAuthority=contentLightLevel"},
        DecisionCase{"CoreMedia709NameRec709Only", kQMPixelFormatBGRA,
                     QMTestJoin(QMTestRec709Tags(), {QMTestColorSpace(kQMColorSpaceCoreMedia709)}), true,
                     Breadth::rec709Only, std::nullopt, ""},
        DecisionCase{"DisplayP3Widened",
                     kQMPixelFormatBGRA,
                     {QMTestColorSpace(kQMColorSpaceDisplayP3)},
                     true,
                     Breadth::widenedSDR,
                     std::nullopt,
                     ""},
        DecisionCase{"P3TagsWithoutNameWidened",
                     kQMPixelFormatBGRA,
                     {QMTestPrimaries(kQMImageBufferColorPrimaries_P3_D65),
                      QMTestTransfer(kQMImageBufferTransferFunction_sRGB)},
                     true,
                     Breadth::widenedSDR,
                     std::nullopt,
                     ""},
        DecisionCase{"Rec601WithUnnamedColorSpace", kQMPixelFormatBGRA,
                     QMTestJoin(rec601Tags(true),
                                {{std::string(kQMImageBufferColorSpaceKey), QMColorSpace::unnamed()}}),
                     true, Breadth::widenedSDR, Rejection::cgColorSpaceNameMismatch(),
                     "cgColorSpaceName=<unnamed>"},
        DecisionCase{"Rec601WidenedBGRA", kQMPixelFormatBGRA, rec601Tags(false), true, Breadth::widenedSDR,
                     std::nullopt, ""},
        DecisionCase{"Rec601NotRec709", kQMPixelFormatBGRA, rec601Tags(false), true, Breadth::rec709Only,
                     Rejection::colorSpaceNotRec709(VideoColorSpace::rec601SD), "colorSpace=rec601SD"},
        DecisionCase{"Rec601WithoutPrimariesWidened",
                     kQMPixelFormatV210,
                     {QMTestReceipt("v1:1:3:1:1")},
                     true,
                     Breadth::widenedSDR,
                     Rejection::colorSpaceNotRec709(VideoColorSpace::rec601SD),
                     "colorSpace=rec601SD"},
        // Packed 4:2:2.
        DecisionCase{"PackedWithReceipt",
                     kQMPixelFormatV210,
                     {QMTestReceipt("v1:1:1:1:1")},
                     true,
                     Breadth::rec709Only,
                     std::nullopt,
                     ""},
        DecisionCase{"PackedFullRange",
                     kQMPixelFormatV210,
                     {QMTestReceipt("v1:1:1:2:1")},
                     true,
                     Breadth::rec709Only,
                     Rejection::packedYUVFullRange(),
                     "packedYUV range=full"},
        DecisionCase{"PackedWithoutMatrixTag",
                     kQMPixelFormat2vuy,
                     {QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2),
                      QMTestTransfer(kQMImageBufferTransferFunction_ITU_R_709_2)},
                     true,
                     Breadth::rec709Only,
                     Rejection::packedYUVMatrixEvidenceMissing(),
                     "packedYUV matrix evidence missing"},
        DecisionCase{"PackedWithMatrixTag", kQMPixelFormat2vuy, QMTestRec709Tags(), true, Breadth::rec709Only,
                     std::nullopt, ""},
        DecisionCase{"PackedRec601Widened", kQMPixelFormat2vuy, rec601Tags(true), true, Breadth::widenedSDR,
                     std::nullopt, ""},
        DecisionCase{"PackedRec601WidenedWithoutMatrixTag", kQMPixelFormat2vuy, rec601Tags(false), true,
                     Breadth::widenedSDR, Rejection::packedYUVMatrixEvidenceMissing(),
                     "packedYUV matrix evidence missing"},
        DecisionCase{"BiPlanarNeedsNoMatrixTag",
                     kQMPixelFormat420v,
                     {QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2),
                      QMTestTransfer(kQMImageBufferTransferFunction_ITU_R_709_2)},
                     true,
                     Breadth::rec709Only,
                     std::nullopt,
                     ""}),
    [](const ::testing::TestParamInfo<DecisionCase>& param) { return std::string(param.param.name); });

TEST(QMFrameSignalConversionInputDescription, NamesTheAttachedColorSpace) {
    const auto absent = QMTestBuffer(kQMPixelFormatBGRA, {});
    EXPECT_EQ(Contract::rec709SDRConversionInputDiagnosticDescription(Rejection::cgColorSpaceNameMismatch(),
                                                                      *absent),
              kPrefix + "cgColorSpaceName=<absent>");
    const auto named = QMTestBuffer(kQMPixelFormatBGRA, {QMTestColorSpace(kQMColorSpaceDisplayP3)});
    EXPECT_EQ(Contract::rec709SDRConversionInputDiagnosticDescription(Rejection::cgColorSpaceNameMismatch(),
                                                                      *named),
              kPrefix + "cgColorSpaceName=DisplayP3");
    EXPECT_EQ(Contract::rec709SDRConversionInputDiagnosticDescription(
                  Rejection::alternateAuthority(Authority::gammaLevel), *absent),
              kPrefix + "alternateAuthority=gammaLevel");
}

TEST(QMFrameSignalConversionInputDiagnostics, LogsTheRejectionWhenSwitchedOn) {
    // The switch is read once per process, so the check runs in a fresh process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("QM_FRAME_SIGNAL_DIAGNOSTIC_LOG", "1", 1);
            const auto buffer = QMTestBuffer(kQMPixelFormatBGRA, {kICC});
            const bool refused = !Contract::resolveRec709SDRConversionInput(*buffer).has_value();
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "\\[QM-FRAME-SIGNAL\\] rec709-sdr conversion rejected: alternateAuthority=iccProfile");
}

TEST(QMFrameSignalConversionInputDiagnostics, StaysQuietUnlessExactlyOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("QM_FRAME_SIGNAL_DIAGNOSTIC_LOG", "yes", 1);
            const auto buffer = QMTestBuffer(kQMPixelFormatBGRA, {kICC});
            const bool refused = !Contract::resolveRec709SDRConversionInput(*buffer).has_value();
            std::fputs("done\n", stderr);
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^done\n$");
}
