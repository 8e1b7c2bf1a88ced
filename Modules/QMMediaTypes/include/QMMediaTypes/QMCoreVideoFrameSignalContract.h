#pragma once
// The colour signal a pixel buffer carries: colour space, Y'CbCr matrix, quantization range, RGB
// primaries, transfer function and pixel disposition. It is resolved by the rules core from two
// kinds of evidence on the buffer: the frame colour receipt attachment that capture devices and the
// Rec.709 processing stamp write, and the buffer's own colour tags, colour space and pixel format.
// The answer is one complete, consistent contract or none.
//
// The contract is a plain value. The static operations read a buffer's attachments and keep
// nothing; any thread may call them (capture callbacks, preview, analysis and output queues).
// applyProcessedRec709SDRFullRange changes the buffer's attachments: call it only on a buffer you
// own and have not shared yet.

#include <QMBase/QMExpected.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMediaTypes/QMFrameSignalConversionRejection.h>
#include <QMMediaTypes/QMFrameSignalEnums.h>
#include <QMMediaTypes/VideoColorSpace.h>
#include <RulesCore/qm_core_signal.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QMCoreVideoFrameSignalContract {
public:
    using Matrix = QMFrameSignalMatrix;
    using QuantizationRange = QMFrameSignalQuantizationRange;
    using RGBPrimaries = QMFrameSignalRGBPrimaries;
    using RGBTransfer = QMFrameSignalRGBTransfer;
    using PixelDisposition = QMFrameSignalPixelDisposition;
    using PreviewMonitoringAuthority = QMFrameSignalPreviewMonitoringAuthority;
    using RegisterEstimateBasis = QMFrameSignalRegisterEstimateBasis;
    using SDRConversionInputBreadth = QMFrameSignalSDRConversionInputBreadth;
    using AlternateAuthority = QMFrameSignalAlternateAuthority;
    using Rec709SDRConversionInputRejection = QMFrameSignalRec709SDRConversionInputRejection;
    // accepted: the contract; rejected: why.
    using Rec709SDRConversionInputDecision =
        QMExpected<QMCoreVideoFrameSignalContract, Rec709SDRConversionInputRejection>;
    struct PreviewMonitoringResolution;
    struct SourceBGRAAxes;

    // Attachment keys. The receipt's value is its text ("v1:..." or "invalid-v1:..."); the
    // register-monitor value is the AJA register-monitor text; the capture generation is a number.
    static std::string_view exactReceiptAttachmentKey();
    static std::string_view ajaRegisterMonitorAttachmentKey();
    static constexpr std::string_view ajaCaptureGenerationAttachmentKey = "QM.AJA.CaptureGeneration";

    // A contract from its values. The range is never explicit: only resolution through the rules
    // core, from a receipt that states narrow or full, yields an explicit range.
    QMCoreVideoFrameSignalContract(VideoColorSpace colorSpace, std::optional<Matrix> matrix,
                                   QuantizationRange range, std::optional<RGBPrimaries> rgbPrimaries,
                                   RGBTransfer rgbTransfer,
                                   PixelDisposition disposition = PixelDisposition::preserved);

    VideoColorSpace colorSpace() const { return colorSpace_; }
    std::optional<Matrix> matrix() const { return matrix_; }
    QuantizationRange range() const { return range_; }
    std::optional<RGBPrimaries> rgbPrimaries() const { return rgbPrimaries_; }
    RGBTransfer rgbTransfer() const { return rgbTransfer_; }
    PixelDisposition disposition() const { return disposition_; }
    bool hasExplicitQuantizationRange() const { return hasExplicitQuantizationRange_; }

    // The contract of a buffer, or none.
    static std::optional<QMCoreVideoFrameSignalContract> resolve(const QMPixelBuffer& buffer);
    // The contract from evidence already taken off a buffer, or none.
    static std::optional<QMCoreVideoFrameSignalContract>
    resolve(std::optional<std::string_view> encodedReceipt, std::optional<std::string_view> cgColorSpaceName,
            std::optional<std::string_view> primaries, std::optional<std::string_view> transfer,
            std::optional<std::string_view> matrix, std::uint32_t pixelFormat);

    // The frame's own contract, or else the AJA card's register estimate carried on the buffer when
    // it belongs to the expected AJA input (a 64-bit runtime device identifier); none otherwise.
    static std::optional<PreviewMonitoringResolution>
    resolveForPreviewMonitoring(const QMPixelBuffer& buffer, std::int64_t expectedAJADeviceID);

    // Rec.709 SDR conversion input. The two resolve functions return the accepted contract; when
    // QM_FRAME_SIGNAL_DIAGNOSTIC_LOG is "1" they log the reason of a rejection.
    static std::optional<QMCoreVideoFrameSignalContract>
    resolveRec709SDRConversionInput(const QMPixelBuffer& buffer);
    static std::optional<QMCoreVideoFrameSignalContract>
    resolveWidenedSDRConversionInput(const QMPixelBuffer& buffer);
    // Without diagnostic detail, a buffer without a contract is simply resolveFailed.
    static Rec709SDRConversionInputDecision
    rec709SDRConversionInputDecision(const QMPixelBuffer& buffer, bool collectDiagnosticDetail,
                                     SDRConversionInputBreadth breadth);
    static std::string
    rec709SDRConversionInputDiagnosticDescription(const Rec709SDRConversionInputRejection& rejection,
                                                  const QMPixelBuffer& buffer);

    // Buffers processed into Rec.709 by the system's own output path.
    static std::optional<QMCoreVideoFrameSignalContract>
    resolveProcessedRec709SDRFullRangeBGRA(const QMPixelBuffer& buffer);
    static bool hasCompleteCanonicalRec709SDRAuthority(const QMPixelBuffer& buffer);
    // Stamps the buffer as processed Rec.709 SDR, full range; true when it now resolves so.
    static bool applyProcessedRec709SDRFullRange(QMPixelBuffer& buffer);

    // What the Rec.709 SDR preview converts from, or none.
    std::optional<RGBPrimaries> sourcePrimariesForRec709SDRPreview() const;
    std::optional<SourceBGRAAxes> sourceBGRAAxesForRec709SDRPreview() const;

    // The normative SDR colour space of a raster (1920x1080 and 1280x720 Rec.709, 720x480/486
    // Rec.601 525, 720x576 Rec.601 625), or none.
    static std::optional<VideoColorSpace> normativeSDRColorSpace(std::int64_t width, std::int64_t height);

    // The contract in the rules core's terms, and back (none for a record that is not a contract).
    QMCoreCVSignalContract coreValue() const;
    static std::optional<QMCoreVideoFrameSignalContract> fromCore(const QMCoreCVSignalContract& core);

    friend bool operator==(const QMCoreVideoFrameSignalContract&,
                           const QMCoreVideoFrameSignalContract&) = default;

private:
    VideoColorSpace colorSpace_;
    std::optional<Matrix> matrix_;
    QuantizationRange range_;
    std::optional<RGBPrimaries> rgbPrimaries_;
    RGBTransfer rgbTransfer_;
    PixelDisposition disposition_;
    bool hasExplicitQuantizationRange_ = false;
};

struct QMCoreVideoFrameSignalContract::PreviewMonitoringResolution {
    QMCoreVideoFrameSignalContract contract;
    PreviewMonitoringAuthority authority;
    std::optional<RegisterEstimateBasis> registerEstimateBasis;

    friend bool operator==(const PreviewMonitoringResolution&, const PreviewMonitoringResolution&) = default;
};

struct QMCoreVideoFrameSignalContract::SourceBGRAAxes {
    RGBPrimaries primaries;
    RGBTransfer transfer;

    friend bool operator==(const SourceBGRAAxes&, const SourceBGRAAxes&) = default;
};
