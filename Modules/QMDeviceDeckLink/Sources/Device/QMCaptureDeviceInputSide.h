#pragma once
// The input side of one DeckLink capture device: what its frame callback reads and publishes, what
// it hands to preview, audio, program output, the pre-record ring and the writer queue, and the
// counters that tell what happened to its audio and media hand-over (frame ingress and admission are
// counted in the device's input diagnostics).
//
// Ownership: one per capture device, made with it and owned by it (shared, so work queued on the
// device's writer queue may keep it alive). It lends the device's own gates and writerMutex to its
// components; the device outlives every use.
// Threads: the frame callback runs on the runtime's capture thread; setters and readers on any
// thread. Guards are named per field. Lock order: recordingBoundaryMutex -> writerMutex ->
// ancillaryObservationMutex; previewMutex and consumersMutex are taken alone.

#include "Input/QMDeckLinkAncillaryObservation.h"
#include "Input/QMDeckLinkCaptureMetadata.h"
#include "Input/QMDeckLinkComponentRange.h"
#include "Input/QMDeckLinkInputDeviceGates.h"
#include "Input/QMDeckLinkRecordTrigger.h"
#include "Input/QMDeckLinkTimecodeState.h"
#include "Input/QMDeckLinkVideoDeliveryWatchdog.h"
#include "Input/QMRecordFlagDetector.h"
#include "Recording/QMNoAppendWatchdog.h"
#include "Recording/QMPreRecordRing.h"
#include "Recording/QMRecordingIntegrity.h"
#include "Recording/QMRecordingTimeline.h"
#include "Recording/QMSignalLossGrace.h"

#include <QMDeviceDeckLink/Device/QMCaptureAudioBus.h>
#include <QMDeviceDeckLink/Device/QMDeviceStatus.h>
#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <QMDeviceDeckLink/Recording/QMRecordingBacklog.h>
#include <QMDispatch/QMUptimeClock.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QMCaptureDevice;

// The device's gates as the input components see them.
struct QMCaptureDeviceGateWords {
    std::atomic<bool>& acceptInputCallbacks;
    std::atomic<std::uint64_t>& lifecycleGeneration;
    std::atomic<std::uint32_t>& lifecycleChangesInFlight;
};

// The record flag detector until recording control brings its debounced one: the camera's
// frame-status packet decides when present, else the recording-triggered bit of any RP188 slot.
class QMCameraRecordFlagFollower final : public QMRecordFlagDetector {
public:
    void processObservation(const FrameObservation& observation) override;
    void requestObservationReset() override { resetRequested_.store(true, std::memory_order_release); }
    bool lastObservationKnown() const override { return known_.load(std::memory_order_acquire); }
    bool isRecording() const override { return recording_.load(std::memory_order_acquire); }
    Evidence lastObservationEvidence() const override { return {}; }

private:
    std::atomic<bool> resetRequested_{false};
    std::atomic<bool> known_{false};
    std::atomic<bool> recording_{false};
};

// The routed audio of a device whose audio is not routed: the audio bus's routing is not wired to the
// capture device yet, so every take answers "not routed".
class QMUnroutedAudioSource final : public QMRoutedAudioSource {
public:
    QMRoutedAudioTake consumeRoutedPackets() override { return {}; }
};

// What the input knows of the signal, set by capture start (and later by format changes).
// The capture callback's copy of the device's published input format, written only with it
// (QMCaptureDevice::publishCaptureFormatLocked) under writerMutex.
struct QMCaptureInputTiming {
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    bool valid = false;
    QMFrameSignalReceipt displayModeReceipt;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t pixelFormat = 0;
    std::uint32_t displayMode = 0;
    std::uint32_t publishedDominance = 0;
    std::int32_t writerPictureStructure = -1; // -2 progressive, -3 interlaced, -4 PsF, -1 unknown
};

// The take the writer queue feeds: its writers from record() until the stop takes them, the writers'
// contract and the source contract the frames carry.
struct QMCaptureTakeState {
    // 0: no take open. Written under writerMutex; the writer queue's items read it without the lock.
    std::atomic<std::uint64_t> writerGeneration{0};
    std::uint64_t lastIssuedGeneration = 0;
    std::vector<std::shared_ptr<QMProResWriter>> writers;
    QMCaptureVideoWriterContract contract;
    std::uint64_t sourceContractGeneration = 0;
    QMFrameSignalReceipt lastRecordingSourceReceipt;
    QMCaptureTakeState() = default;
};

// What happened to the audio packets and the media hand-over of the input (diagnostics; atomics). The
// video frame ingress and admission counts are the device's input diagnostics.
struct QMCaptureInputCounters {
    std::atomic<std::uint64_t> videoWithoutAudio{0};
    std::atomic<std::uint64_t> audioOnly{0};
    std::atomic<std::uint64_t> pairedAudioPackets{0};
    std::atomic<std::uint64_t> pairedAudioFrames{0};
    std::atomic<std::uint64_t> refusedBeforeWriter{0};
    std::atomic<std::uint64_t> audioPacketsUnusable{0};
    std::atomic<std::uint64_t> audioPacketsUntimed{0};
    std::atomic<std::uint64_t> staleDrops{0};
    std::atomic<std::uint64_t> exceptions{0};
    // Recording media queue.
    std::atomic<std::int32_t> audioOnlyItemsQueued{0};
    std::atomic<std::uint64_t> audioBlocksDropped{0};
    std::atomic<std::uint64_t> videoItemsQueued{0};
    std::atomic<std::uint64_t> lastVideoDropLogMilliseconds{0};
    std::atomic<std::uint64_t> lastAudioDropLogMilliseconds{0};
};

struct QMCaptureDeviceInputSide {
    QMCaptureDeviceInputSide(QMCaptureDeviceGateWords gates, std::mutex& writerMutex, const void* deviceKey);
    // Forgets the device's stop scheduling state (holders keep their copies).
    ~QMCaptureDeviceInputSide();
    QMCaptureDeviceInputSide(const QMCaptureDeviceInputSide&) = delete;
    QMCaptureDeviceInputSide& operator=(const QMCaptureDeviceInputSide&) = delete;

    // No lifecycle change in flight and the generation is the current one.
    bool lifecycleSnapshotIsCurrent(std::uint64_t generation) const;
    // The frame configuration the record flag reading uses, from the settings below.
    QMRecordFlagDetector::FrameConfiguration frameConfiguration() const;
    // Turns the record flag on or off; a change advances the origin word by 4 and resets the detector.
    void setRecordFlagEnabled(bool enabled);

    // The input callback gate: the device's words plus the record trigger origin.
    class Gate final : public QMDeckLinkInputCallbackGate {
    public:
        explicit Gate(QMCaptureDeviceInputSide& side) : side_(side) {}
        bool frameCallbackIsCurrentLocked(std::uint64_t generation) const override;
        bool
        recordTriggerOriginIsCurrentLocked(const QMDeckLinkRecordTriggerEventReceipt& receipt) const override;
        void notifyRecordTriggerChanged() override;

    private:
        QMCaptureDeviceInputSide& side_;
    };

    QMCaptureDeviceGateWords gates;
    std::mutex recordingBoundaryMutex;
    std::mutex& writerMutex;
    Gate gate{*this};
    // Sends the record trigger status; set by the device.
    std::function<void()> recordTriggerChanged;

    // Frame reading components.
    QMDeckLinkAncillaryObservation ancillary;
    QMDeckLinkTimecodeState timecode;
    QMCameraRecordFlagFollower recordFlagDetector;
    QMDeckLinkRecordTrigger recordTrigger;
    QMDeckLinkComponentRangeCounters componentRange;

    // The steady clock of the recording timeline, the delivery watchdog, the signal-loss grace and the
    // no-append watchdog (tests run it virtually; set before the first take).
    std::function<std::uint64_t()> uptimeNanoseconds = QMUptimeNanoseconds;

    // Recording components.
    QMPreRecordRing preRecord;
    // Pause state, paused spans, stream clock, rails, the PCM fill capture gate and the video axis
    // suspension, on uptimeNanoseconds.
    QMRecordingTimeline timeline{[this] { return uptimeNanoseconds(); }};
    std::shared_ptr<QMRecordingIntegrity::StopSchedulingState> stopSchedulingState;
    QMRecordingBacklogCounters backlog;
    // Under recordingBoundaryMutex.
    QMSignalLossGrace signalLossGrace;

    // Settings (atomics).
    std::atomic<bool> recordFlagEnabled{false};
    std::atomic<std::uint64_t> recordTriggerOriginWord{0};
    std::atomic<QMSignalInterpretation> signalInterpretation{QMSignalInterpretation::automatic};
    std::atomic<bool> audioInputEnabled{false};
    std::atomic<std::int32_t> audioChannels{2};
    std::atomic<std::int32_t> audioBitsPerSample{16};
    std::atomic<std::uint64_t> audioBusPublicationToken{0};
    std::atomic<std::uint64_t> audioRouteToken{0};
    std::atomic<bool> invertChannel2{false};
    QMUnroutedAudioSource noRoutedAudio;

    // Under writerMutex.
    QMCaptureInputTiming inputTiming;
    QMCaptureTakeState take;
    QMNoAppendWatchdog noAppendWatchdog;

    // Under consumersMutex.
    std::mutex consumersMutex;
    std::shared_ptr<QMCaptureAudioBus> audioBus;

    // Under previewMutex.
    mutable std::mutex previewMutex;
    QMPixelBufferRef latestPreview;
    std::int32_t latestPreviewPictureStructure = -1;
    std::uint64_t latestPreviewHostNanoseconds = 0;

    // Under recordingBoundaryMutex.
    QMDeckLinkVideoDeliveryWatchdog deliveryWatchdog;
    std::atomic<bool> nilOnlyTerminationLogged{false};
    // Cleared at every take start.
    std::atomic<bool> audioPairingGapLogged{false};

    // Callback bookkeeping.
    std::atomic<std::uint32_t> inputCallbacksInFlight{0};
    std::atomic<std::uint64_t> callbackSequence{0};
    std::atomic<std::int32_t> lastSignalStatus{0};
    QMCaptureInputCounters counters;

private:
    const void* deviceKey_;
};
