#include "QMFrameSignalTestSupport.h"

#include <QMMediaTypes/QMRuntimeDeviceID.h>
#include <gtest/gtest.h>

namespace {

using Contract = QMCoreVideoFrameSignalContract;
using Matrix = Contract::Matrix;
using Range = Contract::QuantizationRange;
using Primaries = Contract::RGBPrimaries;
using Transfer = Contract::RGBTransfer;
using Resolution = Contract::PreviewMonitoringResolution;
using Basis = Contract::RegisterEstimateBasis;

const std::int64_t kAJAInput = QMRuntimeDeviceIDMakeAJA(1, 2);
const std::string kAJAInputText = std::to_string(kAJAInput);

QMTestAttachment monitor(std::string text, QMAttachmentMode mode = QMAttachmentMode::shouldNotPropagate) {
    return {std::string(Contract::ajaRegisterMonitorAttachmentKey()), std::move(text), mode};
}

QMTestAttachment generation(QMAttachmentValue value,
                            QMAttachmentMode mode = QMAttachmentMode::shouldNotPropagate) {
    return {std::string(Contract::ajaCaptureGenerationAttachmentKey), std::move(value), mode};
}

// A well-formed register estimate of generation 7 for the AJA input, colorimetry and narrow flag given.
std::vector<QMTestAttachment> estimate(const std::string& tag, int colorimetry, int narrow) {
    return {monitor(tag + ":" + kAJAInputText + ":7:" + std::to_string(colorimetry) + ":" +
                    std::to_string(narrow)),
            generation(std::int64_t{7})};
}

Resolution registerResolution(Primaries primaries, Range range, Basis basis) {
    const bool rec709 = primaries == Primaries::rec709;
    return {Contract(rec709 ? VideoColorSpace::rec709 : VideoColorSpace::rec601SD,
                     rec709 ? Matrix::rec709 : Matrix::rec601, range, primaries, Transfer::rec709),
            Contract::PreviewMonitoringAuthority::unconfirmedAJARegister, basis};
}

struct MonitoringCase {
    const char* name;
    std::uint32_t format;
    std::vector<QMTestAttachment> attachments;
    std::int64_t expectedDevice;
    std::optional<Resolution> expected;
};

class QMFrameSignalPreviewMonitoring : public ::testing::TestWithParam<MonitoringCase> {};

} // namespace

TEST_P(QMFrameSignalPreviewMonitoring, ResolvesFrameContractOrRegisterEstimate) {
    const MonitoringCase& c = GetParam();
    const QMPixelBufferRef buffer = QMTestBuffer(c.format, c.attachments);
    EXPECT_EQ(Contract::resolveForPreviewMonitoring(*buffer, c.expectedDevice), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QMFrameSignalPreviewMonitoring,
    ::testing::Values(
        MonitoringCase{"FrameContractWins", kQMPixelFormatV210,
                       QMTestJoin({QMTestReceipt("v1:1:1:0:1")}, estimate("observed-sdr-v1", 4, 1)),
                       kAJAInput,
                       Resolution{Contract(VideoColorSpace::rec709, Matrix::rec709, Range::unknown,
                                           Primaries::rec709, Transfer::rec709),
                                  Contract::PreviewMonitoringAuthority::frameColorContract, std::nullopt}},
        MonitoringCase{"DeclaredRegister709Narrow", kQMPixelFormatV210, estimate("observed-sdr-v1", 1, 1),
                       kAJAInput,
                       registerResolution(Primaries::rec709, Range::narrow, Basis::declaredRegister)},
        MonitoringCase{"AssumedStandard525UnknownRange", kQMPixelFormat2vuy, estimate("assumed-sdr-v1", 4, 0),
                       kAJAInput,
                       registerResolution(Primaries::smpteC, Range::unknown, Basis::assumedStandard)},
        MonitoringCase{"DeclaredRegister625", kQMPixelFormat2vuy, estimate("observed-sdr-v1", 5, 1),
                       kAJAInput,
                       registerResolution(Primaries::ebu3213, Range::narrow, Basis::declaredRegister)},
        MonitoringCase{"RealGenerationEqualToThePiece",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":7:1:1"), generation(7.0)},
                       kAJAInput,
                       registerResolution(Primaries::rec709, Range::narrow, Basis::declaredRegister)},
        MonitoringCase{"OtherPixelFormat", kQMPixelFormatBGRA, estimate("observed-sdr-v1", 1, 1), kAJAInput,
                       std::nullopt},
        MonitoringCase{"NotAnAJADevice", kQMPixelFormatV210, estimate("observed-sdr-v1", 1, 1), 0x1234,
                       std::nullopt},
        MonitoringCase{"NegativeDevice", kQMPixelFormatV210, estimate("observed-sdr-v1", 1, 1),
                       kAJAInput | std::numeric_limits<std::int64_t>::min(), std::nullopt},
        MonitoringCase{"AnotherAJAInput", kQMPixelFormatV210, estimate("observed-sdr-v1", 1, 1),
                       QMRuntimeDeviceIDMakeAJA(1, 3), std::nullopt},
        MonitoringCase{"GenerationMismatch",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":8:1:1"), generation(std::int64_t{7})},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{"GenerationPropagated",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":7:1:1"),
                        generation(std::int64_t{7}, QMAttachmentMode::shouldPropagate)},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{
            "MonitorPropagated",
            kQMPixelFormatV210,
            {monitor("observed-sdr-v1:" + kAJAInputText + ":7:1:1", QMAttachmentMode::shouldPropagate),
             generation(std::int64_t{7})},
            kAJAInput,
            std::nullopt},
        MonitoringCase{"MonitorNotText",
                       kQMPixelFormatV210,
                       {{std::string(Contract::ajaRegisterMonitorAttachmentKey()), std::int64_t{1},
                         QMAttachmentMode::shouldNotPropagate},
                        generation(std::int64_t{7})},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{"GenerationNotNumber",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":7:1:1"), generation(std::string("7"))},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{"GenerationZero",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":0:1:1"), generation(std::int64_t{0})},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{"GenerationMissing",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":7:1:1")},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{"PrimariesTagPresent", kQMPixelFormatV210,
                       QMTestJoin(estimate("observed-sdr-v1", 1, 1),
                                  {QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_2020)}),
                       kAJAInput, std::nullopt},
        MonitoringCase{"ColorSpacePresent", kQMPixelFormatV210,
                       QMTestJoin(estimate("observed-sdr-v1", 1, 1), {QMTestColorSpace(kQMColorSpaceSRGB)}),
                       kAJAInput, std::nullopt},
        MonitoringCase{"InvalidReceiptPresent", kQMPixelFormatV210,
                       QMTestJoin(estimate("observed-sdr-v1", 1, 1), {QMTestReceipt("invalid-v1:1")}),
                       kAJAInput, std::nullopt},
        MonitoringCase{"ICCProfilePresent", kQMPixelFormatV210,
                       QMTestJoin(estimate("observed-sdr-v1", 1, 1),
                                  {{std::string(kQMImageBufferICCProfileKey), QMAttachmentData{{1}}}}),
                       kAJAInput, std::nullopt},
        MonitoringCase{"UnknownTag", kQMPixelFormatV210, estimate("observed-hdr-v1", 1, 1), kAJAInput,
                       std::nullopt},
        MonitoringCase{"FourPieces",
                       kQMPixelFormatV210,
                       {monitor("observed-sdr-v1:" + kAJAInputText + ":7:1"), generation(std::int64_t{7})},
                       kAJAInput,
                       std::nullopt},
        MonitoringCase{"NarrowFlagTwo", kQMPixelFormatV210, estimate("observed-sdr-v1", 1, 2), kAJAInput,
                       std::nullopt},
        MonitoringCase{"Rec2020Refused", kQMPixelFormatV210, estimate("observed-sdr-v1", 2, 1), kAJAInput,
                       std::nullopt},
        MonitoringCase{
            "ColorimetryBeyond32Bits",
            kQMPixelFormatV210,
            {monitor("observed-sdr-v1:" + kAJAInputText + ":7:4294967297:1"), generation(std::int64_t{7})},
            kAJAInput,
            std::nullopt}),
    [](const ::testing::TestParamInfo<MonitoringCase>& param) { return std::string(param.param.name); });
