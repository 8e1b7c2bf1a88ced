#pragma once
// The engine's object for one DeckLink device (one capture sub-device of a card): the receiver of the
// runtime's input, notification and profile callbacks and the owner of the card's input, output,
// configuration, notification and profile interfaces and of the device's serial queues.
//
// Identity: a reference-counted object of the runtime's interface model. Its three callback faces
// share one atomic count, which starts at 1 and is adopted by make_com_ptr<QMCaptureDevice>.
// Hardware whose release cannot be proven is never freed: the last Release first requests a full
// disable and retries the hardware cleanup; when that fails the count goes back to 1, the object
// stays alive with its hardware, and its retired-device owner finishes it later through
// finalizeRetiredCaptureCleanup, after which a last Release deletes it.
//
// Threads: callbacks arrive on the runtime's threads; markPhysicalDeviceLost on the runtime's
// notification thread (it never blocks); everything else on the engine's threads. Every public member
// may be called from any thread. Lock order: sdkOperationAdmissionMutex before the profile store's
// lock and before sdkOperationDrainMutex; captureLifecycleMutex before the profile store's lock.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Device/QMCaptureAudioBus.h>
#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>
#include <QMDeviceDeckLink/Device/QMDeviceIOState.h>
#include <QMDeviceDeckLink/Device/QMDeviceStatus.h>
#include <QMDeviceDeckLink/Device/QMLatestOnlyWorkerSlot.h>
#include <QMDeviceDeckLink/Diagnostics/QMDeckLinkInputDiagnostics.h>
#include <QMDeviceDeckLink/Input/QMDeckLinkVideoDeliveryReceipt.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMDeviceDeckLink/Input/QMTimecode.h>
#include <QMDeviceDeckLink/ProgramOut/QMDeckLinkProgramOutAuthorityRecoveryGate.h>
#include <QMDeviceDeckLink/ProgramOut/QMFrameSink.h>
#include <QMDeviceDeckLink/ProgramOut/QMLatestOnlyItemSlot.h>
#include <QMDeviceDeckLink/ProgramOut/QMProgramOutAudioQueue.h>
#include <QMDeviceDeckLink/Recording/QMCaptureTakeControl.h>
#include <QMDeviceDeckLink/Recording/QMNativeMediaPosition.h>
#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMUptimeClock.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct QMPreRecordEntry;
struct QMBufferedTake;
struct QMBufferedMediaItem;
struct QMBufferedWriterGeneration;
enum class QMBufferedTakeTerminalReason : std::uint8_t;
enum class QMWriteResult : std::uint8_t;
struct QMCaptureDeviceInputSide;
namespace QMRecordingIntegrity {
struct StopSchedulingState;
}

// The queue-specific key every device's writer queue carries (with the key's own address as value),
// so code can tell that it runs on a writer queue.
extern const char kQMFileWriterQueueSpecificKey;

class QMCaptureDevice final : public IDeckLinkInputCallback,
                              public IDeckLinkNotificationCallback,
                              public IDeckLinkProfileCallback {
public:
    // Builds the device on the card (which may be null): binds its profile store to the card, makes
    // its queues and reads its display name and device ID. A card without profile attributes gives a
    // device with no name, device ID 0 and only its recording-plate queue.
    explicit QMCaptureDevice(com_ptr<IDeckLink>& deckLink);
    QMCaptureDevice(const QMCaptureDevice&) = delete;
    QMCaptureDevice& operator=(const QMCaptureDevice&) = delete;

    // IUnknown, shared by the three faces.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    // Returns the new count; 1 (or more) when pending hardware cleanup keeps the device alive.
    ULONG Release() override;

    // IDeckLinkInputCallback; both answer S_OK. VideoInputFormatChanged: see "Input format change".
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags detectedSignalFlags) override;
    // The runtime's capture thread, once per frame and audio packet (either may be null): reads the
    // input and hands it to audio, preview, program output, the pre-record ring or the writer queue.
    // Never waits on them; always S_OK.
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* videoFrame,
                                   IDeckLinkAudioInputPacket* audioPacket) override;
    // IDeckLinkNotificationCallback (the runtime's notification thread): a preferences change starts a
    // configuration refresh on the transition worker; a status change counts a detected colour change or
    // schedules a reference status read. Answers S_OK; does nothing once the device is lost or disabled.
    HRESULT Notify(BMDNotifications topic, std::uint64_t param1, std::uint64_t param2) override;
    // IDeckLinkProfileCallback (the runtime's profile thread): the profile store becomes unavailable and
    // the transition worker stops capture, then re-reads and publishes the new profile. ProfileChanging
    // answers E_FAIL for a null profile (after doing its work).
    HRESULT ProfileChanging(IDeckLinkProfile* profileToBeActivated, bool streamsWillBeForcedToStop) override;
    HRESULT ProfileActivated(IDeckLinkProfile* activatedProfile) override;

    // Acquires the card's input and output (through the adapters the runtime's band needs), its
    // configuration, notification and profile interfaces, publishes the first profile snapshot and
    // installs the profile callback. True when the device is usable (it got an input or an output).
    bool init(std::int64_t runtimeAPIVersion);
    // Whether the device can capture now (an input, a published profile that allows capture, a ready
    // profile callback).
    bool canCapture() const;

    std::int64_t getDeviceID() const;
    // The device manager's de-duplication gives a device a new ID before it is registered.
    void setDeviceID(std::int64_t deviceID);
    const std::string& displayName() const { return displayName_; }
    // The stable hardware identifier built by init (empty before).
    std::string getDeviceUID() const;
    QMDeviceIOState getDeviceIOState() const;
    // The card the device was built on (borrowed pointer; identity only).
    IDeckLink* backingDeckLink() const { return backingDeckLink_; }
    QMDeckLinkProfileSnapshot profileSnapshot() const { return profileStore_.snapshot(); }
    QMDeckLinkProfileStateStore& profileStore() { return profileStore_; }
    // Counts of the runtime's unasked-for changes: profile callbacks and detected colour changes.
    std::uint64_t profileChangeCount() const { return profileChangeCount_.load(); }
    std::uint64_t detectedColorSignalRevision() const { return detectedColorSignalRevision_.load(); }
    std::uint32_t lifecycleChangesInFlight() const { return lifecycleChangesInFlight_.load(); }
    bool acceptsInputCallbacks() const { return acceptInputCallbacks_.load(std::memory_order_acquire); }

    // Re-reads the card's profile attributes and publishes them while the profile transition (no
    // claim) or the configuration refresh (claim) is still current; true when published. Called by the
    // transition worker and by capture start, never on a runtime callback thread.
    bool updateIfProfileTransitionCurrent(
        const QMDeckLinkProfileStateStore::MutationToken& token,
        const std::optional<QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim>& claim);
    // Records the newest transition request and starts the transition worker unless one runs (a running
    // worker makes one more pass).
    void scheduleCaptureStopForInputTransition(
        std::optional<QMDeckLinkProfileStateStore::MutationToken> token,
        std::optional<QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim> claim,
        std::shared_ptr<void> lifecycleChange);
    // Waits (bounded) until no configuration SDK operation is in flight; false on time-out or once the
    // device is lost or disabled.
    bool waitForDeckLinkConfigurationSDKOperationsToDrain(std::chrono::milliseconds limit);
    // Returns once the transition worker is idle (tests and teardown fences).
    void waitForCaptureTransitionWorkerIdle();

    // Reference (genlock) status. The handler is called on the reference-status queue, outside any lock,
    // with (status code, label) on every change, and once after each installation.
    using ReferenceStatusHandler = std::function<void(std::uint32_t code, const std::string& label)>;
    void setReferenceStatusHandler(ReferenceStatusHandler handler);
    void scheduleReferenceStatusRead();
    void readAndPublishReferenceStatus();
    // The device's output interface when the compatibility layer allows it; false (and empty) otherwise.
    bool acquireOutputInterface(com_ptr<IDeckLinkOutput>& output);
    std::uint64_t lifecycleGeneration() const;

    // The card is gone. Never blocks and never calls the runtime: advances the lifecycle generation,
    // sets the physical-loss flag and bit 63 of the SDK admission word. From then on the device makes
    // no runtime call; its cleanup treats the hardware as released by the removal.
    void markPhysicalDeviceLost();
    bool isPhysicallyLost() const;

    // Permanently revokes the device as a program-out target and requests a full disable.
    void publishProgramOutTargetRuntimePermanentRevocation();
    // Marks the program-out target runtime gate as no longer allowed (the device has none yet).
    void closeProgramOutTargetRuntimeGate();
    // One lifecycle change: the device is disabled, input callbacks are no longer accepted, its
    // capture inputs are turned off (I/O state error when that fails).
    void disable();
    // Ends the device's publication on the monitor mixer (none is made yet).
    void retireCaptureAudioPublication();

    // Requests a full disable once: stale start-up recoveries, profile store unavailable, every waiter
    // for SDK operations and input connection requests woken.
    void publishFullDisableRequest();
    bool fullDisableRequested() const;
    // Capture side then program-out side; true only when both hold no hardware any more.
    bool retryHardwareCleanup();
    bool retryCaptureCleanup();
    bool retryProgramOutCleanup();
    bool isHardwareCleanupPending() const;
    // The retired-device owner's finish: proves the cleanup, releases the DeckLink interfaces and
    // marks the cleanup finalised; false while hardware is still held.
    bool finalizeRetiredCaptureCleanup();
    bool hardwareCleanupFinalized() const;

    // One admitted configuration SDK operation: while any is in flight a full disable cannot prove
    // the capture cleanup, so the device cannot be deleted under it. Refused (empty) once a full
    // disable is requested. Ended by destruction or by moving another admission in.
    class SDKOperationAdmission {
    public:
        SDKOperationAdmission() = default;
        SDKOperationAdmission(SDKOperationAdmission&& other) noexcept;
        SDKOperationAdmission& operator=(SDKOperationAdmission&& other) noexcept;
        ~SDKOperationAdmission();
        explicit operator bool() const { return device_ != nullptr; }

    private:
        friend class QMCaptureDevice;
        explicit SDKOperationAdmission(QMCaptureDevice* device) : device_(device) {}
        void release();
        QMCaptureDevice* device_ = nullptr; // kept alive by the admission itself (see above)
    };
    SDKOperationAdmission admitConfigurationSDKOperation();

    // Creates the writer queue if there is none yet.
    void ensureRecordingWriterQueue();
    std::optional<QMDispatchQueue> writerQueue() const;
    const QMDispatchQueue& recordingPlateQueue() const { return recordingPlateQueue_; }
    // The program-out and reference-status queues (absent for a card without attributes).
    const std::optional<QMDispatchQueue>& programOutProcessedQueue() const {
        return programOutProcessedQueue_;
    }
    const std::optional<QMDispatchQueue>& programOutReopenQueue() const { return programOutReopenQueue_; }
    const std::optional<QMDispatchQueue>& programOutGradeQueue() const { return programOutGradeQueue_; }
    const std::optional<QMDispatchQueue>& referenceStatusQueue() const { return referenceStatusQueue_; }

    // --- Input format change ---------------------------------------------------------------------
    // VideoInputFormatChanged (above) restarts capture for a new display mode, field dominance or
    // colour sampling, or only notes the change; it stops a running take first (status 7), reports
    // the outcome with status 8 or an error, and tears the capture down when the restart fails.
    struct RecordingFormatChange {
        bool stopsRecording = false;
        std::string previousFormat; // "<width>×<height> <structure> <scale>/<duration>"
        std::string currentFormat;
    };
    // The take the input side stops or closes early (none: no take is ever affected).
    void setTakeControl(std::shared_ptr<QMCaptureTakeControl> control);
    RecordingFormatChange lastRecordingFormatChange() const;
    // Read by the bridge at statuses 7 and 8.
    bool lastFormatChangeStoppedRecording() const { return lastFormatChangeStoppedRecording_.load(); }
    std::uint64_t lastFormatChangeWriterOwnershipGeneration() const {
        return lastFormatChangeWriterOwnershipGeneration_.load();
    }
    // The input's published format (what the last start or restart enabled).
    struct CaptureFormat {
        BMDDisplayMode displayMode = bmdModeUnknown;
        BMDPixelFormat pixelFormat = 0;
        BMDDisplayMode eightBitFallbackMode = bmdModeUnknown;
        std::int64_t frameDuration = 0;
        std::int64_t timeScale = 0;
        bool timingValid = false;
        BMDFieldDominance fieldDominance = 0;
        std::int64_t writerPictureStructureHint = -1;
        std::int32_t width = 0; // of the display mode
        std::int32_t height = 0;
    };
    CaptureFormat captureFormat() const;

    // --- Input connection change -----------------------------------------------------------------
    // Carries out one video input connection change for the runner that owns it in the profile store:
    // sets the connector, prepares the audio input, reads the connector back and publishes it only
    // while the request is still current, adopting newer requests on the way. Returns when the change
    // completed, failed, was abandoned or superseded. Runs on the caller's thread (a worker, capture
    // start or stop); never on a runtime callback thread.
    using InputConnectionMutation = QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation;
    void runVideoInputConnectionMutation(InputConnectionMutation mutation, bool notifyOnChange);
    // The operator's wish for analog audio input (embedded audio stands in when the card has none).
    void setAnalogAudioInputPreferred(bool preferred) { analogAudioInputPreferred_.store(preferred); }
    // Selects the audio input and reads it back; true when the card took it.
    bool prepareEmbeddedAudioInput(const QMDeckLinkProfileStateStore::SnapshotMutationReceipt& receipt,
                                   std::int64_t audioConnection);
    // Listeners get the device and the connection, on the calling thread, outside any device lock.
    using InputConnectionListener = std::function<void(QMCaptureDevice& device, std::int64_t connection)>;
    void setInputConfigurationSettledListener(InputConnectionListener listener);
    void setVerifiedInputConnectionListener(InputConnectionListener listener);
    void notifyInputConfigurationSettled(std::int64_t connection);
    void notifyVerifiedVideoInputConnection(std::int64_t connection);

    // --- Status and error reports ----------------------------------------------------------------
    // Listeners get the device and the code (the bridge maps them to its delegate calls).
    // Synchronous reports call the listener on the caller's thread; asynchronous ones run on the
    // recording-plate queue after the take's owners (the writer queue drained, the capture lifecycle
    // free). A listener that throws is contained and logged. Any thread.
    using StatusListener = std::function<void(QMCaptureDevice& device, QMDeviceStatus status)>;
    using ErrorListener = std::function<void(QMCaptureDevice& device, QMDeviceError error)>;
    // One file of a stopped take finalised: (device, attempt path, final path, completed).
    using RecordingFinalizationListener =
        std::function<void(QMCaptureDevice& device, const std::string& attemptPath,
                           const std::string& finalPath, bool completed)>;
    void setStatusListener(StatusListener listener);
    void setErrorListener(ErrorListener listener);
    void setRecordingFinalizationListener(RecordingFinalizationListener listener);
    void notifyStatus(QMDeviceStatus status, bool asynchronous = false);
    void notifyError(QMDeviceError error, bool asynchronous = false);
    void notifyRecordingFinalization(const std::string& attemptPath, const std::string& finalPath,
                                     bool completed, bool asynchronous);
    // Exchanges the I/O state under the state mutex (a change advances the lifecycle generation by 2)
    // and reports status 0 (state changed).
    void setState(QMDeviceIOState state, bool asynchronous);
    // Under the state mutex: moves the I/O state from expected to next. A change to a different value
    // advances the lifecycle generation by 2 (written to generation when given) and reports status 0
    // (after the take's owners when asynchronous). False, with nothing changed, when the state was not
    // expected.
    bool setStateIfCurrent(QMDeviceIOState expected, QMDeviceIOState next, std::uint64_t* generation,
                           bool asynchronous);
    // Runs the function on the recording-plate queue once the writer queue has run what was queued
    // before and the capture lifecycle is free; exceptions are contained.
    void deliverRecordingNoticeAfterOwners(std::function<void()> notice);

    // --- Program-output feed ---------------------------------------------------------------------
    // What the capture side hands to program output: audio packets into a bounded queue drained on
    // programOutProcessedQueue, frames through a one-deep latest-only slot, both stopped while the
    // source authority is held (the input is not proven exact) and stamped with the hold's epoch.
    // Callback thread unless noted; the holds may come from any thread.
    using ProgramOutFramePacket = QMProgramOutFramePacket;
    void enqueueProgramOutAudioPacket(QMProgramOutAudioPacket packet);
    // The caller hands over its reference to the pixel buffer.
    void pushProcessedProgramOutAsync(QMPixelBufferRef pixelBuffer, QMFrameMetadata metadata,
                                      std::uint64_t callbackGeneration);
    void pushRawProgramOutAsync(QMPixelBufferRef pixelBuffer, QMFrameMetadata metadata,
                                std::uint64_t callbackGeneration);
    // reason: static text ("unknown" when null); callbackGeneration 0 from outside a frame callback.
    void enterProgramOutSourceAuthorityHold(bool force, const char* reason, std::uint64_t callbackGeneration);
    // True when this frame lifted the hold.
    bool noteProgramOutSourceAuthorityExactFrame(const QMSourceAuthorityConfiguration& configuration,
                                                 std::uint64_t callbackGeneration, std::uint64_t formatWord);
    void discardPendingProgramOutFrame();
    void discardPendingProgramOutAudioPackets();
    void considerSameDeviceProgramOutReopenForFrame(bool exact, std::uint64_t callbackGeneration);
    void enqueueProgramOutFrame(QMPixelBufferRef pixelBuffer, QMFrameMetadata metadata,
                                std::uint64_t callbackGeneration, bool processed);
    // Attaching a target (any thread) advances the target generation; answers the new generation.
    std::uint64_t attachProgramOutTarget(std::shared_ptr<QMFrameSink> sink);
    bool clearProgramOutTargetIfCurrent(std::uint64_t targetGeneration,
                                        const std::shared_ptr<QMFrameSink>& sink);
    void setProgramOutActive(bool active);
    void setSameDeviceProgramOutIntent(bool intent, bool carriesAudio);
    bool programOutSourceAuthorityHeld() const { return sourceAuthorityHeld_.load() != 0; }
    std::uint64_t programOutSourceAuthorityEpoch() const { return sourceAuthorityEpoch_.load(); }
    bool programOutSourceAuthorityReceiptIsCurrent(std::uint64_t epoch) const;
    std::uint64_t programOutHALAdmissionWord() const { return programOutHALAdmissionWord_.load(); }
    const QMProgramOutAudioQueue& programOutAudioQueue() const { return programOutAudio_; }
    // Requests handed to the same-device output path (on programOutReopenQueue), counted.
    std::uint64_t sameDeviceProgramOutHoldRequests() const { return sameDeviceHoldRequests_.load(); }
    std::uint64_t sameDeviceProgramOutReopenRequests() const { return sameDeviceReopenRequests_.load(); }

    // Input frame arrival, the recording media queue and capture start.
    // Where the input goes besides recording; either may be null. Any thread.
    void setCaptureAudioBus(std::shared_ptr<QMCaptureAudioBus> bus);
    void setTimecodeListener(std::function<void(const QMTimecode&)> listener);
    void setRecordFlagEnabled(bool enabled);
    void setPreRecordSeconds(std::int32_t seconds);
    // Enables video (mode, pixel format) and 48 kHz 16-bit stereo audio, installs the input callback
    // and starts the streams; the device is then running. False (with the error reported) when the
    // device cannot capture or a runtime call refuses; whatever was enabled is turned off again.
    bool startCapture(BMDDisplayMode mode, BMDPixelFormat pixelFormat);
    // Ends a running take first (an asynchronous stop), then closes the input callbacks, stops the
    // streams, turns the inputs off and removes the callback. Makes no runtime call once the card is
    // physically lost. The device is idle afterwards.
    void stopCapture();

    // --- A take: start, stop, signal-loss grace and the no-append watchdog ------------------------
    // The take lives in the input side (writers, writer generation, recording timeline, stop
    // scheduling state, grace and watchdog), under its recordingBoundaryMutex and writerMutex.
    //
    // Replaces the steady clock (uptime nanoseconds) that the recording timeline, the delivery
    // watchdog, the signal-loss grace and the no-append watchdog read; tests pass a virtual clock.
    // Call before the first take, before any capture callback can arrive.
    void useRecordingClock(std::function<std::uint64_t()> uptimeNanoseconds);
    std::uint64_t recordingUptimeNanoseconds() const;
    // Starts a take on a running device with these writers: the device moves to recording, the take
    // gets a new stop entry and writer generation and the writers' contract is the published input
    // format; media of every later callback goes to the writer queue. The no-append watchdog starts
    // when a required writer is among them. Answers the writer generation, or 0 (nothing changed)
    // when the device is not running, has no writer queue or the take has no writer.
    std::uint64_t record(std::vector<std::shared_ptr<QMProResWriter>> writers);
    // Ends the current take; exactly one request owns the stop of a take and runs it on writerQueue,
    // where the take's writers live (media queued before the stop still reaches them). An asynchronous
    // stop finishes the writers normally and reports later; a synchronous one abandons them, keeping
    // what is already public. A request for a take that already stopped, or stops elsewhere, returns
    // once that stop is done. Any thread.
    void stopRecording(bool asynchronous);
    // A stop that renames the take's files as it ends them. It applies only to an asynchronous stop of
    // the take of that writer generation while no other retarget waits on the device; the completion
    // (when given) runs once with whether it applied and the pairs actually renamed. A refused retarget
    // answers failure with no pairs and stops nothing.
    struct PendingStopRetarget {
        using RenamePairs = std::vector<std::pair<std::string, std::string>>; // (current path, new path)
        std::uint64_t writerGeneration = 0;
        RenamePairs renames;
        using Completion = std::function<void(bool success, const RenamePairs& renamed)>;
        Completion completion;
        std::atomic<bool> claimed{false};
        // True for the first claim only: whoever claims it answers it.
        bool claim() { return !claimed.exchange(true, std::memory_order_acq_rel); }
    };
    void stopRecordingWithRetarget(bool asynchronous, std::uint64_t writerGeneration,
                                   PendingStopRetarget::RenamePairs renames,
                                   PendingStopRetarget::Completion completion);
    // Teardown's bounded wait (70 s) for the work queued on writerQueue. Nothing without a writer
    // queue or on a writer queue.
    void joinBufferedTakeFinalizationForTeardown();
    // The final paths of the take that completed last.
    std::vector<std::string> lastCompletedPaths() const;
    // What a capture callback captures of the take at its start and compares with later.
    QMDeckLinkVideoDeliveryReceipt makeVideoDeliveryReceipt() const;
    // The frame callback's signal-loss report: true while app-owned black may be recorded for this
    // callback. Called on the capture thread for a frame without input (signalLost), a frame with
    // input (signalPresent) and a callback without video (noVideo).
    bool updateSignalLossRecordingGrace(QMDeckLinkSignalLossGraceObservation observation,
                                        const QMDeckLinkVideoDeliveryReceipt& captured);
    bool signalLossGraceRunning() const;
    // The writer path's report that a real video frame of that generation reached the take's writers
    // (app-owned black is not reported). Runs on writerQueue.
    void noteRecordingVideoAppended(std::uint64_t writerGeneration);
    // The no-append check of the current take at now (uptime nanoseconds); a non-zero generation that
    // is no longer current does nothing. Runs on writerQueue only.
    void tickNoAppendWatchdog(std::uint64_t nowNanoseconds, std::uint64_t writerGeneration);
    // The newest preview buffer (the runtime's frame, wrapped) or null.
    QMPixelBufferRef latestPreviewPixelBuffer() const;
    // The input side's components and counters, for the module's own code and its tests.
    QMCaptureDeviceInputSide& inputSide() { return *inputSide_; }

private:
    ~QMCaptureDevice() override;

    struct PendingProfileRefreshRequest {
        QMDeckLinkProfileStateStore::MutationToken token;
        std::optional<QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim> claim;
        std::shared_ptr<void> lifecycleChange; // ends the change when the last holder lets go
    };
    // A lifecycle change held by shared ownership (ends on the last release).
    std::shared_ptr<void> makeLifecycleChange(bool closeInputCallbacks);
    // Once the card is gone or a full disable was requested the runtime's callbacks change nothing.
    bool runtimeCallbacksClosed() const;
    // What both profile callbacks begin with: stale start-up recoveries, one more profile change and a
    // lifecycle change (input callbacks closed) that ends when the returned holder is released.
    std::shared_ptr<void> beginProfileCallbackChange();
    void beginProgramOutTargetProfileTransition();
    void notifyVideoInputConnectionRequestWaiters();
    void retireHDMIStartupRecovery();
    void runCaptureTransitionWorker();
    void runCaptureTransitionPass();
    bool stopCaptureStreamsLocked();
    void subscribeNotificationsLocked();

    // Brackets one capture lifecycle change (generation odd while it is in flight).
    void beginLifecycleChange();
    void endLifecycleChange();
    bool captureCleanupPendingLocked() const;
    void disableInputsLocked();
    void unregisterDeviceCallbacksLocked();
    void endSDKOperation();

    // Reference count and identity.
    std::atomic<std::uint32_t> references_{1};
    com_ptr<IDeckLink> deckLink_;      // under captureLifecycleMutex_; released by the finalised cleanup
    IDeckLink* const backingDeckLink_; // identity of the card, kept after the release
    std::atomic<std::int64_t> deviceID_{0};
    std::string displayName_;
    mutable std::mutex identityMutex_;
    std::string deviceUID_;

    // State.
    std::mutex stateMutex_; // changes of ioState_ and of the lifecycle generation
    std::atomic<QMDeviceIOState> ioState_{QMDeviceIOState::idle};
    std::atomic<std::uint64_t> lifecycleGeneration_{0};
    std::atomic<std::uint32_t> lifecycleChangesInFlight_{0};

    // Capture lifecycle: the DeckLink interfaces and what the capture side holds.
    mutable std::recursive_mutex captureLifecycleMutex_;
    com_ptr<IDeckLinkInput> input_;
    QMDeckLinkSDKCompatibility::InputInterfaceGeneration inputGeneration_ =
        QMDeckLinkSDKCompatibility::InputInterfaceGeneration::none;
    com_ptr<IDeckLinkOutput> output_;
    QMDeckLinkSDKCompatibility::OutputInterfaceGeneration outputGeneration_ =
        QMDeckLinkSDKCompatibility::OutputInterfaceGeneration::none;
    com_ptr<IDeckLinkConfiguration> configuration_;
    com_ptr<IDeckLinkNotification> notification_;
    com_ptr<IDeckLinkProfileManager> profileManager_;
    bool hasInput_ = false;
    bool profileCallbackInstalled_ = false;
    bool disabled_ = false; // also: capture cleanup pending
    bool videoInputEnabled_ = false;
    bool audioInputEnabled_ = false;

    // Callback gates.
    std::atomic<bool> acceptInputCallbacks_{false};
    std::atomic<bool> fullDisableRequested_{false};
    std::atomic<bool> physicallyLost_{false};
    std::atomic<bool> programOutTargetRevoked_{false};
    std::atomic<std::uint64_t> sdkAdmissionWord_{0};

    // SDK operation admission.
    std::mutex sdkOperationAdmissionMutex_;
    std::atomic<std::uint32_t> configurationSDKOperationsInFlight_{0};
    std::mutex sdkOperationDrainMutex_;
    std::condition_variable sdkOperationDrained_;
    std::mutex inputConnectionRequestMutex_;
    std::condition_variable inputConnectionRequestChanged_;
    // Shared with scheduled start-up recoveries, which stay current only while it is unchanged.
    std::shared_ptr<std::atomic<std::uint64_t>> hdmiStartupRecoveryGeneration_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);

    // Runtime notifications and profile changes.
    std::atomic<std::uint32_t> deckLinkCallbacksInFlight_{0};
    std::atomic<std::uint64_t> profileChangeCount_{0};
    std::atomic<std::uint64_t> detectedColorSignalRevision_{0};
    bool notificationsSubscribed_ = false; // under captureLifecycleMutex_
    QMLatestOnlyWorkerSlot<bool> captureTransitionWorkerSlot_;
    std::mutex pendingProfileRefreshMutex_;
    std::optional<PendingProfileRefreshRequest> pendingProfileRefresh_;
    std::mutex workerIdleMutex_;
    std::condition_variable workerIdle_;

    // Reference status.
    std::atomic<std::uint8_t> hasReferenceInput_{0};
    std::atomic<bool> referenceReadScheduled_{false};
    std::mutex referenceStatusMutex_;
    ReferenceStatusHandler referenceStatusHandler_;
    bool referenceStatusPublished_ = false;
    std::uint32_t publishedReferenceCode_ = 0;
    std::string publishedReferenceLabel_;
    std::int64_t runtimeAPIVersion_ = 0;

    std::atomic<bool> captureAudioPublished_{false};
    std::atomic<bool> hardwareCleanupFinalized_{false};

    QMDeckLinkProfileStateStore profileStore_;

    // Queues.
    mutable std::mutex writerMutex_;
    std::optional<QMDispatchQueue> writerQueue_; // under writerMutex_
    QMDispatchQueue recordingPlateQueue_;
    std::optional<QMDispatchQueue> programOutProcessedQueue_;
    std::optional<QMDispatchQueue> programOutReopenQueue_;
    std::optional<QMDispatchQueue> programOutGradeQueue_;
    std::optional<QMDispatchQueue> referenceStatusQueue_;

    // --- Program-output feed ---------------------------------------------------------------------
    bool lifecycleSnapshotIsCurrent(std::uint64_t generation) const;
    bool commitProgramOutSourceAuthorityHALAdmission(std::uint64_t epoch);
    void scheduleSameDeviceProgramOutAuthorityHold(std::uint64_t epoch);
    void scheduleSameDeviceProgramOutReopen(std::uint64_t callbackGeneration);
    void runProgramOutFrameWorker(ProgramOutFramePacket packet);
    void drainProgramOutAudioPackets();
    std::atomic<std::uint8_t> sourceAuthorityHeld_{0};
    std::atomic<std::uint64_t> sourceAuthorityEpoch_{0};
    QMDeckLinkProgramOutAuthorityRecoveryGate programOutRecoveryGate_; // under stateMutex_
    bool programOutOpenRequested_ = false;                             // under stateMutex_
    QMSourceAuthorityConfiguration programOutRequestedConfiguration_;  // under stateMutex_
    std::uint64_t programOutDeferredOpenEpoch_ = 0;                    // under stateMutex_
    // Bit 63 blocks new same-device output admissions while a hold waits for its open.
    std::atomic<std::uint64_t> programOutHALAdmissionWord_{0};
    mutable std::mutex programOutTargetMutex_;
    std::shared_ptr<QMFrameSink> programOutTarget_; // under programOutTargetMutex_
    std::atomic<std::uint8_t> programOutTargetCommitted_{0};
    std::atomic<std::uint64_t> programOutTargetGeneration_{0};
    std::atomic<std::uint8_t> programOutActive_{0};
    std::atomic<std::uint8_t> sameDeviceProgramOutIntent_{0};
    std::atomic<std::uint8_t> sameDeviceOutputCarriesAudio_{0};
    // Set when the card refused a same-device output's timecode: frames stop asking for a reopen.
    std::atomic<std::uint8_t> sameDeviceReopenLatch_{0};
    std::atomic<std::uint64_t> sameDeviceHoldRequests_{0};
    std::atomic<std::uint64_t> sameDeviceReopenRequests_{0};
    std::atomic<bool> sameDeviceReopenScheduled_{false};
    QMProgramOutAudioQueue programOutAudio_;
    QMLatestOnlyItemSlot<ProgramOutFramePacket> programOutFrameSlot_;

    // --- Status and error reports ----------------------------------------------------------------
    // Calls the report now or after the take's owners, containing what it throws.
    void notifyListener(const char* site, std::function<void()> report, bool asynchronous);
    StatusListener statusListener_;                               // under writerMutex_
    ErrorListener errorListener_;                                 // under writerMutex_
    RecordingFinalizationListener recordingFinalizationListener_; // under writerMutex_

    // --- A take: start, stop, signal-loss grace and the no-append watchdog ------------------------
    // Lock order: recordingControlMutex_, the input side's recordingBoundaryMutex, stateMutex_, the stop
    // scheduling state's lock, writerMutex_.
    void stopRecordingOnWriterQueue(bool asynchronous);
    // The stop of the request that owns it (the one that moved the device from recording to stopping):
    // reserved under the stop scheduling state's lock, then run on writerQueue, which also ends the
    // reservation.
    void reserveOwnedStopLocked(QMRecordingIntegrity::StopSchedulingState& state, std::uint64_t requested,
                                bool asynchronous);
    void runOwnedStop(bool asynchronous, std::uint64_t requested);
    // Takes the caller's retarget out of its thread's slot and installs it for the stop; false when it
    // was refused (and answered), which ends the stop request.
    bool installCallersStopRetarget(bool asynchronous);
    void applyStopRetarget(const std::shared_ptr<PendingStopRetarget>& retarget, bool asynchronous,
                           std::uint64_t writerGeneration,
                           const std::vector<std::shared_ptr<QMProResWriter>>& writers);
    void runSignalLossGraceExpiry(const QMDeckLinkVideoDeliveryReceipt& captured,
                                  std::uint64_t writerGeneration);
    void startNoAppendWatchdogLocked();
    void stopNoAppendWatchdogLocked();
    void stopNoVideoAppendRun(std::uint64_t writerGeneration, std::uint8_t terminal);
    // First step of destruction: the watchdog is cancelled and writerQueue drained, so no watchdog
    // tick can still be running on this object.
    void endRecordingWorkForTeardown();
    bool onWriterQueue() const;
    std::mutex recordingControlMutex_;
    std::mutex captureFormatAdmissionMutex_;
    std::atomic<std::uint64_t> recordingAdmissionTicketCounter_{0};
    std::atomic<std::uint64_t> recordingAdmissionsCancelledThrough_{0};
    std::vector<std::string> lastCompletedPaths_;                // under writerMutex_
    std::shared_ptr<PendingStopRetarget> installedStopRetarget_; // under writerMutex_; one at a time
    std::atomic<bool> forcedStop_{false};
    std::atomic<bool> appendedNoVideo_{false};

    // --- Input format change ---------------------------------------------------------------------
    friend class QMCaptureDeviceCaptureStartForTests;
    struct FormatChangePlan;
    void runFormatChange(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                         BMDDetectedVideoInputFormatFlags signalFlags);
    void tearDownAfterFormatChangeException();
    // Writes one of the format change's values into the input-format diagnostics record; its stages
    // are noted through noteInputFormatDiagnostic.
    void setFormatChangeDiagnosticValue(const char* key, std::int64_t value);
    void clearLastFormatChange();
    // The one writer of the published input format (capture start, format change, stream stop): sets
    // it with its display-mode receipt and refreshes the capture callback's copy. writerMutex_ held.
    void publishCaptureFormatLocked(const CaptureFormat& format, const QMFrameSignalReceipt& receipt);
    std::atomic<std::uint32_t> inputCallbacksInFlight_{0};
    std::shared_ptr<QMCaptureTakeControl> takeControl_; // under writerMutex_
    // The published input format, under writerMutex_.
    CaptureFormat captureFormat_;
    QMFrameSignalReceipt displayModeSignalReceipt_;
    std::uint64_t signalReceiptGeneration_ = 0;
    struct VideoFrameProperties {
        long width = 0;
        long height = 0;
    };
    std::optional<VideoFrameProperties> videoFrameProperties_;
    std::uint64_t videoSourceContractGeneration_ = 0;
    RecordingFormatChange recordingFormatChange_;
    // Capture lifecycle, under captureLifecycleMutex_.
    bool formatDetectionEffective_ = false;
    bool streamsPaused_ = false;
    std::atomic<bool> lastFormatChangeStoppedRecording_{false};
    std::atomic<std::uint64_t> lastFormatChangeWriterOwnershipGeneration_{0};

    // --- Input connection change -----------------------------------------------------------------
    std::atomic<bool> analogAudioInputPreferred_{false};
    std::atomic<bool> captureStreamsStopRequested_{false}; // set by stopCaptureStreamsLocked
    std::mutex inputConnectionListenerMutex_;
    InputConnectionListener inputConfigurationSettledListener_; // under inputConnectionListenerMutex_
    InputConnectionListener verifiedInputConnectionListener_;   // under inputConnectionListenerMutex_

    // ---- Native media positions, buffered live media admission and input diagnostics ----
public:
    using NativeMediaPositionState = QMNativeMediaPositionState;
    using NativeMediaPositionToken = QMNativeMediaPositionToken;
    using NativeMediaPositionAction = QMNativeMediaPositionAction;
    using BufferedTake = QMBufferedTake;
    using BufferedMediaItem = QMBufferedMediaItem;
    using BufferedWriterGeneration = QMBufferedWriterGeneration;
    using PreRecordEntry = QMPreRecordEntry;

    // The take's writers and the formats they were opened for, as the ordinary writer queue saw them.
    struct OrdinaryWriterQueueBinding {
        std::vector<std::shared_ptr<QMProResWriter>> writers;
        std::int64_t videoWidth = 0;
        std::int64_t videoHeight = 0;
        std::uint32_t pixelFormat = 0;
        std::int32_t pictureStructure = -1;
        std::int64_t frameDuration = 0;
        std::int64_t timeScale = 0;
        std::int32_t audioChannelCount = 0;
        std::int32_t audioBitsPerSample = 0;
        std::uint64_t audioBusInputSession = 0;

        // Both lists non-empty, every non-null writer of the given list in this one, and at least one
        // non-null writer given.
        bool ownsWriters(const std::vector<std::shared_ptr<QMProResWriter>>& given) const;
        bool sameFormat(const OrdinaryWriterQueueBinding& other) const;
    };

    // Native media positions. Seal when a video frame is queued for the writers, settle when they
    // reported (Recording/QMNativeMediaPosition.h); invalidate when a frame is dropped or refused, when
    // recording pauses and from frame arrival. A request's completion gets exactly one answer, on the
    // calling thread or on the thread that settles, with no device lock held; an empty one gets none.
    std::shared_ptr<NativeMediaPositionToken>
    sealNativeMediaPositionVideo(const std::shared_ptr<NativeMediaPositionState>& state,
                                 const std::vector<std::shared_ptr<QMProResWriter>>& writers,
                                 std::uint64_t writerGeneration, std::uint64_t captureGeneration,
                                 std::int64_t frameDuration, std::int64_t timeScale, bool synthetic);
    void settleNativeMediaPositionVideo(const std::shared_ptr<NativeMediaPositionState>& state,
                                        const std::shared_ptr<NativeMediaPositionToken>& token,
                                        const std::vector<QMVideoAppendPosition>& appendPositions,
                                        QMNativeMediaPositionStatus status);
    void invalidateNativeMediaPositionLatest();
    void requestRecordingMediaPosition(std::uint64_t actionID, QMNativeMediaActionKind kind,
                                       std::uint64_t writerGeneration,
                                       QMNativeMediaPositionCompletion completion);
    // Recording control: a take opens its state at start and closes it at stop.
    std::shared_ptr<NativeMediaPositionState> openNativeMediaPositions(std::uint64_t takeGeneration);
    void closeNativeMediaPositions();
    std::shared_ptr<NativeMediaPositionState> nativeMediaPositionState() const;

    // Writer bindings (the Locked forms expect writerMutex held). Recording control binds the take's
    // writers with their formats and colour contract; each binding is a new writer generation.
    OrdinaryWriterQueueBinding snapshotOrdinaryWriterQueueBindingLocked() const;
    bool ordinaryWriterQueueBindingIsCurrentLocked(const OrdinaryWriterQueueBinding& binding) const;
    std::shared_ptr<const BufferedWriterGeneration> snapshotBufferedWriterGeneration() const;
    std::uint64_t bindRecordingWriters(OrdinaryWriterQueueBinding binding,
                                       const QMFrameSignalReceipt& contract, bool contractRequired);
    // The take's writer generation (0: no take).
    std::uint64_t currentWriterGeneration() const;
    std::uint64_t writerGenerationStoppedForContractChange() const;
    // The pause state word of the take (bit 0 set while paused).
    void setRecordingPauseState(std::uint64_t pauseState);

    // Buffered takes. The writer-queue admission offers each live entry to the current take; true when
    // it became an item. A refused entry's media is given back; the take records the loss.
    bool admitBufferedLiveMedia(const std::shared_ptr<BufferedTake>& take, PreRecordEntry&& entry,
                                std::int64_t timeScale, std::uint64_t pauseEpoch,
                                std::uint64_t sourceAuthorityEpoch, bool synthetic);
    std::shared_ptr<BufferedTake> currentBufferedTake() const;
    void setCurrentBufferedTake(std::shared_ptr<BufferedTake> take);
    void closeBufferedTakeAdmission(const std::shared_ptr<BufferedTake>& take, bool finalize);
    void failBufferedLiveAdmission(const std::shared_ptr<BufferedTake>& take, bool videoOffered,
                                   std::uint64_t audioBlocksOffered);
    bool requestBufferedAutoStopWithBoundaryHeld(std::uint64_t takeGeneration,
                                                 QMBufferedTakeTerminalReason reason,
                                                 std::uint64_t writerGeneration);
    bool requestBufferedAutoStop(std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                 std::uint64_t writerGeneration);
    // Counts one write result of the take (lost video frames and audio blocks).
    void checkWriteResult(QMWriteResult result);
    std::uint64_t droppedVideoFrameCount() const {
        return droppedVideoFrames_.load(std::memory_order_acquire);
    }
    std::uint64_t droppedAudioBlockCount() const {
        return droppedAudioBlocks_.load(std::memory_order_acquire);
    }
    // True while a take has writers or its asynchronous finalisation is still running.
    bool hasActiveRecording() const;

    // Input diagnostics. Capture start, format change and connector mutations note their stages;
    // frame arrival feeds inputDiagnostics() (noteVideoFrameIngress, noteVideoFrameAdmitted and the
    // current ingress counters).
    QMDeckLinkInputDiagnostics& inputDiagnostics() { return inputDiagnostics_; }
    void noteInputFormatDiagnostic(std::string_view stage, HRESULT result, std::uint32_t displayMode,
                                   std::uint32_t pixelFormat);
    void noteFirstColdCaptureDiagnostic(std::string_view phase, bool exactConnectorRequestPending,
                                        bool cancelled, bool restoreProven);
    void noteFirstColdConnectorRequest(
        QMFirstColdConnectorPhase phase,
        const QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation& mutation);
    void noteFirstColdConnectorSDKResult(const QMDeckLinkProfileStateStore::MutationToken& token, bool set,
                                         HRESULT result, std::int64_t readBack);
    void noteFirstColdConnectorSettled(const QMDeckLinkProfileStateStore::MutationToken& token,
                                       std::int64_t readBack);
    QMDiagnosticDictionary deckLinkInputFormatDiagnostic() const;
    QMDeckLinkInputFrameSequenceSnapshot inputFrameSequenceSnapshot() const;
    // Reads the card's input configuration and status for diagnostics, off the main thread, only under
    // an admitted configuration SDK operation and only while no capture transition runs; otherwise a
    // refusal dictionary {"error": ...}.
    QMDiagnosticDictionary deckLinkInputSDKDiagnostic();

private:
    class BufferedTakeServices;
    QMDeckLinkInputLifecycleReading readInputLifecycle() const;

    QMNativeMediaPositionSlot nativeMediaPositions_;
    std::shared_ptr<BufferedTake> bufferedTake_; // under recordingBoundaryMutex_
    // The binding's formats; its writers are the take's (the input side's take state).
    OrdinaryWriterQueueBinding recordingWriters_;                            // under writerMutex_
    QMFrameSignalReceipt writerContractReceipt_;                             // under writerMutex_
    bool writerContractRequired_ = false;                                    // under writerMutex_
    std::atomic<std::uint64_t> writerGenerationStoppedForContractChange_{0}; // written under writerMutex_
    // Takes whose finalisation still runs: each asynchronous stop with writers and each buffered take
    // closed with finalisation (one take's end never clears another's).
    std::atomic<std::uint32_t> activeTakeFinalisations_{0};
    std::atomic<std::uint64_t> droppedVideoFrames_{0};
    std::atomic<std::uint64_t> droppedAudioBlocks_{0};
    QMDeckLinkInputDiagnostics inputDiagnostics_{QMUptimeNanoseconds};

    // Input frame arrival, the recording media queue and capture start.
    struct FrameArrival;
    friend struct FrameArrival;
    static std::shared_ptr<QMCaptureDeviceInputSide> makeInputSide(QMCaptureDevice& device);
    // Hands one callback's media to the writer queue while recording (never waits). Answers the error
    // to report once the caller holds no lock.
    struct RecordingMedia;
    std::optional<QMDeviceError> enqueueRecordingMedia(RecordingMedia media);
    // On the writer queue: an item queued for that writer generation still belongs to the take (a
    // stop that ran before it took the writers, so it writes nothing).
    bool takeIsCurrent(std::uint64_t writerGeneration) const;
    // Stops the input streams when they run (no runtime call once the card is lost).
    void stopInputStreamsLocked();
    bool inputStreamsRunning_ = false; // under captureLifecycleMutex_
    std::shared_ptr<QMCaptureDeviceInputSide> inputSide_ = makeInputSide(*this);
};
