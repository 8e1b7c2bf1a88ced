#include "QMMovieWriterTestSupport.h"

#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMMedia/Packed/V210PackedSamples.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Resize/QMWriterRecordResizeTransfer.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <gtest/gtest.h>

namespace {

const QMMediaTime kFrameDuration = QMMediaTime::make(1001, 30000);

std::string GPUUnavailableReason() {
    auto device = QMGPUDevice::systemDefault();
    if (!device) {
        return "no GPU device: " + device.error().message;
    }
    if (!QMShaderLibrary::defaultLibraryForDevice(device.value())) {
        return "no shader library";
    }
    return {};
}

std::optional<std::string> textAttachment(const QMPixelBuffer& frame, std::string_view key) {
    const auto attachment = frame.attachment(key);
    if (!attachment || !std::holds_alternative<std::string>(attachment->value)) {
        return std::nullopt;
    }
    return std::get<std::string>(attachment->value);
}

std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// A 2vuy take scaled from 128x72 to 64x36 into ProRes 422.
class QMWriterRecordResize : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resize.configure(128, 72, 64, 36, "apcn", rec709Tags(), kFrameDuration));
        pool = QMBurnInPixelBufferPool::make(64, 36, kQMPixelFormat2vuy);
        ASSERT_TRUE(pool);
    }
    QMWriterRecordResizeTransfer resize;
    QMPixelTransferSession session;
    std::optional<QMBurnInPixelBufferPool> pool;
};

TEST(QMWriterTransferTags, Rec709AndRec2020AreTheSameCurve) {
    EXPECT_TRUE(QMWriterTransferTagsEquivalent(kQMImageBufferTransferFunction_ITU_R_709_2,
                                               kQMImageBufferTransferFunction_ITU_R_2020));
    EXPECT_TRUE(QMWriterTransferTagsEquivalent(kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ,
                                               kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ));
    EXPECT_FALSE(QMWriterTransferTagsEquivalent(kQMImageBufferTransferFunction_ITU_R_709_2,
                                                kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ));
    EXPECT_FALSE(QMWriterTransferTagsEquivalent("", ""));
    EXPECT_FALSE(QMWriterTransferTagsEquivalent(kQMImageBufferTransferFunction_ITU_R_709_2, ""));
}

TEST(QMWriterRecordResizeConfigure, RefusesWhatCannotBeRecordedAndKeepsTheResetState) {
    QMWriterRecordResizeTransfer resize;
    struct Case {
        const char* name;
        std::uint64_t sw, sh, tw, th;
        const char* codec;
        QMMediaTime duration;
    };
    const Case cases[] = {
        {"zero source", 0, 72, 64, 36, "apcn", kFrameDuration},
        {"zero target", 128, 72, 64, 0, "apcn", kFrameDuration},
        {"target too wide", 128, 72, std::uint64_t{1} << 31, 36, "apcn", kFrameDuration},
        {"three-character codec", 128, 72, 64, 36, "apc", kFrameDuration},
        {"invalid duration", 128, 72, 64, 36, "apcn", QMMediaTime::invalidTime()},
        {"zero duration", 128, 72, 64, 36, "apcn", QMMediaTime::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(resize.configure(c.sw, c.sh, c.tw, c.th, c.codec, rec709Tags(), c.duration));
        EXPECT_EQ(
            resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy), nullptr, nullptr, nullptr, false),
            nullptr);
        EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusInvalidArgument);
    }
}

TEST_F(QMWriterRecordResize, AValidatedCopyProvesTheDirectRouteAndCarriesTheEncodersTags) {
    const auto source = QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy);
    source->setAttachment("receipt", std::string("kept"), QMAttachmentMode::shouldPropagate);
    const QMPixelBufferRef output = resize.copy(source, &session, &*pool, nullptr, true);
    ASSERT_NE(output, nullptr) << resize.lastStatus();
    EXPECT_EQ(output->width(), 64);
    EXPECT_EQ(output->height(), 36);
    EXPECT_EQ(resize.selectedPath(), kQMWriterResizeDirectPath);
    EXPECT_EQ(resize.validatedPaths(), 1U << kQMWriterResizeDirectPath);
    EXPECT_EQ(resize.lastStatus(), 0);
    EXPECT_EQ(textAttachment(*output, kQMImageBufferColorPrimariesKey),
              kQMImageBufferColorPrimaries_ITU_R_709_2);
    EXPECT_EQ(textAttachment(*output, kQMImageBufferTransferFunctionKey),
              kQMImageBufferTransferFunction_ITU_R_709_2);
    EXPECT_EQ(textAttachment(*output, kQMImageBufferYCbCrMatrixKey), kQMImageBufferYCbCrMatrix_ITU_R_709_2);
    EXPECT_EQ(textAttachment(*output, "receipt"), "kept");
}

TEST_F(QMWriterRecordResize, AFrameOfAnotherSizeIsRefusedBeforeAnyRoute) {
    const auto narrow = QMPixelBuffer::create(127, 72, kQMPixelFormat2vuy);
    EXPECT_EQ(resize.copy(narrow, &session, &*pool, nullptr, false), nullptr);
    EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusInvalidArgument);
    EXPECT_EQ(resize.triedPaths(), 0u);
    EXPECT_EQ(resize.selectedPath(), 0u);
    EXPECT_EQ(resize.copy(nullptr, &session, &*pool, nullptr, false), nullptr);
    EXPECT_EQ(
        resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy), nullptr, &*pool, nullptr, false),
        nullptr);
    EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusInvalidArgument);
}

TEST_F(QMWriterRecordResize, AMissingColourTagIsAParameterError) {
    QMVideoColorExtensions incomplete = rec709Tags();
    incomplete.yCbCrMatrix.clear();
    ASSERT_TRUE(resize.configure(128, 72, 64, 36, "apcn", incomplete, kFrameDuration));
    EXPECT_EQ(
        resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy), &session, &*pool, nullptr, false),
        nullptr);
    EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusParameterError);
}

TEST_F(QMWriterRecordResize, ForeignColourTagsAreLoggedOnceAndRec2020TransferCountsAsMatching) {
    const auto rec2020Transfer = QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy);
    rec2020Transfer->setAttachment(kQMImageBufferTransferFunctionKey,
                                   std::string(kQMImageBufferTransferFunction_ITU_R_2020),
                                   QMAttachmentMode::shouldPropagate);
    testing::internal::CaptureStderr();
    ASSERT_NE(resize.copy(rec2020Transfer, &session, &*pool, nullptr, false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const auto pq = QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy);
    pq->setAttachment(kQMImageBufferTransferFunctionKey,
                      std::string(kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ),
                      QMAttachmentMode::shouldPropagate);
    testing::internal::CaptureStderr();
    const QMPixelBufferRef output = resize.copy(pq, &session, &*pool, nullptr, false);
    ASSERT_NE(resize.copy(pq, &session, &*pool, nullptr, false), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(output, nullptr);
    // The transfer keeps the source's curve tag: the mismatch is reported, not hidden.
    EXPECT_EQ(textAttachment(*output, kQMImageBufferTransferFunctionKey),
              kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ);
    EXPECT_EQ(occurrences(log, "[QMWriterResize] disposition=resize sourceColorAxis=1 expected=ITU_R_709_2 "
                               "observed=SMPTE_ST_2084_PQ; keeping source tags for VT conversion"),
              1u);
    EXPECT_EQ(occurrences(log, "[QMWriterResize] disposition=resize colorAxis=1 expected=ITU_R_709_2 "
                               "observed=SMPTE_ST_2084_PQ"),
              1u);
}

TEST_F(QMWriterRecordResize, ANewInputFormatForgetsTheProvenRoutes) {
    // A codec no encoder takes: any probe fails, so only a proven route passes a validated copy.
    ASSERT_TRUE(resize.configure(128, 72, 64, 36, "xxxx", rec709Tags(), kFrameDuration));
    ASSERT_NE(
        resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy), &session, &*pool, nullptr, false),
        nullptr);
    EXPECT_EQ(resize.validatedPaths(), 1U << kQMWriterResizeDirectPath);
    EXPECT_NE(
        resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy), &session, &*pool, nullptr, true),
        nullptr);

    auto bgraPool = QMBurnInPixelBufferPool::make(64, 36, kQMPixelFormatBGRA);
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormatBGRA), &session, &*bgraPool, nullptr, true),
        nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(resize.validatedPaths(), 0u);
    EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusTransferNotSupported);
}

TEST_F(QMWriterRecordResize, AnOutputOfTheWrongSizeIsRejectedAndNoThirdAttemptIsMade) {
    auto wrongPool = QMBurnInPixelBufferPool::make(60, 36, kQMPixelFormat2vuy);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resize.copy(QMPixelBuffer::create(128, 72, kQMPixelFormat2vuy), &session, &*wrongPool, nullptr,
                          false),
              nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "[QMWriterResize] disposition=resize path=1 status=-12905 input=32767579 "
                               "codec=6170636e output=64x36"),
              1u);
    EXPECT_EQ(resize.triedPaths(), 1U << kQMWriterResizeDirectPath);
    EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusTransferNotSupported);
}

TEST(QMWriterRecordResizeWide, V210TriesTheWideRouteThenTheDirectOneAndNeverAThird) {
    QMWriterRecordResizeTransfer resize;
    ASSERT_TRUE(resize.configure(192, 108, 96, 54, "apch", rec709Tags(), kFrameDuration));
    QMPixelTransferSession session;
    QMV210MetalWidening widening;
    auto wrongPool = QMBurnInPixelBufferPool::make(90, 54, kQMPixelFormatV216);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resize.copy(QMWriterRecordResizeTransfer::copySynthetic(192, 108, kQMPixelFormatV210), &session,
                          &*wrongPool, &widening, false),
              nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "disposition=resize path=3 "), 1u);
    EXPECT_EQ(occurrences(log, "disposition=resize path=1 "), 1u);
    EXPECT_EQ(resize.triedPaths(), (1U << 1) | (1U << 3));
}

TEST(QMWriterRecordResizeWide, PreflightProvesBothRoutesOfV210Input) {
    QM_GPU_OR_SKIP(GPUUnavailableReason());
    QMWriterRecordResizeTransfer resize;
    ASSERT_TRUE(resize.configure(192, 108, 96, 54, "apch", rec709Tags(), kFrameDuration));
    QMPixelTransferSession session;
    QMV210MetalWidening widening;
    auto pool = QMBurnInPixelBufferPool::make(96, 54, kQMPixelFormatV216);
    const QMPixelBufferRef first =
        resize.preflight(QMWriterRecordResizeTransfer::copySynthetic(192, 108, kQMPixelFormatV210), &session,
                         &*pool, &widening);
    ASSERT_NE(first, nullptr) << resize.lastStatus();
    EXPECT_EQ(first->pixelFormat(), kQMPixelFormatV216);
    EXPECT_EQ(resize.selectedPath(), kQMWriterResizeWidePath);
    EXPECT_EQ(resize.validatedPaths(), (1U << 1) | (1U << 3));
    EXPECT_EQ(resize.triedPaths(), 0u);
    EXPECT_EQ(resize.lastStatus(), 0);
}

TEST(QMWriterRecordResizeWide, WithoutScalingTheWidenedFrameItselfIsHandedOut) {
    QM_GPU_OR_SKIP(GPUUnavailableReason());
    QMWriterRecordResizeTransfer resize;
    ASSERT_TRUE(resize.configure(96, 54, 96, 54, "apch", rec709Tags(), kFrameDuration));
    QMV210MetalWidening widening;
    // A record pool of the input format: the direct route cannot make 'v216', so the wide one serves.
    auto pool = QMBurnInPixelBufferPool::make(96, 54, kQMPixelFormatV210);
    const QMPixelBufferRef output =
        resize.copy(QMWriterRecordResizeTransfer::copySynthetic(96, 54, kQMPixelFormatV210), nullptr, &*pool,
                    &widening, false);
    ASSERT_NE(output, nullptr) << resize.lastStatus();
    EXPECT_EQ(output->pixelFormat(), kQMPixelFormatV216);
    EXPECT_EQ(resize.selectedPath(), kQMWriterResizeWidePath);
}

TEST(QMWriterRecordResizeSynthetic, V210IsUniformVideoBlack) {
    const QMPixelBufferRef black =
        QMWriterRecordResizeTransfer::copySynthetic(1920, 1080, kQMPixelFormatV210);
    ASSERT_NE(black, nullptr);
    for (std::int32_t row = 0; row < 1080; row += 7) {
        const auto rowBytes = black->bytes().subspan(static_cast<std::size_t>(row) * black->bytesPerRow());
        for (std::size_t group = 0; group < 1920 / kV210PixelsPerGroup; ++group) {
            const auto pairs = V210UnpackGroup(std::span<const std::byte, kV210BytesPerGroup>(
                rowBytes.data() + group * kV210BytesPerGroup, kV210BytesPerGroup));
            for (const QMYCbCrPair& pair : pairs) {
                ASSERT_EQ(pair, (QMYCbCrPair{64, 64, 512, 512})) << "row " << row << " group " << group;
            }
        }
    }
    const QMPixelBufferRef bgra = QMWriterRecordResizeTransfer::copySynthetic(8, 8, kQMPixelFormatBGRA);
    ASSERT_NE(bgra, nullptr);
    EXPECT_TRUE(std::all_of(bgra->bytes().begin(), bgra->bytes().end(),
                            [](std::byte b) { return b == std::byte{0}; }));
    EXPECT_EQ(QMWriterRecordResizeTransfer::copySynthetic(0, 8, kQMPixelFormatV210), nullptr);
}

TEST(QMWriterRecordResizeProbe, UncompressedTargetsAreProvenByTheirDescription) {
    QMWriterRecordResizeTransfer resize;
    ASSERT_TRUE(resize.configure(128, 72, 64, 36, "2vuy", rec709Tags(), kFrameDuration));
    EXPECT_TRUE(resize.probeEncode(QMPixelBuffer::create(64, 36, kQMPixelFormat2vuy)));
    EXPECT_FALSE(resize.probeEncode(QMPixelBuffer::create(62, 36, kQMPixelFormat2vuy)));
}

TEST(QMWriterRecordResizeProbe, AnEncoderProbeNeedsACodecOfItsOwn) {
    QMWriterRecordResizeTransfer resize;
    ASSERT_TRUE(resize.configure(128, 72, 64, 36, "xxxx", rec709Tags(), kFrameDuration));
    EXPECT_FALSE(resize.probeEncode(QMPixelBuffer::create(64, 36, kQMPixelFormat2vuy)));
    EXPECT_EQ(resize.lastStatus(), kQMWriterResizeStatusTransferNotSupported);
    ASSERT_TRUE(resize.configure(128, 72, 64, 36, "avc1", rec709Tags(), kFrameDuration));
    EXPECT_TRUE(resize.probeEncode(QMPixelBuffer::create(64, 36, kQMPixelFormat2vuy)));
}

} // namespace
