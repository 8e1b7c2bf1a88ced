#include "Device/QMDeckLinkConsole.h"
#include "Device/QMDeckLinkContainedRuntimeCall.h"
#include "Diagnostics/QMDeckLinkFailureReports.h"
#include "Recording/QMRecordingIntegrity.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Device/QMDeckLinkDeviceID.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadRole.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

const char kQMFileWriterQueueSpecificKey = 0;

namespace {

// Set by a physical loss: the runtime's objects for the card are gone.
constexpr std::uint64_t kSDKAdmissionPhysicalLoss = 1ull << 63;

std::string lowercaseApplicationIdentifier() {
    std::string text = QM_APPLICATION_IDENTIFIER;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A serial queue of the device with its role's attributes; a role the table does not know ends the
// process (QMThreadSerialQueueAttributes).
QMDispatchQueue makeOwnedSerialQueue(const std::string& label, QMThreadRole role, bool tagged) {
    QMDispatchQueue queue = QMDispatchQueue::makeSerial(label, QMThreadSerialQueueAttributes(role));
    if (tagged) {
        QMThreadAffinityTagQueue(queue);
    }
    return queue;
}

std::string deviceQueueLabel(const char* name) {
    return lowercaseApplicationIdentifier() + "." + name;
}

std::string copyAndFree(BMDString text) {
    std::string copied = text != nullptr ? text : "";
    std::free(const_cast<char*>(text));
    return copied;
}

} // namespace

QMCaptureDevice::QMCaptureDevice(com_ptr<IDeckLink>& deckLink)
    : deckLink_(deckLink), backingDeckLink_(deckLink.get()),
      recordingPlateQueue_(makeOwnedSerialQueue(deviceQueueLabel("decklink.recording-plate"),
                                                QMThreadRoleRecordingWriter, true)) {
    profileStore_.bindOutputAdmissionDevice(backingDeckLink_);
    com_ptr<IDeckLinkProfileAttributes> attributes;
    if (!deckLink_ || deckLink_.query(IID_IDeckLinkProfileAttributes, attributes) != S_OK) {
        return;
    }
    BMDString name = nullptr;
    const HRESULT nameResult = containedRuntimeCall(
        "DeckLink.construct", [&] { return attributes->GetString(BMDDeckLinkDisplayName, &name); });
    displayName_ = nameResult == S_OK ? copyAndFree(name) : std::string();
    try {
        deviceID_.store(QMDeckLinkDeviceIDOf(deckLink_.get()), std::memory_order_release);
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.construct", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.construct", "unknown C++ exception");
    }
    ensureRecordingWriterQueue();
    programOutProcessedQueue_ =
        makeOwnedSerialQueue(deviceQueueLabel("programout.processed"), QMThreadRoleLiveProcessing, true);
    programOutReopenQueue_ =
        makeOwnedSerialQueue(deviceQueueLabel("programout.reopen"), QMThreadRoleLiveProcessing, false);
    programOutGradeQueue_ =
        makeOwnedSerialQueue(deviceQueueLabel("programout.grade"), QMThreadRoleLiveProcessing, false);
    referenceStatusQueue_ =
        makeOwnedSerialQueue(deviceQueueLabel("decklink.reference-status"), QMThreadRoleBackground, false);
}

QMCaptureDevice::~QMCaptureDevice() {
    endRecordingWorkForTeardown();
    const bool finalized = hardwareCleanupFinalized_.load(std::memory_order_acquire);
    if (!finalized) {
        publishFullDisableRequest();
        std::lock_guard lock(captureLifecycleMutex_);
        disabled_ = true;
        acceptInputCallbacks_.store(false, std::memory_order_release);
    }
    if (!finalized && !retryHardwareCleanup()) {
        QMDeckLinkFailureReports::write(
            QMDeckLinkFailureReports::destructorReachedWithHardwareCleanupPending());
        // Hardware the driver may still use is never released twice or while in use.
        std::lock_guard lock(captureLifecycleMutex_);
        [[maybe_unused]] IUnknown* kept[] = {notification_.detach(),  profileManager_.detach(),
                                             output_.detach(),        input_.detach(),
                                             configuration_.detach(), deckLink_.detach()};
    }
    programOutReopenQueue_.reset();
    retireCaptureAudioPublication();
    QMRecordingIntegrity::forgetStopSchedulingState(this);
}

HRESULT QMCaptureDevice::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkInputCallback) {
        *object = static_cast<IDeckLinkInputCallback*>(this);
    } else if (iid == IID_IDeckLinkNotificationCallback) {
        *object = static_cast<IDeckLinkNotificationCallback*>(this);
    } else if (iid == IID_IDeckLinkProfileCallback) {
        *object = static_cast<IDeckLinkProfileCallback*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG QMCaptureDevice::AddRef() {
    return references_.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG QMCaptureDevice::Release() {
    const std::uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left != 0) {
        return left;
    }
    if (hardwareCleanupFinalized_.load(std::memory_order_acquire)) {
        delete this;
        return 0;
    }
    // The cleanup below may hand this object to the runtime and back (a callback removal adds and
    // drops a reference): the count is held at 1 meanwhile, so such a pair cannot delete it twice.
    references_.store(1, std::memory_order_release);
    publishFullDisableRequest();
    {
        std::lock_guard lock(captureLifecycleMutex_);
        disabled_ = true;
        acceptInputCallbacks_.store(false, std::memory_order_release);
    }
    if (!retryHardwareCleanup()) {
        QMDeckLinkFailureReports::write(
            QMDeckLinkFailureReports::finalReleaseBlockedByPendingHardwareCleanup());
        return references_.load(std::memory_order_acquire);
    }
    const std::uint32_t remaining = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0) {
        delete this;
    }
    return remaining;
}

bool QMCaptureDevice::init(std::int64_t runtimeAPIVersion) {
    std::lock_guard lock(captureLifecycleMutex_);
    if (!deckLink_) {
        return false;
    }
    try {
        hasInput_ =
            QMDeckLinkAcquireInput(deckLink_.get(), runtimeAPIVersion, input_, &inputGeneration_) == S_OK;
        QMDeckLinkAcquireOutput(deckLink_.get(), runtimeAPIVersion, output_, &outputGeneration_);
        deckLink_.query(IID_IDeckLinkConfiguration, configuration_);
        deckLink_.query(IID_IDeckLinkNotification, notification_);
        deckLink_.query(IID_IDeckLinkProfileManager, profileManager_);

        runtimeAPIVersion_ = runtimeAPIVersion;
        // The first profile snapshot, read from the card's attributes (the defaults when it has none).
        auto receipt = profileStore_.snapshotWithMutationToken();
        if (!updateIfProfileTransitionCurrent(receipt.token, std::nullopt)) {
            profileStore_.publishProfileIfCurrent(receipt.snapshot, receipt.token);
        }
        const QMDeckLinkProfileSnapshot snapshot = profileStore_.snapshot();
        hasReferenceInput_.store(snapshot.hasReferenceInput ? 1 : 0);

        // A stable hardware identifier: the card's own identifiers, not the registry's (remappable) ID.
        char uid[64];
        std::snprintf(uid, sizeof uid, "DeckLink-%016llx-%016llx",
                      static_cast<unsigned long long>(snapshot.persistentID),
                      static_cast<unsigned long long>(snapshot.topologicalID));
        {
            std::lock_guard identity(identityMutex_);
            deviceUID_ = uid;
        }

        if (profileManager_) {
            profileCallbackInstalled_ = profileManager_->SetCallback(this) == S_OK;
        }
        subscribeNotificationsLocked();
        return input_ || output_;
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.init", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.init", "unknown C++ exception");
    }
    return false;
}

bool QMCaptureDevice::canCapture() const {
    std::lock_guard lock(captureLifecycleMutex_);
    const bool profileReady = !profileManager_ || profileCallbackInstalled_;
    return QMDeckLinkCurrentProfileMayCapture(static_cast<bool>(input_),
                                              static_cast<std::uint8_t>(inputGeneration_),
                                              profileStore_.snapshot(), profileReady);
}

std::int64_t QMCaptureDevice::getDeviceID() const {
    return deviceID_.load(std::memory_order_acquire);
}

void QMCaptureDevice::setDeviceID(std::int64_t deviceID) {
    deviceID_.store(deviceID, std::memory_order_release);
}

QMDeviceIOState QMCaptureDevice::getDeviceIOState() const {
    return ioState_.load(std::memory_order_acquire);
}

std::uint64_t QMCaptureDevice::lifecycleGeneration() const {
    return lifecycleGeneration_.load(std::memory_order_acquire);
}

bool QMCaptureDevice::isPhysicallyLost() const {
    return physicallyLost_.load(std::memory_order_acquire);
}

bool QMCaptureDevice::hardwareCleanupFinalized() const {
    return hardwareCleanupFinalized_.load(std::memory_order_acquire);
}

std::string QMCaptureDevice::getDeviceUID() const {
    std::lock_guard lock(identityMutex_);
    return deviceUID_;
}

void QMCaptureDevice::markPhysicalDeviceLost() {
    lifecycleGeneration_.fetch_add(2, std::memory_order_acq_rel);
    physicallyLost_.store(true, std::memory_order_release);
    sdkAdmissionWord_.fetch_or(kSDKAdmissionPhysicalLoss, std::memory_order_acq_rel);
}

void QMCaptureDevice::publishProgramOutTargetRuntimePermanentRevocation() {
    programOutTargetRevoked_.store(true, std::memory_order_release);
    publishFullDisableRequest();
}

void QMCaptureDevice::closeProgramOutTargetRuntimeGate() {
    // No program-out target runtime gate is made yet: nothing can attach through it.
}

void QMCaptureDevice::beginLifecycleChange() {
    std::lock_guard lock(stateMutex_);
    lifecycleChangesInFlight_.fetch_add(1, std::memory_order_acq_rel);
    lifecycleGeneration_.fetch_add(1, std::memory_order_acq_rel);
}

void QMCaptureDevice::endLifecycleChange() {
    std::lock_guard lock(stateMutex_);
    lifecycleGeneration_.fetch_add(1, std::memory_order_acq_rel);
    lifecycleChangesInFlight_.fetch_sub(1, std::memory_order_acq_rel);
}

void QMCaptureDevice::disable() {
    publishProgramOutTargetRuntimePermanentRevocation();
    closeProgramOutTargetRuntimeGate();
    beginLifecycleChange();
    bool failed = false;
    {
        std::lock_guard lock(captureLifecycleMutex_);
        disabled_ = true;
        acceptInputCallbacks_.store(false, std::memory_order_release);
        disableInputsLocked();
        failed = videoInputEnabled_ || audioInputEnabled_;
    }
    if (failed) {
        std::lock_guard lock(stateMutex_);
        if (ioState_.exchange(QMDeviceIOState::error, std::memory_order_acq_rel) != QMDeviceIOState::error) {
            lifecycleGeneration_.fetch_add(2, std::memory_order_acq_rel);
        }
    }
    endLifecycleChange();
}

void QMCaptureDevice::retireCaptureAudioPublication() {
    // Nothing publishes the device's audio to the monitor mixer yet; the flag keeps the exchange once.
    captureAudioPublished_.exchange(false, std::memory_order_acq_rel);
}

void QMCaptureDevice::publishFullDisableRequest() {
    hdmiStartupRecoveryGeneration_->fetch_add(1, std::memory_order_acq_rel);
    std::lock_guard admission(sdkOperationAdmissionMutex_);
    if (fullDisableRequested_.load(std::memory_order_acquire)) {
        return;
    }
    profileStore_.markUnavailable();
    fullDisableRequested_.store(true, std::memory_order_release);
    { std::lock_guard requests(inputConnectionRequestMutex_); }
    inputConnectionRequestChanged_.notify_all();
    {
        // A waiter between its check and its wait cannot miss the wake-up.
        std::lock_guard drain(sdkOperationDrainMutex_);
    }
    sdkOperationDrained_.notify_all();
}

bool QMCaptureDevice::fullDisableRequested() const {
    return fullDisableRequested_.load(std::memory_order_acquire);
}

bool QMCaptureDevice::retryHardwareCleanup() {
    const bool capture = retryCaptureCleanup();
    const bool programOut = retryProgramOutCleanup();
    return capture && programOut;
}

bool QMCaptureDevice::retryCaptureCleanup() {
    std::lock_guard lock(captureLifecycleMutex_);
    const bool full = fullDisableRequested_.load(std::memory_order_acquire);
    if (!disabled_) {
        if (!full) {
            return true;
        }
        disabled_ = true;
    }
    {
        std::lock_guard writer(writerMutex_);
        stopNoAppendWatchdogLocked();
    }
    acceptInputCallbacks_.store(false, std::memory_order_release);
    if (full && configurationSDKOperationsInFlight_.load(std::memory_order_acquire) != 0) {
        return false;
    }
    disableInputsLocked();
    if (full) {
        unregisterDeviceCallbacksLocked();
    }
    if (captureCleanupPendingLocked()) {
        return false;
    }
    disabled_ = false;
    return true;
}

bool QMCaptureDevice::retryProgramOutCleanup() {
    // Same-device program output is not opened by this device yet: no program-out hardware is held.
    return true;
}

bool QMCaptureDevice::isHardwareCleanupPending() const {
    std::lock_guard lock(captureLifecycleMutex_);
    return captureCleanupPendingLocked();
}

bool QMCaptureDevice::captureCleanupPendingLocked() const {
    return videoInputEnabled_ || audioInputEnabled_ || deckLinkCallbacksInFlight_.load() != 0 ||
           configurationSDKOperationsInFlight_.load(std::memory_order_acquire) != 0;
}

void QMCaptureDevice::disableInputsLocked() {
    stopInputStreamsLocked();
    if (physicallyLost_.load(std::memory_order_acquire)) {
        // The removal ended the card's streams; its objects are gone and are not called again.
        videoInputEnabled_ = false;
        audioInputEnabled_ = false;
        return;
    }
    if (videoInputEnabled_ && input_ && containedRuntimeCall("DeckLink.disableVideoInput", [&] {
                                            return input_->DisableVideoInput();
                                        }) == S_OK) {
        videoInputEnabled_ = false;
    }
    if (audioInputEnabled_ && input_ && containedRuntimeCall("DeckLink.disableAudioInput", [&] {
                                            return input_->DisableAudioInput();
                                        }) == S_OK) {
        audioInputEnabled_ = false;
    }
}

void QMCaptureDevice::subscribeNotificationsLocked() {
    if (!notification_ || notificationsSubscribed_) {
        return;
    }
    const HRESULT preferences = containedRuntimeCall("DeckLink.subscribeNotifications", [&] {
        return notification_->Subscribe(bmdPreferencesChanged, this);
    });
    const HRESULT status = containedRuntimeCall(
        "DeckLink.subscribeNotifications", [&] { return notification_->Subscribe(bmdStatusChanged, this); });
    notificationsSubscribed_ = preferences == S_OK || status == S_OK;
}

void QMCaptureDevice::unregisterDeviceCallbacksLocked() {
    if (physicallyLost_.load(std::memory_order_acquire)) {
        return;
    }
    if (notificationsSubscribed_ && notification_) {
        // Unsubscribe returns once no notification for the topic runs.
        const HRESULT preferences = containedRuntimeCall("DeckLink.unsubscribeNotifications", [&] {
            return notification_->Unsubscribe(bmdPreferencesChanged, this);
        });
        const HRESULT status = containedRuntimeCall("DeckLink.unsubscribeNotifications", [&] {
            return notification_->Unsubscribe(bmdStatusChanged, this);
        });
        notificationsSubscribed_ = preferences != S_OK || status != S_OK;
    }
    if (!profileCallbackInstalled_ || !profileManager_) {
        return;
    }
    if (containedRuntimeCall("DeckLink.unregisterProfileCallback",
                             [&] { return profileManager_->SetCallback(nullptr); }) == S_OK) {
        profileCallbackInstalled_ = false;
    }
}

bool QMCaptureDevice::finalizeRetiredCaptureCleanup() {
    if (hardwareCleanupFinalized_.load(std::memory_order_acquire)) {
        return true;
    }
    disable();
    if (!retryHardwareCleanup() || isHardwareCleanupPending()) {
        return false;
    }
    retireCaptureAudioPublication();
    std::vector<com_ptr<IUnknown>> released;
    {
        std::lock_guard lock(captureLifecycleMutex_);
        released.emplace_back(std::move(output_));
        released.emplace_back(std::move(input_));
        released.emplace_back(std::move(notification_));
        released.emplace_back(std::move(profileManager_));
        released.emplace_back(std::move(configuration_));
        released.emplace_back(std::move(deckLink_));
    }
    // The card may be freed with the last release and its address reused by another card: the
    // registry must not answer this store for it any longer.
    profileStore_.bindOutputAdmissionDevice(nullptr);
    released.clear(); // outside the lock: a release may call back into the device
    hardwareCleanupFinalized_.store(true, std::memory_order_release);
    return true;
}

QMCaptureDevice::SDKOperationAdmission QMCaptureDevice::admitConfigurationSDKOperation() {
    std::lock_guard admission(sdkOperationAdmissionMutex_);
    if (fullDisableRequested_.load(std::memory_order_acquire) ||
        physicallyLost_.load(std::memory_order_acquire)) {
        return {};
    }
    configurationSDKOperationsInFlight_.fetch_add(1, std::memory_order_acq_rel);
    return SDKOperationAdmission(this);
}

void QMCaptureDevice::endSDKOperation() {
    if (configurationSDKOperationsInFlight_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        { std::lock_guard drain(sdkOperationDrainMutex_); }
        sdkOperationDrained_.notify_all();
    }
}

QMCaptureDevice::SDKOperationAdmission::SDKOperationAdmission(SDKOperationAdmission&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)) {}

QMCaptureDevice::SDKOperationAdmission&
QMCaptureDevice::SDKOperationAdmission::operator=(SDKOperationAdmission&& other) noexcept {
    if (this != &other) {
        release();
        device_ = std::exchange(other.device_, nullptr);
    }
    return *this;
}

QMCaptureDevice::SDKOperationAdmission::~SDKOperationAdmission() {
    release();
}

void QMCaptureDevice::SDKOperationAdmission::release() {
    if (QMCaptureDevice* device = std::exchange(device_, nullptr); device != nullptr) {
        device->endSDKOperation();
    }
}

void QMCaptureDevice::ensureRecordingWriterQueue() {
    std::lock_guard lock(writerMutex_);
    if (writerQueue_) {
        return;
    }
    QMDispatchQueue queue = makeOwnedSerialQueue(std::string(QM_METADATA_KEY_PREFIX) + ".filewriter",
                                                 QMThreadRoleRecordingWriter, true);
    queue.setSpecific(&kQMFileWriterQueueSpecificKey, &kQMFileWriterQueueSpecificKey);
    writerQueue_ = std::move(queue);
}

std::optional<QMDispatchQueue> QMCaptureDevice::writerQueue() const {
    std::lock_guard lock(writerMutex_);
    return writerQueue_;
}
