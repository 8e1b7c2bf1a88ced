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
#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>
#include <QMDeviceDeckLink/Device/QMDeviceEvents.h>
#include <QMDeviceDeckLink/Device/QMDeviceIOState.h>
#include <QMDeviceDeckLink/Device/QMLatestOnlyWorkerSlot.h>
#include <QMDeviceDeckLink/Input/QMDeckLinkVideoDeliveryReceipt.h>
#include <QMDeviceDeckLink/Recording/QMRecordingWriter.h>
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
#include <utility>
#include <vector>

class QMNoAppendWatchdog;
class QMRecordingTimeline;
class QMSignalLossGrace;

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

    // IDeckLinkInputCallback. The device does not capture yet: both answer S_OK and do nothing else.
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags detectedSignalFlags) override;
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

    // ---- Recording stop, signal-loss grace and the no-append watchdog ----
    // Listeners are replaced under writerMutex and called on a copy, outside every device lock, on
    // whichever of the device's threads raises the event.
    using StatusListener = std::function<void(QMCaptureDevice&, QMDeviceStatus)>;
    using ErrorListener = std::function<void(QMCaptureDevice&, QMDeviceError)>;
    // (device, attempt path, final path, completed)
    using RecordingFinalizationListener =
        std::function<void(QMCaptureDevice&, const std::string&, const std::string&, bool)>;
    void setStatusListener(StatusListener listener);
    void setErrorListener(ErrorListener listener);
    void setRecordingFinalizationListener(RecordingFinalizationListener listener);

    // Replaces the uptime clock (nanoseconds) that the recording timeline, the signal-loss grace and
    // the no-append watchdog read; tests pass a virtual clock. Call before the first take, before any
    // capture callback can arrive.
    void useRecordingClock(std::function<std::uint64_t()> uptimeNanoseconds);
    std::uint64_t recordingUptimeNanoseconds() const { return recordingClock_(); }

    // Under stateMutex: moves ioState from expected to next. A change to a different value advances
    // the lifecycle generation by 2 (written to generation when given) and sends status 0 (through
    // the recording notice order when asynchronous). False, with nothing changed, when ioState was
    // not expected.
    bool setStateIfCurrent(QMDeviceIOState expected, QMDeviceIOState next, std::uint64_t* generation,
                           bool asynchronous);
    // Starts a take on a running device with these writers: the device moves to recording, the take
    // gets a new stop entry and writer generation, and the no-append watchdog starts when a required
    // writer is among them. Answers the writer generation, or 0 (nothing changed) when the device is
    // not running, has no writer queue or the take has no writer.
    std::uint64_t record(std::vector<std::shared_ptr<QMRecordingWriter>> writers);
    // Ends the current take; exactly one request owns the stop of a take and runs it on writerQueue,
    // where the take's writers live. An asynchronous stop finishes the writers normally and reports
    // later; a synchronous one abandons them, keeping what is already public. A request for a take
    // that already stopped, or stops elsewhere, returns once that stop is done. Any thread.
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
    // True while a take has writers or its asynchronous finalisation is still running.
    bool hasActiveRecording() const;
    // The final paths of the take that completed last.
    std::vector<std::string> lastCompletedPaths() const;
    std::uint64_t currentWriterGeneration() const;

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

    // ---- Recording stop, signal-loss grace and the no-append watchdog ----
    // Lock order: recordingControlMutex_, recordingBoundaryMutex_, the stop scheduling state's lock,
    // writerMutex_; recordingBoundaryMutex_ before the timeline's pause and timeline mutexes. The
    // components are made by the device's recording source file (held by shared_ptr so the other
    // translation units of the device need not see them; the device is their only owner).
    static std::shared_ptr<QMRecordingTimeline> makeRecordingTimeline(QMCaptureDevice& device);
    static std::shared_ptr<QMNoAppendWatchdog> makeNoAppendWatchdog();
    static std::shared_ptr<QMSignalLossGrace> makeSignalLossGrace();
    void stopRecordingOnWriterQueue(bool asynchronous);
    // Takes the caller's retarget out of its thread's slot and installs it for the stop; false when it
    // was refused (and answered), which ends the stop request.
    bool installCallersStopRetarget(bool asynchronous);
    void applyStopRetarget(const std::shared_ptr<PendingStopRetarget>& retarget, bool asynchronous,
                           std::uint64_t writerGeneration,
                           const std::vector<std::shared_ptr<QMRecordingWriter>>& writers);
    void runSignalLossGraceExpiry(const QMDeckLinkVideoDeliveryReceipt& captured,
                                  std::uint64_t writerGeneration);
    void startNoAppendWatchdogLocked();
    void stopNoAppendWatchdogLocked();
    void stopNoVideoAppendRun(std::uint64_t writerGeneration, std::uint8_t terminal);
    void notifyStatus(QMDeviceStatus status, bool asynchronous);
    void notifyError(QMDeviceError error, bool asynchronous);
    void notifyRecordingFinalization(const std::string& attemptPath, const std::string& finalPath,
                                     bool success, bool asynchronous);
    // Runs the function on recordingPlateQueue after writerQueue drained and the capture lifecycle lock
    // could be taken, so the take's owners see the notice after the stop.
    void deliverRecordingNoticeAfterOwners(std::function<void()> notice);
    // First step of destruction: the watchdog is cancelled and writerQueue drained, so no watchdog
    // tick can still be running on this object.
    void endRecordingWorkForTeardown();
    bool onWriterQueue() const;

    std::function<std::uint64_t()> recordingClock_ = QMUptimeNanoseconds; // set before the first take
    std::mutex recordingControlMutex_;
    std::mutex recordingBoundaryMutex_;
    std::mutex captureFormatAdmissionMutex_;
    std::atomic<std::uint64_t> recordingAdmissionTicketCounter_{0};
    std::atomic<std::uint64_t> recordingAdmissionsCancelledThrough_{0};
    // Pause state, paused spans, stream clock, rails, PCM fill capture gate and video axis suspension.
    const std::shared_ptr<QMRecordingTimeline> recordingTimeline_ = makeRecordingTimeline(*this);
    std::vector<std::shared_ptr<QMRecordingWriter>> writers_;     // under writerMutex_
    std::uint64_t currentWriterGeneration_ = 0;                   // under writerMutex_; 0: no take
    std::uint64_t lastIssuedWriterGeneration_ = 0;                // under writerMutex_
    std::vector<std::string> lastCompletedPaths_;                 // under writerMutex_
    std::shared_ptr<PendingStopRetarget> installedStopRetarget_;  // under writerMutex_; one at a time
    StatusListener statusListener_;                               // under writerMutex_
    ErrorListener errorListener_;                                 // under writerMutex_
    RecordingFinalizationListener recordingFinalizationListener_; // under writerMutex_
    const std::shared_ptr<QMNoAppendWatchdog> noAppendWatchdog_ =
        makeNoAppendWatchdog(); // under writerMutex_
    const std::shared_ptr<QMSignalLossGrace> signalLossGrace_ = makeSignalLossGrace();
    // Takes whose asynchronous finalisation still runs (one take's end never clears another's).
    std::atomic<std::uint32_t> activeTakeFinalisations_{0};
    std::atomic<bool> forcedStop_{false};
    std::atomic<bool> appendedNoVideo_{false};
};
