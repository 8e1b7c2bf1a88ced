#pragma once
// What the movie writer knows about its take, with the value each member has before the first take
// opens. Members that other threads read without the writer's lock are atomics of QMMovieWriter
// itself; everything here is guarded by the writer's lock.
// A plain value (callbacks and shared references copy as such); the writer owns one.

#include <QMCodec/AssetWriter/QMAssetWriter.h>
#include <QMDeviceDeckLink/Recording/QMVideoAxisSuspension.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <QMMediaTypes/Audio/QMD1PCMFill.h>
#include <QMMovieWriter/Lifecycle/QMDeferredWriterOutcome.h>
#include <QMMovieWriter/Lifecycle/QMWriterFileLifecyclePolicy.h>
#include <QMMovieWriter/Metadata/QMQuickTimeClipMetadata.h>
#include <QMMovieWriter/Settings/QMEngineColorSpace.h>
#include <QMMovieWriter/Settings/QMWriterPreviewEffects.h>
#include <QMMovieWriter/Timecode/QMGrowingTimecodeInputPolicy.h>
#include <QMMovieWriter/Writer/QMWriterError.h>
#include <RulesCore/qm_core_recording.h>
#include <RulesCore/qm_core_signal.h>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How a video write ended when it failed (the disposition of the failure facts).
enum class QMAJAVideoWriteDisposition : std::uint8_t {
    append = 1,
    conversionTransfer = 2,
    resize = 3,
    conversionTransferAfterResize = 4,
    conversionTransferRetry = 5,
    unknown = 6,
    appendAfterProcessing = 7,
};

// The take's start timecode label, filled by the device from its first frame before the take opens.
struct QMWriterStartTimecodeLabel {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
    bool dropFrame = false;
    bool present = false;

    friend bool operator==(const QMWriterStartTimecodeLabel&, const QMWriterStartTimecodeLabel&) = default;
};

// One audio track of the take, in the order of the track specs.
struct QMMovieWriterAudioTrack {
    std::shared_ptr<QMAssetWriterInput> input;
    std::shared_ptr<const QMFormatDescription> formatDescription;
    std::int32_t channels = 0;
    std::vector<std::int32_t> channelMap;
    std::string language;
    std::string name;
    // 0 linear PCM, 1 AAC.
    std::int32_t codec = 0;
    std::int32_t sampleRate = 0;
    // The input takes the exact 24-bit PCM without output settings.
    bool passthrough = false;
    QMMediaTime nextPTS = QMMediaTime::invalidTime();
};

using QMDeferredFinishHandler = std::function<void(QMDeferredWriterOutcome outcome, const std::string& path,
                                                   const std::string& secondPath)>;
using QMRecordingFailureObserver = std::function<void(const QMCoreRecordingFailureFacts& facts)>;

struct QMMovieWriterState {
    // Native PCM audio: the fill drain of the take, the source gap the live MXF writer last accepted,
    // and whether the take has audio tracks.
    QMD1PCMFill::Drain d1Drain;
    QMD1PCMFill::Permit liveMXFGapPermit;
    bool d1AudioExpected = false;
    QMMediaTime lastVideoPTS = QMMediaTime::invalidTime();

    // Routed audio.
    std::uint64_t pendingRoutedAudioBytes = 0;
    bool routedAudioClosing = false;
    bool routedAudioFailed = false;
    bool videoInputFinished = false;
    bool timecodeInputFinished = false;

    // Identity and failure facts.
    std::uint64_t diagnosticInstance = 0;
    std::uint64_t pathHash = 0;
    std::uint32_t codecFourCC = 0;
    // 1 the Classic writer takes the take, 2 the live MXF writer, 0 the asset writer.
    std::uint8_t nativeLiveKind = 0;
    QMCoreRecordingFailureFacts failureFacts{};
    QMRecordingFailureObserver failureObserver;
    std::uint64_t consecutiveFailures = 0;
    std::int32_t failureStatus = 0;
    bool failureHasStatus = false;
    std::uint32_t failureStage = 0;
    QMWriterErrorRef failureError;
    QMAJAVideoWriteDisposition appendFailureDisposition = QMAJAVideoWriteDisposition::appendAfterProcessing;

    // Asset writer and inputs.
    std::shared_ptr<QMAssetWriter> assetWriter;
    bool isQuickTimeMovie = false;
    std::shared_ptr<QMAssetWriterInput> videoInput;
    std::shared_ptr<QMAssetWriterInput> timecodeInput;
    bool timecodeTrackAssociated = false;
    // Completion writes the start timecode sample.
    bool startTimecodeSampleWanted = false;
    QMWriterStartTimecodeLabel startTimecodeLabel;
    bool timecodeFailed = false;
    // Bits of QMWriterTakeWarningReason.
    std::uint32_t takeWarnings = 0;
    std::uint64_t timecodeSamplesAppended = 0;

    // The colour warning: observed and expected colour spaces (-1 none) and the observed signal's
    // source transfer and colorimetry (low bytes), source and effective provenance, frame-exact
    // flag, and whether the take's initial receipt was an assumed one.
    std::int32_t observedColorSpace = -1;
    std::int32_t expectedColorSpace = -1;
    std::array<std::uint8_t, 6> observedSignal{};
    bool colorTagged = false;
    QMEngineColorSpace outputColorSpace = QMEngineColorSpace::followInput;
    // Set before the take opens; opening consumes it.
    QMCoreSignalReceipt initialInputSignalReceipt{};
    bool hasInitialInputSignalReceipt = false;
    QMGrowingTimecodeInputPolicy growingTimecodePolicy;
    std::int32_t videoMediaTimeScale = 0;
    std::int32_t movieTimeScale = 0;
    QMMediaTime audioAnchorSource = QMMediaTime::invalidTime();
    QMMediaTime audioAnchorWritten = QMMediaTime::invalidTime();

    // Counters.
    std::uint64_t videoFramesAppended = 0;
    std::uint64_t videoFramesDropped = 0;
    std::uint64_t audioFramesWritten = 0;
    std::uint64_t videoFramesLate = 0;
    std::uint64_t lastVideoAppendUptimeNanos = 0;
    bool videoStallLogged = false;
    // The device's record of why the video axis is suspended; a fresh, empty one until it sets its own.
    std::shared_ptr<const QMWriterVideoLed::VideoAxisSuspension> videoAxisSuspension =
        std::make_shared<QMWriterVideoLed::VideoAxisSuspension>();
    // The take's terminal failure latch.
    bool writerFailed = false;
    bool audioAppendRefused = false;

    // Native admission, written by the AJA device before the take opens.
    bool nativeLiveSource = false;
    std::array<std::uint8_t, 2> nativeAdmissionHints{};
    QMCoreSignalReceipt nativeSignalReceipt{};
    bool nativeSignalReceiptValid = false;
    bool native5994AudioCadence = false;
    std::uint32_t audioChannelsExpected = 0;

    // Video path routes.
    std::uint32_t v210ValidatedPaths = 0;
    std::uint32_t v210FailedPaths = 0;
    std::int32_t v210Path = 0;
    std::int32_t v210TransferCount = 0;
    bool v210MeasuredDirect = false;
    bool proResPassthrough = false;
    QMMediaTime passthroughFrameDuration = QMMediaTime::invalidTime();
    QMMediaTime passthroughLastEnd = QMMediaTime::invalidTime();
    std::vector<QMMovieWriterAudioTrack> audioTracks;

    // File lifecycle.
    QMDeferredFinishHandler deferredFinishHandler;
    QMWriterFileLifecyclePolicy lifecyclePolicy;
    std::uint64_t publicGrowingFileIdentity = 0;
    bool cleanupDeferred = false;
    // The metadata without its start timecode entry, and as it was given.
    QMClipMetadataDictionary clipMetadata;
    QMClipMetadataDictionary clipMetadataAsGiven;
    bool sessionStarted = false;
    QMMediaTime sessionStartTime = QMMediaTime::zero();
    // The path given to the take; also the key of its finalised statistics.
    std::string filePath;
    // The take is written in place at its public path.
    bool publicGrowingFile = false;
    std::int32_t audioSampleRate = 48000;
    std::int32_t videoOffsetFrames = 0;
    double frameRate = 24.0;

    // Full gate: the crop fractions (left, right, top, bottom).
    std::array<double, 4> fullGateTuning{0.03, 0.03, 0.08, 0.08};
    bool fullGateWarned = false;
    std::int32_t fullGateLeftCrop = 0;

    // Rasters: every frame is cropped to the source size and recorded at the encode size.
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::int32_t encodeWidth = 0;
    std::int32_t encodeHeight = 0;
    bool recordResizeActive = false;
    bool recordResizeWide = false;
    std::uint32_t resizeFailures = 0;
    // The record resize route in use (the resize transfer's selected path).
    std::int32_t recordResizeSelectedPath = 0;
    bool v210ConvertActive = false;
    bool v210RetryArmed = false;
    std::uint32_t v210ConvertFailures = 0;

    // Pixel effects.
    bool burnInTimecode = false;
    bool burnInSourceName = false;
    std::string burnInSourceNameText;
    QMWriterPreviewEffects preview;
};

// FNV-1a 64 of the path's bytes; 0 for an empty path.
std::uint64_t QMMovieWriterPathHash(std::string_view path);
// The codec's four characters, first in the high byte; 0 unless the codec is exactly four bytes.
std::uint32_t QMMovieWriterCodecFourCC(std::string_view codec);
