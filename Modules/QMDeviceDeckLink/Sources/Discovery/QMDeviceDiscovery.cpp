#include "Device/QMDeckLinkConsole.h"
#include "Runtime/QMDeckLinkObject.h"

#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <QMDeviceDeckLink/Discovery/QMDeviceDiscovery.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>

namespace {

std::atomic<std::uint64_t> factoryCreations{0};

// Non-zero while this thread runs a discovery handler: start and stop are then posted, never run
// synchronously on the admission queue (which may be the queue the handler itself runs on).
thread_local std::uint32_t discoveryCallbackDepth = 0;

class CallbackDepthScope {
public:
    CallbackDepthScope() { ++discoveryCallbackDepth; }
    ~CallbackDepthScope() { --discoveryCallbackDepth; }
    CallbackDepthScope(const CallbackDepthScope&) = delete;
    CallbackDepthScope& operator=(const CallbackDepthScope&) = delete;
};

void logException(const char* site) noexcept {
    try {
        throw;
    } catch (const std::exception& exception) {
        QMSDKLogException(site, exception.what());
    } catch (...) {
        QMSDKLogException(site, "unknown C++ exception");
    }
}

// Runs an installation or uninstallation on the admission queue without blocking a thread the queue
// may be waiting on.
void runDiscoveryControl(std::function<void()> operation) {
    const QMDispatchQueue& queue = QMDeckLinkAdmissionQueue();
    if (QMDispatchIsMainThread() || discoveryCallbackDepth != 0) {
        queue.async(std::move(operation));
        return;
    }
    if (queue.isCurrent()) {
        operation();
        return;
    }
    QMThreadAffinityAssertOffMain(__FILE__, __LINE__);
    queue.sync(operation);
}

// The runtime's API version: IDeckLinkAPIInformation's 'vers', 0 when unreadable.
std::int64_t readRuntimeAPIVersion(const QMDeckLinkRuntime& runtime) {
    const com_ptr<IDeckLinkAPIInformation> information = runtime.createAPIInformation();
    if (!information) {
        return 0;
    }
    std::int64_t version = 0;
    return information->GetInt(BMDDeckLinkAPIVersion, &version) == S_OK ? version : 0;
}

} // namespace

struct QMDeviceDiscovery::CallbackState {
    std::mutex mutex;
    bool active = true;
    std::uint64_t runEpoch = 0; // 0: no run is open, nothing is forwarded
    DeviceHandler arrival;
    DeviceHandler removal;
    RuntimeEvaluationHandler runtimeEvaluation;
    // Kept only when a retirement could not uninstall the notifications.
    std::shared_ptr<void> failedRetirementLifetime;

    // Calls the arrival or removal handler of the open run, or retires the device reference on the
    // admission queue so that its last release never happens on the runtime's notification thread.
    void deliver(DeviceHandler CallbackState::*which, com_ptr<IDeckLink> deckLink) {
        DeviceHandler handler;
        std::uint64_t epoch = 0;
        {
            std::lock_guard lock(mutex);
            if (active && runEpoch != 0 && this->*which) {
                handler = this->*which;
                epoch = runEpoch;
            }
        }
        if (handler) {
            CallbackDepthScope depth;
            handler(std::move(deckLink), epoch);
            return;
        }
        auto holder = std::make_shared<com_ptr<IDeckLink>>(std::move(deckLink));
        QMDeckLinkAdmissionQueue().async([holder] { holder->reset(); });
    }
};

class QMDeviceDiscovery::Delegate final : public QMDeckLinkObject<IDeckLinkDeviceNotificationCallback> {
public:
    explicit Delegate(std::shared_ptr<CallbackState> state) : state_(std::move(state)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkDeviceNotificationCallback) {
            return answer(static_cast<IDeckLinkDeviceNotificationCallback*>(this), object);
        }
        return E_NOINTERFACE;
    }

    HRESULT DeckLinkDeviceArrived(IDeckLink* deckLink) override {
        try {
            qmDeckLinkLog(QMDeckLinkLogLevel::standard, "[QMDeckLink] DeckLinkDeviceArrived %p\n",
                          static_cast<void*>(deckLink));
            state_->deliver(&CallbackState::arrival, com_ptr<IDeckLink>::retain(deckLink));
        } catch (...) {
            logException("DeckLink.DeckLinkDeviceArrived");
        }
        return S_OK;
    }

    HRESULT DeckLinkDeviceRemoved(IDeckLink* deckLink) override {
        try {
            state_->deliver(&CallbackState::removal, com_ptr<IDeckLink>::retain(deckLink));
        } catch (...) {
            logException("DeckLink.DeckLinkDeviceRemoved");
        }
        return S_OK;
    }

private:
    std::shared_ptr<CallbackState> state_;
};

struct QMDeviceDiscovery::RegistrationState {
    std::shared_ptr<CallbackState> callbackState;
    std::shared_ptr<void> retainedLifetime;
    com_ptr<Delegate> delegate;
    com_ptr<IDeckLinkDiscovery> discovery;
    std::optional<QMDeckLinkRuntime> runtime; // for the runtime evaluation
    bool available = false;
    std::atomic<bool> notificationsInstalled{false};
    std::atomic<bool> retired{false};
    // The fields below are touched only on the admission queue.
    bool evaluateRuntime = false;
    bool runtimeEvaluated = false;
    bool runtimeReported = false;
    bool discoveryAllowed = false;
    std::atomic<std::int64_t> runtimeAPIVersion{0};

    void closeRun() {
        std::lock_guard lock(callbackState->mutex);
        callbackState->runEpoch = 0;
    }

    // On the admission queue, off the main thread.
    void start(std::uint64_t runEpoch) {
        QMThreadAffinityAssertOnQueue(QMDeckLinkAdmissionQueue(), __FILE__, __LINE__);
        QMThreadAffinityAssertOffMain(__FILE__, __LINE__);
        if (runEpoch == 0 || retired.load(std::memory_order_acquire)) {
            return;
        }
        try {
            qmDeckLinkLog(QMDeckLinkLogLevel::standard, "[QMDeckLink] start() \xE2\x80\x94 discovery=%p\n",
                          static_cast<void*>(discovery.get()));
            if (!discovery || notificationsInstalled.load(std::memory_order_acquire)) {
                return;
            }
            if (evaluateRuntime && !evaluate()) {
                return;
            }
            {
                std::lock_guard lock(callbackState->mutex);
                if (callbackState->active) {
                    callbackState->runEpoch = runEpoch;
                }
            }
            const HRESULT result = discovery->InstallDeviceNotifications(delegate.get());
            if (result == S_OK) {
                notificationsInstalled.store(true, std::memory_order_release);
            } else {
                closeRun();
            }
            qmDeckLinkLog(QMDeckLinkLogLevel::standard, "[QMDeckLink] InstallDeviceNotifications hr=0x%x\n",
                          static_cast<unsigned>(result));
        } catch (...) {
            closeRun();
            logException("DeckLink.discovery.start");
        }
    }

    // The runtime gate of start: false when the runtime is refused.
    bool evaluate() {
        if (!runtimeEvaluated) {
            const std::int64_t version = runtime ? readRuntimeAPIVersion(*runtime) : 0;
            runtimeAPIVersion.store(version, std::memory_order_release);
            discoveryAllowed = QMDeckLinkSDKCompatibility::discoveryAllowed(version);
            runtimeEvaluated = true;
        }
        const std::int64_t version = runtimeAPIVersion.load(std::memory_order_acquire);
        if (!runtimeReported) {
            runtimeReported = true;
            RuntimeEvaluationHandler handler;
            {
                std::lock_guard lock(callbackState->mutex);
                if (callbackState->active) {
                    handler = callbackState->runtimeEvaluation;
                }
            }
            if (handler) {
                CallbackDepthScope depth;
                handler(version);
            }
        }
        const char* label = QMDeckLinkSDKCompatibility::diagnosticLabel(version);
        if (!discoveryAllowed) {
            qmDeckLinkLog(QMDeckLinkLogLevel::fault,
                          "[QMDeckLink] discovery blocked \xE2\x80\x94 runtime=0x%llx policy=%s",
                          static_cast<unsigned long long>(version), label);
            return false;
        }
        if (QMDeckLinkSDKCompatibility::canUseLegacyFallback(version)) {
            qmDeckLinkLog(
                QMDeckLinkLogLevel::standard,
                "[QMDeckLink] legacy fallback runtime admitted \xE2\x80\x94 runtime=0x%llx policy=%s",
                static_cast<unsigned long long>(version), label);
        }
        return true;
    }

    // On the admission queue, off the main thread.
    void stop() {
        QMThreadAffinityAssertOnQueue(QMDeckLinkAdmissionQueue(), __FILE__, __LINE__);
        QMThreadAffinityAssertOffMain(__FILE__, __LINE__);
        try {
            if (!discovery || !notificationsInstalled.load(std::memory_order_acquire)) {
                return;
            }
            const HRESULT result = discovery->UninstallDeviceNotifications();
            if (result == S_OK) {
                notificationsInstalled.store(false, std::memory_order_release);
            }
            qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                          "[QMDeckLink] UninstallDeviceNotifications hr=0x%x installed=%d\n",
                          static_cast<unsigned>(result), notificationsInstalled.load() ? 1 : 0);
        } catch (...) {
            logException("DeckLink.discovery.stop");
        }
    }

    // Last work of a registration, on the admission queue.
    void retire() {
        stop();
        if (!notificationsInstalled.load(std::memory_order_acquire)) {
            discovery.reset();
            delegate.reset();
            retainedLifetime.reset();
            return;
        }
        qmDeckLinkLog(QMDeckLinkLogLevel::fault,
                      "[QMDeckLink] final Uninstall failed; quarantining discovery/callback to prevent UAF");
        {
            std::lock_guard lock(callbackState->mutex);
            callbackState->failedRetirementLifetime = std::move(retainedLifetime);
        }
        // The runtime may still call the delegate: both objects stay valid for the rest of the process.
        [[maybe_unused]] IDeckLinkDiscovery* keptDiscovery = discovery.detach();
        [[maybe_unused]] Delegate* keptDelegate = delegate.detach();
    }
};

QMDeviceDiscovery::QMDeviceDiscovery() : QMDeviceDiscovery(QMDeckLinkRuntime::shared()) {}

QMDeviceDiscovery::QMDeviceDiscovery(const QMDeckLinkRuntime& runtime)
    : QMDeviceDiscovery(
          &runtime,
          [&runtime] {
              if (QMShouldSuppressDeckLinkFactories()) {
                  return com_ptr<IDeckLinkDiscovery>();
              }
              factoryCreations.fetch_add(1, std::memory_order_relaxed);
              return runtime.createDiscovery();
          }(),
          true, 0, false) {
    qmDeckLinkLog(QMDeckLinkLogLevel::standard, "[QMDeckLink] CreateDeckLinkDiscoveryInstance() -> %p\n",
                  static_cast<void*>(registration_->discovery.get()));
}

QMDeviceDiscovery::QMDeviceDiscovery(com_ptr<IDeckLinkDiscovery>&& discovery)
    : QMDeviceDiscovery(nullptr, std::move(discovery), false, 0, false) {}

QMDeviceDiscovery::QMDeviceDiscovery(com_ptr<IDeckLinkDiscovery>&& discovery, std::int64_t runtimeAPIVersion)
    : QMDeviceDiscovery(nullptr, std::move(discovery), true, runtimeAPIVersion, true) {}

QMDeviceDiscovery::QMDeviceDiscovery(const QMDeckLinkRuntime* runtime,
                                     com_ptr<IDeckLinkDiscovery>&& discovery, bool evaluateRuntime,
                                     std::int64_t knownVersion, bool versionKnown)
    : callbackState_(std::make_shared<CallbackState>()),
      registration_(std::make_shared<RegistrationState>()) {
    registration_->callbackState = callbackState_;
    registration_->delegate = make_com_ptr<Delegate>(callbackState_);
    registration_->discovery = std::move(discovery);
    registration_->available = static_cast<bool>(registration_->discovery) && registration_->delegate;
    if (!registration_->delegate) {
        registration_->discovery.reset(); // without a callback object nothing can be installed
    }
    if (runtime != nullptr) {
        registration_->runtime.emplace(*runtime);
    }
    registration_->evaluateRuntime = evaluateRuntime;
    if (versionKnown) {
        registration_->runtimeAPIVersion.store(knownVersion, std::memory_order_release);
        registration_->discoveryAllowed = QMDeckLinkSDKCompatibility::discoveryAllowed(knownVersion);
        registration_->runtimeEvaluated = true;
    }
}

QMDeviceDiscovery::~QMDeviceDiscovery() {
    {
        std::lock_guard lock(callbackState_->mutex);
        callbackState_->active = false;
        callbackState_->runEpoch = 0;
        callbackState_->arrival = nullptr;
        callbackState_->removal = nullptr;
        callbackState_->runtimeEvaluation = nullptr;
    }
    std::shared_ptr<RegistrationState> registration = std::move(registration_);
    registration->retired.store(true, std::memory_order_release);
    QMDeckLinkAdmissionQueue().async([registration] { registration->retire(); });
}

void QMDeviceDiscovery::onDeviceArrival(DeviceHandler handler) {
    std::lock_guard lock(callbackState_->mutex);
    if (callbackState_->active) {
        callbackState_->arrival = std::move(handler);
    }
}

void QMDeviceDiscovery::onDeviceRemoval(DeviceHandler handler) {
    std::lock_guard lock(callbackState_->mutex);
    if (callbackState_->active) {
        callbackState_->removal = std::move(handler);
    }
}

void QMDeviceDiscovery::onRuntimeEvaluation(RuntimeEvaluationHandler handler) {
    std::lock_guard lock(callbackState_->mutex);
    if (callbackState_->active) {
        callbackState_->runtimeEvaluation = std::move(handler);
    }
}

void QMDeviceDiscovery::start(std::uint64_t runEpoch) {
    runDiscoveryControl([registration = registration_, runEpoch] { registration->start(runEpoch); });
}

void QMDeviceDiscovery::stop() {
    {
        std::lock_guard lock(callbackState_->mutex);
        callbackState_->runEpoch = 0;
    }
    runDiscoveryControl([registration = registration_] { registration->stop(); });
}

bool QMDeviceDiscovery::available() const {
    return registration_->available;
}

bool QMDeviceDiscovery::notificationsInstalled() const {
    return registration_->notificationsInstalled.load(std::memory_order_acquire);
}

std::int64_t QMDeviceDiscovery::runtimeAPIVersion() const {
    return registration_->runtimeAPIVersion.load(std::memory_order_acquire);
}

void QMDeviceDiscovery::retainUntilRetired(std::shared_ptr<void> lifetime) {
    // Replaced on the admission queue, where the retirement reads it.
    runDiscoveryControl([registration = registration_, lifetime = std::move(lifetime)]() mutable {
        registration->retainedLifetime = std::move(lifetime);
    });
}

std::uint64_t QMDeviceDiscovery::factoryCreationCountForDiagnostics() {
    return factoryCreations.load(std::memory_order_relaxed);
}
