// The DeckLink input callback of a capture device: every frame and audio packet of the card, read
// once on the runtime's capture thread and handed on in a fixed order — audio to the monitor mix, the
// audio bus and program output; the frame's colour receipt, timecode, record flag and ancillary data;
// preview; program output; and last the pre-record ring or the writer queue. Nothing here waits for
// a writer, the disk or the main thread; every publication is checked against the lifecycle snapshot
// the callback took at entry.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMCaptureDeviceRecordingMedia.h"
#include "Device/QMDeckLinkConsole.h"
#include "Diagnostics/QMDeckLinkFailureReports.h"
#include "Input/QMAncPacket.h"
#include "Input/QMAudioChannelPolarity.h"
#include "Input/QMDeckLinkFramePixelBuffer.h"
#include "Input/QMDeckLinkPictureStructure.h"
#include "Input/QMFrameAncillaryVPIDObservation.h"
#include "Input/QMRecordFlagObservationReader.h"
#include "Input/QMTimecodeReader.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMDispatch/QMUptimeClock.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <RulesCore/qm_core_timecode.h>
#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>

namespace {

// Process-wide log budgets: the first three audio packet messages, frame messages and untimed
// packets.
std::atomic<std::uint32_t> gAudioPacketMessages{0};
std::atomic<std::uint32_t> gFrameArrivedMessages{0};
std::atomic<std::uint32_t> gUntimedPacketMessages{0};
constexpr std::uint32_t kLogBudget = 3;

bool takeLogBudget(std::atomic<std::uint32_t>& counter) {
    return counter.fetch_add(1, std::memory_order_relaxed) < kLogBudget;
}

constexpr std::int64_t kCardAudioTimeScale = 48'000;
constexpr std::int64_t kMaximumPacketFrames = 192'000;
constexpr std::int32_t kAudioAdmissibleChannels = 16;

// channels × bits ÷ 8 × frames for 16- or 32-bit samples; 0 for anything else or on overflow.
std::size_t audioPacketByteCount(std::int32_t channels, std::int32_t bits, std::int64_t frames) {
    if (channels < 1 || (bits != 16 && bits != 32) || frames < 1 || frames > kMaximumPacketFrames) {
        return 0;
    }
    const auto bytesPerFrame = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bits / 8);
    if (bytesPerFrame > std::numeric_limits<std::size_t>::max() / static_cast<std::uint64_t>(frames)) {
        return 0;
    }
    return static_cast<std::size_t>(bytesPerFrame * static_cast<std::uint64_t>(frames));
}

} // namespace

namespace {

// The frame structure check of a frame with input: whether its field structure is the one the
// format change published. Only 1920×1080 and 2048-wide rasters can be captured as PsF.
bool capturedFrameStructureMatchesPublishedDominance(
    long width, long height, BMDFieldDominance dominance, BMDFrameFlags flags,
    const QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt& capabilities) {
    if (!(width == 1920 && height == 1080) && width != 2048) {
        return true;
    }
    const bool psf = (flags & bmdFrameCapturedAsPsF) != 0;
    if (dominance == bmdLowerFieldFirst || dominance == bmdUpperFieldFirst) {
        return !psf;
    }
    switch (capabilities.psfDetection) {
    case 0:
        return (dominance == bmdProgressiveFrame && !psf) ||
               (dominance == bmdProgressiveSegmentedFrame && psf);
    case 1:
        if (capabilities.psfReadBack == 0) {
            return dominance == bmdProgressiveFrame && !psf;
        }
        if (capabilities.psfReadBack == 1) {
            return dominance == bmdProgressiveSegmentedFrame && psf;
        }
        return false;
    default:
        return false;
    }
}

std::uint8_t capabilityCode(QMDeckLinkCapabilityState state) {
    return static_cast<std::uint8_t>(state);
}

QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt
capabilitiesOf(const QMDeckLinkProfileSnapshot& profile) {
    QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt receipt;
    if (!profile.published()) {
        return receipt; // all 3
    }
    receipt.colorspaceMetadata = capabilityCode(profile.colorspaceMetadata);
    receipt.hdrMetadata = capabilityCode(profile.hdrMetadata);
    receipt.psfDetection = capabilityCode(profile.psfDetection);
    receipt.psfReadBack = profile.capture1080pAsPsF <= 1 ? profile.capture1080pAsPsF : 3;
    return receipt;
}

// The frame's timecode with half-rate RP188 counted at the full rate and checked against the exact
// input rate; invalid when the rate is known but not exact or the label cannot occur at it.
QMTimecode readFrameTimecode(IDeckLinkVideoInputFrame* frame, const QMCaptureInputTiming& timing) {
    QMTimecode timecode = QMTimecodeReader::readTimecode(frame, QMTimecode::formatRP188Any);
    if (!timing.valid) {
        return timecode;
    }
    const double rate = static_cast<double>(timing.timeScale) / static_cast<double>(timing.frameDuration);
    if (timecode.valid != 0 && rate > 30 && rate <= 60 &&
        timecode.sourceFormat != QMTimecode::formatRP188HighFrameRate &&
        (timecode.sourceFormat != QMTimecode::formatRP188Any || timecode.anySlotResolution == 3)) {
        timecode.frames = static_cast<std::uint8_t>(std::min(2 * timecode.frames + timecode.fieldMark, 255));
        timecode.fullRateFrames = 1;
    }
    const std::int64_t divisor = std::gcd(timing.timeScale, timing.frameDuration);
    const std::int64_t numerator = timing.timeScale / divisor;
    const std::int64_t denominator = timing.frameDuration / divisor;
    if (numerator > std::numeric_limits<std::uint32_t>::max() ||
        denominator > std::numeric_limits<std::uint32_t>::max()) {
        return QMTimecode::empty();
    }
    timecode.rateNumerator = static_cast<std::uint32_t>(numerator);
    timecode.rateDenominator = static_cast<std::uint32_t>(denominator);
    if (timecode.valid != 0 &&
        qm_core_timecode_source_label_is_exact(
            QM_CORE_TIMECODE_COMPONENTS(timecode.hours, timecode.minutes, timecode.seconds, timecode.frames),
            numerator, denominator, timecode.dropFrame != 0) == 0) {
        QMTimecode invalid = QMTimecode::empty();
        invalid.rateNumerator = timecode.rateNumerator;
        invalid.rateDenominator = timecode.rateDenominator;
        return invalid;
    }
    return timecode;
}

} // namespace

// What one callback carries from step to step.
struct QMCaptureDevice::FrameArrival {
    FrameArrival(QMCaptureDevice& owner, QMCaptureDeviceInputSide& input,
                 IDeckLinkVideoInputFrame* videoFrame, IDeckLinkAudioInputPacket* audioPacket)
        : device(owner), side(input), frame(videoFrame), packet(audioPacket) {}

    QMCaptureDevice& device;
    QMCaptureDeviceInputSide& side;
    IDeckLinkVideoInputFrame* frame;
    IDeckLinkAudioInputPacket* packet;

    std::uint64_t generation = 0;
    std::uint64_t sequence = 0;
    std::int64_t deviceID = 0;
    QMRecordFlagDetector::FrameConfiguration configuration;
    QMDeckLinkRecordTriggerEventReceipt triggerReceipt;
    QMDeckLinkVideoDeliveryReceipt captured;
    QMCaptureInputTiming timing;
    QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt capabilities;
    std::shared_ptr<QMCaptureAudioBus> audioBus;
    bool programOutActive = false;
    std::int64_t activeInputConnection = 0;
    // The card audio's copy for program output (step 22 also hands it with the frame).
    std::optional<QMProgramOutAudioPacket> programOutAudio;

    // Audio of this callback.
    bool audioForRecording = false;
    std::int64_t audioPacketTime = 0;
    std::int64_t audioFrames = 0;

    bool current() const { return side.lifecycleSnapshotIsCurrent(generation); }

    QMDeckLinkVideoDeliveryReceipt makeReceipt() const { return device.makeVideoDeliveryReceipt(); }

    // The take the callback saw at entry is still the one running.
    bool receiptMatches() const { return makeReceipt().exactlyMatches(captured); }

    void snapshot() {
        {
            std::lock_guard boundary(side.recordingBoundaryMutex);
            std::lock_guard writer(device.writerMutex_);
            generation = device.lifecycleGeneration_.load(std::memory_order_acquire);
            triggerReceipt.originWord = side.recordTriggerOriginWord.load(std::memory_order_acquire);
            triggerReceipt.generation = generation;
            configuration = side.frameConfiguration();
            deviceID = device.deviceID_.load(std::memory_order_acquire);
            timing = side.inputTiming;
        }
        sequence = side.callbackSequence.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (sequence == 0) {
            sequence = side.callbackSequence.fetch_add(1, std::memory_order_acq_rel) + 1;
        }
        captured = makeReceipt();
        const auto profile = device.profileStore_.snapshotWithMutationToken().snapshot;
        capabilities = capabilitiesOf(profile);
        activeInputConnection = std::max<std::int64_t>(0, profile.activeInputConnection);
        programOutActive = device.programOutActive_.load(std::memory_order_acquire) != 0;
        std::lock_guard consumers(side.consumersMutex);
        audioBus = side.audioBus;
    }

    void readAudio() {
        if (packet == nullptr || !side.audioInputEnabled.load(std::memory_order_acquire)) {
            return;
        }
        void* bytes = nullptr;
        const HRESULT bytesResult = packet->GetBytes(&bytes);
        const std::int64_t frames = packet->GetSampleFrameCount();
        BMDTimeValue packetTime = 0;
        const HRESULT timeResult = packet->GetPacketTime(&packetTime, kCardAudioTimeScale);
        const std::int32_t channels = side.audioChannels.load(std::memory_order_acquire);
        const std::int32_t bits = side.audioBitsPerSample.load(std::memory_order_acquire);
        if (takeLogBudget(gAudioPacketMessages)) {
            qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                          "[QMDeckLink] audioPacket bytesHR=0x%x timeHR=0x%x ptr=%p frames=%ld ch=%d bits=%d "
                          "video=%d",
                          static_cast<unsigned>(bytesResult), static_cast<unsigned>(timeResult), bytes,
                          static_cast<long>(frames), channels, bits, frame != nullptr ? 1 : 0);
        }
        const std::size_t byteCount = audioPacketByteCount(channels, bits, frames);
        const bool usable = bytesResult == S_OK && bytes != nullptr && byteCount != 0;
        const bool timed = usable && timeResult == S_OK && packetTime >= 0;
        if (frame == nullptr && usable) {
            side.counters.audioOnly.fetch_add(1, std::memory_order_relaxed);
        }
        if (!usable) {
            side.counters.audioPacketsUnusable.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        if (frame != nullptr && timing.valid) {
            side.counters.pairedAudioPackets.fetch_add(1, std::memory_order_relaxed);
            side.counters.pairedAudioFrames.fetch_add(static_cast<std::uint64_t>(frames),
                                                      std::memory_order_relaxed);
        }
        if (side.invertChannel2.load(std::memory_order_acquire) && channels > 1) {
            QMInvertAudioChannel(bytes, frames, channels, bits);
        }
        std::shared_ptr<const std::vector<std::byte>> programOutCopy;
        if (programOutActive) {
            const auto* first = static_cast<const std::byte*>(bytes);
            programOutCopy = std::make_shared<const std::vector<std::byte>>(first, first + byteCount);
        }
        if (audioBus) {
            audioBus->feedSamples(deviceID, bytes, byteCount, channels, bits, 48000.0);
        }
        const std::uint64_t busToken = side.audioBusPublicationToken.load(std::memory_order_acquire);
        if (timed && audioBus && busToken != 0 &&
            device.acceptInputCallbacks_.load(std::memory_order_acquire) && current()) {
            audioBus->publish({deviceID, side.audioRouteToken.load(std::memory_order_acquire), busToken,
                               bytes, byteCount, frames, 48000.0, channels, bits, packetTime,
                               QMUptimeNanoseconds()});
        } else if (!timed) {
            side.counters.audioPacketsUntimed.fetch_add(1, std::memory_order_relaxed);
            if (takeLogBudget(gUntimedPacketMessages)) {
                QMDeckLinkFailureReports::write(
                    QMDeckLinkFailureReports::rejectingAudioPacketWithInvalidSDKTime(deviceID, timeResult));
            }
        }
        if (!timed) {
            return;
        }
        audioForRecording = true;
        audioPacketTime = packetTime;
        audioFrames = frames;
        if (programOutCopy && frames >= 1) {
            QMProgramOutAudioPacket copy;
            copy.bytes = std::move(programOutCopy);
            copy.frames = static_cast<std::uint32_t>(frames);
            copy.channels = static_cast<std::uint16_t>(channels);
            copy.bitsPerSample = static_cast<std::uint16_t>(bits);
            copy.packetTime48k = packetTime;
            copy.lifecycleGeneration = generation;
            copy.callbackSequence = sequence;
            programOutAudio = copy;
            device.enqueueProgramOutAudioPacket(std::move(copy));
        }
    }

    RecordingMedia recordingAudio() const {
        RecordingMedia media;
        if (audioForRecording) {
            media.audioPacket = com_ptr<IDeckLinkAudioInputPacket>::retain(packet);
            media.audioPacketTime = audioPacketTime;
            media.audioFrames = audioFrames;
            media.audioChannels = side.audioChannels.load(std::memory_order_acquire);
            media.audioBitsPerSample = side.audioBitsPerSample.load(std::memory_order_acquire);
        }
        media.pauseState = captured.pauseState;
        media.lifecycleGeneration = generation;
        media.timeScale = timing.timeScale;
        return media;
    }

    void commitRecordFlag(const QMRecordFlagDetector::FrameObservation& observation) {
        side.recordTrigger.commitRecordFlagObservation(observation, triggerReceipt);
    }

    void setLastSignalStatus(QMDeviceStatus status) {
        side.lastSignalStatus.store(static_cast<std::int32_t>(status), std::memory_order_release);
    }

    void sendSignalEdge(QMDeviceStatus status) {
        if (side.lastSignalStatus.load(std::memory_order_acquire) != static_cast<std::int32_t>(status)) {
            device.notifyStatus(status);
        }
    }

    // From the second valid frame without audio while recording, one error line per take.
    void noteAudioPairingGapIfNeeded() {
        if (device.ioState_.load(std::memory_order_acquire) != QMDeviceIOState::recording ||
            side.counters.videoWithoutAudio.load(std::memory_order_acquire) <= 1) {
            return;
        }
        bool logged = false;
        if (side.audioPairingGapLogged.compare_exchange_strong(logged, true, std::memory_order_acq_rel)) {
            QMDeckLinkFailureReports::write(QMDeckLinkFailureReports::audioPairingGap(
                deviceID, static_cast<std::int64_t>(side.counters.videoWithoutAudio.load()),
                static_cast<std::int64_t>(side.counters.audioOnly.load())));
        }
    }

    // Notes the callback with the delivery watchdog; true when a run of callbacks without pictures has
    // lasted too long and this callback asked for the take to end.
    bool noteDelivery(bool noInput) {
        std::unique_lock boundary(side.recordingBoundaryMutex);
        const QMDeckLinkVideoDeliveryReceipt now = makeReceipt();
        const bool activeTake = current() && captured.exactlyMatches(now) && now.isActiveUnpausedTake();
        const auto& suspension = side.timeline.videoAxisSuspension();
        if (activeTake && frame == nullptr) {
            suspension->setSuspended(kVideoAxisNilDelivery, true);
        } else if (activeTake && !noInput) {
            suspension->setSuspended(kVideoAxisNilDelivery, false);
        }
        const bool reset = (suspension->snapshot().suspendedReasons & kVideoAxisUpstreamDrop) != 0;
        const auto answer = side.deliveryWatchdog.note(frame != nullptr, captured, now, activeTake, reset,
                                                       side.uptimeNanoseconds(), kNilRunLimitNanoseconds);
        if ((activeTake && reset) ||
            (frame != nullptr && answer != QMDeckLinkVideoDeliveryWatchdog::Answer::notApplicable)) {
            side.nilOnlyTerminationLogged.store(false, std::memory_order_release);
        }
        if (frame != nullptr || answer != QMDeckLinkVideoDeliveryWatchdog::Answer::terminate) {
            return false;
        }
        terminateNilOnlyTake();
        return true;
    }

    // Called with recordingBoundaryMutex held. Only the callback that moves the device from recording
    // to stopping acts; the report goes through the writer queue so it follows the take's media.
    void terminateNilOnlyTake() {
        if (!current() || !receiptMatches() || !captured.isActiveUnpausedTake()) {
            return;
        }
        QMRecordingIntegrity::StopSchedulingState& stop = *side.stopSchedulingState;
        std::unique_lock stopLock(stop.lock, std::try_to_lock);
        if (!stopLock.owns_lock()) {
            return; // a stop is being scheduled; the next callback looks again
        }
        const auto role = QMRecordingIntegrity::stopRequestRole(
            device.ioState_, captured.stopEntry, stop.entryGeneration.load(std::memory_order_acquire),
            stop.stoppedGeneration, stop.reservedStopGeneration.load(std::memory_order_acquire));
        if (role != QMRecordingIntegrity::StopRequestRole::owner) {
            return;
        }
        const auto queue = device.writerQueue();
        if (!queue) {
            return;
        }
        device.reserveOwnedStopLocked(stop, captured.stopEntry, true);
        // Queued under the state's lock, as every owned stop is: later requests wait behind it.
        queue->async([held = com_ptr<QMCaptureDevice>::retain(&device), take = captured.stopEntry] {
            held->runOwnedStop(true, take);
            held->notifyError(QMDeviceError::videoDeliveryStopped);
        });
        stopLock.unlock();
        if (!side.nilOnlyTerminationLogged.exchange(true, std::memory_order_acq_rel)) {
            QMDeckLinkFailureReports::write(QMDeckLinkFailureReports::nilOnlyVideoCallbackDelivery(
                kNilRunLimitNanoseconds / 1'000'000'000, deviceID));
        }
    }

    // A callback with audio and no picture: its audio goes where the frame's would have gone.
    void audioOnly() {
        std::unique_lock boundary(side.recordingBoundaryMutex);
        if (!current() || !receiptMatches()) {
            return;
        }
        const QMDeviceIOState state = device.ioState_.load(std::memory_order_acquire);
        if (state == QMDeviceIOState::recording) {
            RecordingMedia media = recordingAudio();
            if (media.audioPacket) {
                reportAfterUnlock(device.enqueueRecordingMedia(std::move(media)), boundary);
            }
        } else if (state == QMDeviceIOState::running && side.preRecord.preRecordSeconds() > 0 &&
                   audioForRecording && timing.valid) {
            const auto rescaled = QMDeckLinkRecordingTimeline::rescaleNonNegative(
                audioPacketTime, kCardAudioTimeScale, timing.timeScale);
            if (rescaled) {
                QMPreRecordFrame entry;
                entry.audioPacket = com_ptr<IDeckLinkAudioInputPacket>::retain(packet);
                entry.frameTime = *rescaled;
                entry.timeScale = timing.timeScale;
                entry.audioPacketTime = audioPacketTime;
                entry.audioPresent = true;
                entry.lifecycleGeneration = generation;
                pushPreRecord(std::move(entry));
            }
        }
    }

    void pushPreRecord(QMPreRecordFrame entry) {
        side.preRecord.pushPreRecord(std::move(entry),
                                     {side.timeline, side.noRoutedAudio, static_cast<std::uint64_t>(deviceID),
                                      side.audioChannels.load(std::memory_order_acquire),
                                      side.audioBitsPerSample.load(std::memory_order_acquire)});
    }

    // The driver delivered a frame but has no signal: the signal-lost edge, and nothing of the frame
    // reaches preview, the receipt, timecode or program output.
    void noInputFrame() {
        device.inputDiagnostics().noteVideoFrameIngress(false);
        // The take rides out a short loss; the grace's answer (whether app-owned black may be recorded)
        // has no black fill to drive yet.
        device.updateSignalLossRecordingGrace(QMDeckLinkSignalLossGraceObservation::signalLost, captured);
        device.enterProgramOutSourceAuthorityHold(false, "bmdFrameHasNoInputSource", generation);
        QMRecordFlagDetector::FrameObservation observation;
        observation.configuration = configuration;
        observation.frameSeen = 1;
        commitRecordFlag(observation);
        const std::uint64_t snapshotGeneration = generation;
        if (!side.timecode.retireCurrentTimecode(&snapshotGeneration)) {
            return;
        }
        sendSignalEdge(QMDeviceStatus::signalLost);
        std::unique_lock boundary(side.recordingBoundaryMutex);
        if (!current() || !receiptMatches()) {
            return;
        }
        setLastSignalStatus(QMDeviceStatus::signalLost);
    }

    void frameWithInput() {
        device.inputDiagnostics().noteVideoFrameIngress(true);
        device.updateSignalLossRecordingGrace(QMDeckLinkSignalLossGraceObservation::signalPresent, captured);
        const long width = frame->GetWidth();
        const long height = frame->GetHeight();
        const BMDFrameFlags flags = frame->GetFlags();
        const bool psf = (flags & bmdFrameCapturedAsPsF) != 0;
        const bool exact = capturedFrameStructureMatchesPublishedDominance(
            width, height, timing.publishedDominance, flags, capabilities);
        const std::int32_t hint =
            exact ? QMDeckLinkPictureStructureForDominance(timing.publishedDominance) : -1;
        const bool writerPixels =
            timing.writerPictureStructure == -2 || (timing.writerPictureStructure == -3 && !psf);
        const bool structureKnown = exact && hint != -1;
        if (!structureKnown && timing.publishedDominance != 0) {
            device.enterProgramOutSourceAuthorityHold(false, "frame field structure is not exact",
                                                      generation);
        } else if (timing.frameDuration >= 1 && timing.timeScale >= 1) {
            if (device.programOutSourceAuthorityHeld()) {
                QMSourceAuthorityConfiguration proposal;
                proposal.sourceAuthorityEpoch = device.programOutSourceAuthorityEpoch();
                proposal.activeVideoInputConnection = activeInputConnection;
                proposal.width = static_cast<std::int32_t>(width);
                proposal.height = static_cast<std::int32_t>(height);
                proposal.frameRate =
                    static_cast<double>(timing.timeScale) / static_cast<double>(timing.frameDuration);
                proposal.pictureStructureHint = hint;
                proposal.timeScale = static_cast<std::uint64_t>(timing.timeScale);
                proposal.frameDuration = static_cast<std::uint64_t>(timing.frameDuration);
                proposal.progressive = timing.publishedDominance == 0;
                const std::uint64_t formatWord =
                    timing.displayMode == 0 && timing.pixelFormat == 0
                        ? 1
                        : (static_cast<std::uint64_t>(timing.displayMode) << 32) | timing.pixelFormat;
                device.noteProgramOutSourceAuthorityExactFrame(proposal, generation, formatWord);
            }
        } else {
            device.enterProgramOutSourceAuthorityHold(false, "frame cadence receipt is not exact",
                                                      generation);
        }
        if (!exact && timing.publishedDominance != 0) {
            qmDeckLinkLog(
                QMDeckLinkLogLevel::error,
                "[QMDeckLink] callback/frame P-PsF transport is not exact; withholding Program Out while "
                "preserving valid recording pixels id=0x%llx %ldx%ld dominance=0x%x flags=0x%x",
                static_cast<unsigned long long>(deviceID), width, height, timing.publishedDominance, flags);
        }

        QMFrameSignalReceipt receipt =
            QMDeckLinkCaptureMetadata::readSignalReceipt(frame, timing.displayModeReceipt, capabilities);
        const QMSignalInterpretation interpretation =
            side.signalInterpretation.load(std::memory_order_acquire);

        BMDTimeValue streamTime = 0;
        BMDTimeValue streamDuration = 0;
        const bool streamTimeValid =
            timing.timeScale >= 1 &&
            frame->GetStreamTime(&streamTime, &streamDuration, timing.timeScale) == S_OK && streamTime >= 0 &&
            streamDuration >= 1;

        const BMDPixelFormat pixelFormat = frame->GetPixelFormat();
        bool matchesContract = true;
        {
            std::lock_guard writer(device.writerMutex_);
            if (device.ioState_.load(std::memory_order_acquire) == QMDeviceIOState::recording) {
                const QMCaptureVideoWriterContract& contract = side.take.contract;
                matchesContract = width == contract.width && height == contract.height &&
                                  pixelFormat == contract.pixelFormat &&
                                  side.inputTiming.writerPictureStructure == contract.pictureStructure &&
                                  contract.frameDuration >= 1 && contract.timeScale >= 1 &&
                                  streamDuration == timing.frameDuration &&
                                  streamDuration == contract.frameDuration &&
                                  timing.timeScale == contract.timeScale;
            }
        }
        const bool admissible = streamTimeValid && writerPixels && matchesContract;

        if (takeLogBudget(gFrameArrivedMessages)) {
            qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                          "[QMDeckLink] frame arrived id=0x%llx hasNoInput=%d %ldx%ld",
                          static_cast<unsigned long long>(deviceID), 0, width, height);
        }

        sendSignalEdge(QMDeviceStatus::signalPresent);

        // Timecode, published once per frame with input while the snapshot is current.
        const QMTimecode timecode = readFrameTimecode(frame, timing);
        const std::string timecodeText = timecode.valid != 0 ? timecode.toString() : std::string();
        std::function<void(const QMTimecode&)> timecodeListener;
        {
            std::lock_guard boundary(side.recordingBoundaryMutex);
            if (current()) {
                std::lock_guard writer(device.writerMutex_);
                side.timecode.currentTimecodeLocked = timecode.valid != 0 ? timecode : QMTimecode::empty();
                timecodeListener = side.timecode.timecodeListenerLocked();
            }
        }
        if (timecodeListener) {
            timecodeListener(timecode);
        }

        commitRecordFlag(QMDeckLinkReadRecordFlagObservation(frame, configuration, nullptr));

        // The frame's own memory becomes the preview buffer and carries the receipt.
        QMPixelBufferRef buffer = QMWrapDeckLinkInputFrame(frame);
        if (buffer) {
            side.componentRange.noteDeckLinkComponentRangeObservation(
                QMReadDeckLinkComponentRange(buffer.get(), pixelFormat), pixelFormat,
                static_cast<std::uint64_t>(deviceID));
            receipt = QMAugmentSignalReceiptFromCoreVideoBuffer(receipt, buffer.get());
            receipt = QMApplySignalInterpretation(receipt, interpretation);
            QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), receipt,
                                                  QMSignalCoreVideoApplicationPolicy::captureFill);
            buffer->setAttachment(kQMImageBufferChromaLocationTopFieldKey,
                                  std::string(kQMImageBufferChromaLocation_Left),
                                  QMAttachmentMode::shouldPropagate);
            buffer->setAttachment(kQMImageBufferChromaLocationBottomFieldKey,
                                  std::string(kQMImageBufferChromaLocation_Left),
                                  QMAttachmentMode::shouldPropagate);
            std::lock_guard preview(side.previewMutex);
            if (current()) {
                side.latestPreview = buffer;
                side.latestPreviewPictureStructure = hint;
                side.latestPreviewHostNanoseconds = QMUptimeNanoseconds();
            }
        } else {
            receipt = QMApplySignalInterpretation(receipt, interpretation);
        }

        // The writers' view of the source's colour contract.
        std::uint64_t sourceContractGeneration = 0;
        {
            std::lock_guard writer(device.writerMutex_);
            if (current()) {
                QMCaptureTakeState& take = side.take;
                if (!QMWriterRecordingSourceContractsEqual(receipt, take.lastRecordingSourceReceipt)) {
                    take.sourceContractGeneration =
                        take.sourceContractGeneration == std::numeric_limits<std::uint64_t>::max()
                            ? 0
                            : take.sourceContractGeneration + 1;
                }
                const QMDeviceIOState state = device.ioState_.load(std::memory_order_acquire);
                if (admissible &&
                    (state == QMDeviceIOState::running || state == QMDeviceIOState::recording)) {
                    device.inputDiagnostics().noteVideoFrameAdmitted(timing.displayMode);
                }
                take.lastRecordingSourceReceipt = receipt;
            }
            sourceContractGeneration = side.take.sourceContractGeneration;
        }

        // Same-device reopen, then program output, which shares the frame's buffer.
        device.considerSameDeviceProgramOutReopenForFrame(structureKnown || timing.publishedDominance == 0,
                                                          generation);
        if (programOutActive && buffer && current()) {
            QMFrameMetadata metadata;
            metadata.streamTime = streamTimeValid ? streamTime : 0;
            metadata.frameDuration = streamTimeValid ? streamDuration : 0;
            metadata.timeScale = timing.timeScale;
            if (programOutAudio) {
                metadata.programOutAudio.push_back(*programOutAudio);
            }
            device.pushRawProgramOutAsync(buffer, std::move(metadata), generation);
        }

        // Ancillary data and the VPID it carries.
        const std::vector<QMAncPacket> packets = QMReadAncillaryPackets(frame);
        const QMFrameAncillaryVPIDObservation vpid = QMDeckLinkObserveFrameVPIDSignal(packets, width, height);
        {
            std::lock_guard ancillary(side.ancillary.ancillaryObservationMutex);
            side.ancillary.recordFrameLocked(packets, vpid);
        }

        // Media hand-over.
        std::unique_lock boundary(side.recordingBoundaryMutex);
        if (!current() || !receiptMatches()) {
            side.counters.staleDrops.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        const QMDeviceIOState state = device.ioState_.load(std::memory_order_acquire);
        if (state == QMDeviceIOState::running && side.preRecord.preRecordSeconds() > 0 && admissible) {
            QMPreRecordFrame entry;
            entry.videoFrame = com_ptr<IDeckLinkVideoInputFrame>::retain(frame);
            if (audioForRecording) {
                entry.audioPacket = com_ptr<IDeckLinkAudioInputPacket>::retain(packet);
            }
            entry.frameTime = streamTime;
            entry.frameDuration = streamDuration;
            entry.timeScale = timing.timeScale;
            entry.audioPacketTime = audioPacketTime;
            entry.audioPresent = audioForRecording;
            entry.timecodeText = timecodeText;
            entry.signalReceipt = receipt;
            entry.sourceContractGeneration = sourceContractGeneration;
            entry.pictureStructure = timing.writerPictureStructure;
            entry.lifecycleGeneration = generation;
            pushPreRecord(std::move(entry));
        } else if (state == QMDeviceIOState::recording && admissible && buffer) {
            RecordingMedia media = recordingAudio();
            media.picture = std::move(buffer);
            media.frameTime = streamTime;
            media.frameDuration = streamDuration;
            media.timecodeText = timecodeText;
            media.receipt = receipt;
            media.sourceContractGeneration = sourceContractGeneration;
            media.pictureStructure = timing.writerPictureStructure;
            const auto report = device.enqueueRecordingMedia(std::move(media));
            setLastSignalStatus(QMDeviceStatus::signalPresent);
            reportAfterUnlock(report, boundary);
            return;
        } else if (state == QMDeviceIOState::recording) {
            // Refused before the writer: counted, and the writers' no-append run decides the take.
            side.counters.refusedBeforeWriter.fetch_add(1, std::memory_order_relaxed);
            side.timeline.videoAxisSuspension()->setSuspended(kVideoAxisUpstreamDrop, true);
        }
        setLastSignalStatus(QMDeviceStatus::signalPresent);
    }

    // Listeners are never called under the device's locks.
    void reportAfterUnlock(std::optional<QMDeviceError> error, std::unique_lock<std::mutex>& boundary) {
        boundary.unlock();
        if (error) {
            device.notifyError(*error);
        }
    }

    static constexpr std::uint32_t kVideoAxisNilDelivery = 4;
    static constexpr std::uint32_t kVideoAxisUpstreamDrop = 8;
    static constexpr std::uint64_t kNilRunLimitNanoseconds = 5'000'000'000;
};

HRESULT QMCaptureDevice::VideoInputFrameArrived(IDeckLinkVideoInputFrame* videoFrame,
                                                IDeckLinkAudioInputPacket* audioPacket) {
    QMCaptureDeviceInputSide& side = *inputSide_;
    side.inputCallbacksInFlight.fetch_add(1, std::memory_order_acq_rel);
    struct InFlight {
        std::atomic<std::uint32_t>& count;
        ~InFlight() { count.fetch_sub(1, std::memory_order_acq_rel); }
    } inFlight{side.inputCallbacksInFlight};
    // Once the card is lost or the device is closing, a late callback touches nothing of the runtime.
    if (!acceptInputCallbacks_.load(std::memory_order_acquire) ||
        fullDisableRequested_.load(std::memory_order_acquire) ||
        physicallyLost_.load(std::memory_order_acquire)) {
        return S_OK;
    }
    try {
        FrameArrival arrival(*this, side, videoFrame, audioPacket);
        arrival.snapshot();
        const bool noInput =
            videoFrame != nullptr && (videoFrame->GetFlags() & bmdFrameHasNoInputSource) != 0;
        if (videoFrame != nullptr && audioPacket == nullptr && !noInput &&
            side.audioInputEnabled.load(std::memory_order_acquire)) {
            side.counters.videoWithoutAudio.fetch_add(1, std::memory_order_relaxed);
            arrival.noteAudioPairingGapIfNeeded();
            if (takeLogBudget(gAudioPacketMessages)) {
                qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                              "[QMDeckLink] audioPacket NIL enabled=%d video=%d", 1, 1);
            }
        }
        arrival.readAudio();
        if (arrival.noteDelivery(noInput)) {
            return S_OK;
        }
        if (videoFrame == nullptr) {
            updateSignalLossRecordingGrace(QMDeckLinkSignalLossGraceObservation::noVideo, arrival.captured);
            arrival.audioOnly();
        } else if (noInput) {
            arrival.noInputFrame();
        } else {
            arrival.frameWithInput();
        }
    } catch (const std::exception& exception) {
        side.counters.exceptions.fetch_add(1, std::memory_order_relaxed);
        QMSDKLogException("DeckLink.VideoInputFrameArrived", exception.what());
        notifyError(QMDeviceError::sdkException);
    } catch (...) {
        side.counters.exceptions.fetch_add(1, std::memory_order_relaxed);
        QMSDKLogException("DeckLink.VideoInputFrameArrived", "unknown C++ exception");
        notifyError(QMDeviceError::sdkException);
    }
    return S_OK;
}
