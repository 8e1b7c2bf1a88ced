// A take's settings and statistics: construction and release, the settings a device changes around
// a take, the integrity marks, the statistics getters, the video stall rule and the live rename.

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMColorProcessing/V210/QMV210MetalWidening.h>
#include <QMMovieWriter/Color/QMWriterColorTags.h>
#include <QMMovieWriter/Effects/QMObjectMatteRecordingBuffers.h>
#include <QMMovieWriter/Resize/QMWriterRecordResizeTransfer.h>
#include <QMMovieWriter/Writer/QMClipMetadataStartTimecode.h>
#include <QMMovieWriter/Writer/QMEncodeGeometry.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <RulesCore/qm_core_audio_roles.h>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A take without audio that appends no video this long (uptime) while its axis runs has stalled.
constexpr std::uint64_t kVideoOnlyStallNanoseconds = 5'000'000'000ULL;
constexpr std::uint32_t kAssumedProvenance = 13;
constexpr std::uint32_t kOperatorInterpretationProvenance = 10;

void writerLog(const std::string& line) {
    std::fprintf(stderr, "[QMMovieWriter] %s\n", line.c_str());
}

QMClipMetadataDictionary metadataWithoutStartTimecode(const QMClipMetadataDictionary* metadata) {
    return QMClipMetadata::dictionaryByOverridingExactStartTimecode(metadata, {})
        .value_or(QMClipMetadataDictionary{});
}

// Evidence strong enough to warn about: a valid description bound to this frame, with declared
// colour authority, not judged invalid, not the operator's own interpretation or an assumption,
// and measured at the source.
bool receiptConfirmsInputColor(const QMCoreSignalReceipt& receipt) {
    if (receipt.valid == 0 || receipt.frameExact == 0 ||
        !qm_core_signal_has_declared_color_authority(&receipt) || receipt.observedInvalid != 0) {
        return false;
    }
    if (receipt.effectiveProvenance == kOperatorInterpretationProvenance ||
        receipt.effectiveProvenance == kAssumedProvenance) {
        return false;
    }
    switch (receipt.sourceProvenance) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 12:
        return true;
    default:
        return false;
    }
}

} // namespace

QMMovieWriter::QMMovieWriter(std::function<std::uint64_t()> uptimeNanoseconds)
    : uptimeNanoseconds_(std::move(uptimeNanoseconds)),
      recordResizeTransfer_(std::make_unique<QMWriterRecordResizeTransfer>()) {}

QMMovieWriter::~QMMovieWriter() {
    releaseWriterResources();
}

void QMMovieWriter::releaseWriterResources() {
    std::lock_guard lock(mutex_);
    state_.proResPassthrough = false;
    state_.isQuickTimeMovie = false;
    state_.passthroughFrameDuration = QMMediaTime::invalidTime();
    state_.passthroughLastEnd = QMMediaTime::invalidTime();
    objectMatteProcessor_.reset();
    objectMatteBuffers_.reset();
    compositePlate_.reset();
    state_.audioTracks.clear();
    state_.videoInput.reset();
    state_.timecodeInput.reset();
    state_.timecodeTrackAssociated = false;
    state_.assetWriter.reset();
    releaseResizeResourcesLocked();
    state_.recordResizeSelectedPath = 0;
    state_.recordResizeActive = false;
    state_.recordResizeWide = false;
    state_.resizeFailures = 0;
    state_.v210ConvertActive = false;
    state_.v210RetryArmed = false;
    state_.v210ConvertFailures = 0;
    state_.sessionStarted = false;
    state_.sessionStartTime = QMMediaTime::zero();
    writing_.store(false, std::memory_order_release);
}

void QMMovieWriter::failPendingRoutedAudioLocked() {
    state_.pendingRoutedAudioBytes = 0;
    state_.routedAudioFailed = true;
    state_.writerFailed = true;
}

bool QMMovieWriter::nativeLiveDelegateActive() const {
    return classicActive_.load(std::memory_order_acquire) || liveMXFActive_.load(std::memory_order_acquire);
}

void QMMovieWriter::setAudioDelayFrames(std::int32_t frames, double frameRate) {
    std::lock_guard lock(mutex_);
    if (state_.pendingRoutedAudioBytes > 0) {
        failPendingRoutedAudioLocked();
        return;
    }
    state_.videoOffsetFrames = qm_core_clamped_audio_delay_frames(frames);
    if (frameRate > 0.001) {
        state_.frameRate = frameRate;
    }
}

void QMMovieWriter::setVideoAxisSuspension(
    std::shared_ptr<const QMWriterVideoLed::VideoAxisSuspension> suspension) {
    if (!suspension) {
        return;
    }
    std::lock_guard lock(mutex_);
    state_.videoAxisSuspension = std::move(suspension);
}

void QMMovieWriter::setClipMetadata(const QMClipMetadataDictionary& metadata) {
    std::lock_guard lock(mutex_);
    if (nativeLiveDelegateActive()) {
        writerLog("native live metadata is frozen at open; mid-take update rejected");
        return;
    }
    state_.clipMetadataAsGiven = metadata;
    if (!state_.assetWriter || state_.assetWriter->status() != QMAssetWriterStatus::unknown) {
        return;
    }
    state_.clipMetadata = metadataWithoutStartTimecode(&metadata);
    QMQuickTimeClipMetadataItems items = QMBuildQuickTimeClipMetadataItems(
        state_.clipMetadata, std::chrono::system_clock::now(), QMApplicationVersion::current());
    state_.assetWriter->setMetadata(std::move(items.movie));
    if (state_.videoInput) {
        state_.videoInput->setMetadata(std::move(items.videoTrack));
    }
}

void QMMovieWriter::setInitialInputSignalReceipt(const QMCoreSignalReceipt& receipt) {
    std::lock_guard lock(mutex_);
    if (writing_.load(std::memory_order_acquire)) {
        return;
    }
    state_.initialInputSignalReceipt = receipt;
    state_.hasInitialInputSignalReceipt = true;
}

void QMMovieWriter::noteInputSignalForColorWarning(const QMCoreSignalReceipt& receipt) {
    std::lock_guard lock(mutex_);
    constexpr auto kWarning = static_cast<std::uint32_t>(QMWriterTakeWarningReason::inputColorMismatch);
    if (!writing_.load(std::memory_order_acquire) || !state_.colorTagged || nativeLiveDelegateActive() ||
        (state_.takeWarnings & kWarning) != 0) {
        return;
    }
    if (!receiptConfirmsInputColor(receipt)) {
        return;
    }
    const QMCoreSignalDescription description{receipt.effectiveTransfer, receipt.effectiveColorimetry,
                                              receipt.effectiveRange};
    const std::optional<QMEngineColorSpace> observed = QMWriterMapSignalDescriptionToColorSpace(description);
    if (!observed || *observed == state_.outputColorSpace) {
        return;
    }
    state_.takeWarnings |= kWarning;
    state_.observedColorSpace = static_cast<std::int32_t>(*observed);
    state_.expectedColorSpace = static_cast<std::int32_t>(state_.outputColorSpace);
    state_.observedSignal = {
        static_cast<std::uint8_t>(receipt.sourceTransfer & 0xFFU),
        static_cast<std::uint8_t>(receipt.sourceColorimetry & 0xFFU),
        static_cast<std::uint8_t>(receipt.sourceProvenance),
        static_cast<std::uint8_t>(receipt.effectiveProvenance),
        static_cast<std::uint8_t>(receipt.frameExact != 0 ? 1 : 0),
        static_cast<std::uint8_t>(
            state_.initialInputSignalReceipt.effectiveProvenance == kAssumedProvenance ? 1 : 0)};
}

void QMMovieWriter::deriveEncodeGeometry(std::int64_t width, std::int64_t height, std::uint32_t pixelFormat,
                                         std::int32_t targetHeight) {
    std::lock_guard lock(mutex_);
    state_.fullGateWarned = false;
    const bool fullGateRequested = fullGateEnabled_.load(std::memory_order_acquire);
    const QMEncodeGeometry geometry = QMDeriveEncodeGeometry(
        {width, height, pixelFormat, targetHeight, fullGateRequested, state_.fullGateTuning});
    if (fullGateRequested && !geometry.fullGateEnabled) {
        writerLog("full gate crop too aggressive — disabling for this clip");
        fullGateEnabled_.store(false, std::memory_order_release);
    }
    state_.sourceWidth = geometry.sourceWidth;
    state_.sourceHeight = geometry.sourceHeight;
    state_.fullGateLeftCrop = geometry.fullGateLeftCrop;
    state_.encodeWidth = geometry.encodeWidth;
    state_.encodeHeight = geometry.encodeHeight;
    state_.recordResizeActive = geometry.recordResizeActive;
    state_.recordResizeWide = geometry.recordResizeWide;
    state_.resizeFailures = 0;
}

void QMMovieWriter::resetNativeLiveGeneration(std::string path, const QMClipMetadataDictionary* metadata,
                                              const std::vector<QMAudioTrackSpec>& audioTrackSpecs) {
    std::lock_guard lock(mutex_);
    state_.filePath = std::move(path);
    state_.publicGrowingFile = true;
    state_.clipMetadata = metadataWithoutStartTimecode(metadata);
    state_.clipMetadataAsGiven = metadata != nullptr ? *metadata : QMClipMetadataDictionary{};
    state_.writerFailed = false;
    state_.audioAppendRefused = false;
    state_.videoFramesAppended = 0;
    state_.timecodeFailed = false;
    state_.videoFramesDropped = 0;
    state_.audioFramesWritten = 0;
    d1AudioRefusalRetained_.store(false, std::memory_order_release);
    state_.d1Drain = QMD1PCMFill::Drain{};
    state_.liveMXFGapPermit = QMD1PCMFill::Permit{};
    state_.d1AudioExpected = !audioTrackSpecs.empty();
    state_.videoFramesLate = 0;
    recordedSeconds_.store(0, std::memory_order_release);
    state_.lastVideoAppendUptimeNanos = 0;
    initCleanupDeferred_.store(false, std::memory_order_release);
    state_.audioChannelsExpected =
        audioTrackSpecs.empty() ? 0
                                : static_cast<std::uint32_t>(std::max(audioTrackSpecs.front().channels, 0));
}

void QMMovieWriter::markLiveMXFIntegrityFailure() {
    std::lock_guard lock(mutex_);
    if (!liveMXFActive_.load(std::memory_order_acquire)) {
        return;
    }
    state_.d1Drain = QMD1PCMFill::Drain{};
    state_.liveMXFGapPermit = QMD1PCMFill::Permit{};
    state_.writerFailed = true;
}

void QMMovieWriter::markClassicIntegrityFailure() {
    std::lock_guard lock(mutex_);
    if (classicActive_.load(std::memory_order_acquire)) {
        state_.writerFailed = true;
    }
}

void QMMovieWriter::markRecordingIntegrityFailure() {
    std::lock_guard lock(mutex_);
    state_.writerFailed = true;
}

bool QMMovieWriter::liveMXFExpectsAudio() const {
    std::lock_guard lock(mutex_);
    return liveMXFActive_.load(std::memory_order_acquire) && state_.audioChannelsExpected != 0;
}

bool QMMovieWriter::classicExpectsAudio() const {
    std::lock_guard lock(mutex_);
    return classicActive_.load(std::memory_order_acquire) && state_.audioChannelsExpected != 0;
}

std::uint64_t QMMovieWriter::videoFramesAppended() const {
    std::lock_guard lock(mutex_);
    return state_.videoFramesAppended;
}

std::uint64_t QMMovieWriter::videoFramesDropped() const {
    std::lock_guard lock(mutex_);
    return state_.videoFramesDropped;
}

std::uint64_t QMMovieWriter::audioSamplesWritten() const {
    std::lock_guard lock(mutex_);
    return state_.audioFramesWritten;
}

std::uint64_t QMMovieWriter::lateFrames() const {
    std::lock_guard lock(mutex_);
    return state_.videoFramesLate;
}

double QMMovieWriter::lastVideoDurationSeconds() const {
    std::lock_guard lock(mutex_);
    return recordedSeconds_.load(std::memory_order_acquire);
}

std::optional<QMAJAFinalizedStatistics> QMMovieWriter::finalizedStatisticsForPath(std::string_view path) {
    return QMFinalizedStatisticsTable::take(path);
}

std::string QMMovieWriter::filePath() const {
    std::lock_guard lock(mutex_);
    return state_.filePath;
}

bool QMMovieWriter::videoOnlyTakeStallIsTerminal() {
    std::lock_guard lock(mutex_);
    if (!writing_.load(std::memory_order_acquire)) {
        return false;
    }
    const bool delegateTake = nativeLiveDelegateActive();
    if (delegateTake) {
        if (state_.audioChannelsExpected != 0) {
            return false;
        }
    } else {
        if (!state_.audioTracks.empty() || !state_.assetWriter) {
            return false;
        }
        const QMAssetWriterStatus status = state_.assetWriter->status();
        if (status == QMAssetWriterStatus::failed || status == QMAssetWriterStatus::cancelled) {
            return false;
        }
    }
    if (state_.videoFramesAppended == 0 || state_.lastVideoAppendUptimeNanos == 0) {
        return false;
    }
    const QMWriterVideoLed::VideoAxisSuspension::Snapshot axis = state_.videoAxisSuspension->snapshot();
    if (axis.suspendedReasons != 0) {
        return false;
    }
    const std::uint64_t since = std::max(state_.lastVideoAppendUptimeNanos, axis.lastChange);
    const std::uint64_t now = uptimeNanoseconds_();
    if (now <= since || now - since <= kVideoOnlyStallNanoseconds) {
        return false;
    }
    if (!delegateTake && !state_.videoStallLogged) {
        state_.videoStallLogged = true;
        char line[512];
        std::snprintf(
            line, sizeof line,
            "video-only take: append stall >%llus with video drops continuing — 승격: 종결(code 6) 레일. "
            "appended=%llu 파일=%s",
            static_cast<unsigned long long>(kVideoOnlyStallNanoseconds / 1'000'000'000ULL),
            static_cast<unsigned long long>(state_.videoFramesAppended), state_.filePath.c_str());
        writerLog(line);
    }
    return true;
}

bool QMMovieWriter::renameOutputFile(std::string newPath) {
    std::lock_guard lock(mutex_);
    if (state_.lifecyclePolicy.isPublicGrowingFile() || !state_.assetWriter ||
        !writing_.load(std::memory_order_acquire) || newPath.empty() || newPath == state_.filePath) {
        return false;
    }
    writerLog("라이브 이름변경(최종 타깃): " + state_.filePath + " → " + newPath);
    state_.filePath = std::move(newPath);
    return true;
}
