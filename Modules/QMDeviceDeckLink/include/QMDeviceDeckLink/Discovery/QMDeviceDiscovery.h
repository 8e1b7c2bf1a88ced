#pragma once
// DeckLink hot-plug discovery: installs the runtime's device notifications for one discovery run at a
// time and forwards every arrival and removal, with the run epoch during which it happened, to the
// owner's handlers. The installed runtime is evaluated once, before the first installation, and a
// runtime the compatibility policy refuses gets no installation at all.
//
// Ownership: the owner (the engine bridge) holds the discovery. Its registration (the runtime's
// discovery object and the callback object the runtime calls) outlives it until its retirement has
// run on the DeckLink admission queue; when the runtime refuses to uninstall, both are kept alive for
// the rest of the process, so the runtime never calls into freed memory.
//
// Threads: construct, set handlers, start, stop and destroy on any thread (the main thread included).
// start and stop run their work on the DeckLink admission queue: posted from the main thread or from
// inside a handler, synchronously from any other thread. Arrival and removal handlers are called on
// the runtime's notification thread, the runtime-evaluation handler on the admission queue; no lock
// is held while a handler runs.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <cstdint>
#include <functional>
#include <memory>

class QMDeckLinkRuntime;

class QMDeviceDiscovery {
public:
    // (the device, with a reference of its own; the run epoch given to start)
    using DeviceHandler = std::function<void(com_ptr<IDeckLink>, std::uint64_t runEpoch)>;
    // (the API version of the loaded runtime; 0 when it could not be read)
    using RuntimeEvaluationHandler = std::function<void(std::int64_t runtimeAPIVersion)>;

    // The production discovery on the process's runtime (QMDeckLinkRuntime::shared()).
    QMDeviceDiscovery();
    // The same on a given runtime: counts one factory creation and creates the runtime's discovery
    // object; the installed runtime is evaluated before the first installation. Makes no factory call
    // (and counts none) when QM_DISABLE_DECKLINK suppresses the factories.
    explicit QMDeviceDiscovery(const QMDeckLinkRuntime& runtime);
    // Adopts the given discovery object, which may be null: a null object makes an unavailable
    // discovery that never calls the runtime. No runtime evaluation.
    explicit QMDeviceDiscovery(com_ptr<IDeckLinkDiscovery>&& discovery);
    // Adopts the object with the runtime's API version already known; the policy decision is made at once.
    QMDeviceDiscovery(com_ptr<IDeckLinkDiscovery>&& discovery, std::int64_t runtimeAPIVersion);
    // Deactivates (no handler is called after this returns) and queues the retirement.
    ~QMDeviceDiscovery();
    QMDeviceDiscovery(const QMDeviceDiscovery&) = delete;
    QMDeviceDiscovery& operator=(const QMDeviceDiscovery&) = delete;

    // Replace the handlers; ignored once the discovery is being destroyed.
    void onDeviceArrival(DeviceHandler handler);
    void onDeviceRemoval(DeviceHandler handler);
    // Called at most once per discovery, at the first start that evaluates the runtime.
    void onRuntimeEvaluation(RuntimeEvaluationHandler handler);

    // Opens the run runEpoch (non-zero) and installs the notifications, unless they are installed
    // already, the discovery is unavailable or the runtime is refused. Arrivals of the devices already
    // present follow on the notification thread.
    void start(std::uint64_t runEpoch);
    // Closes the run at once (nothing more is forwarded from this moment), then uninstalls.
    void stop();

    bool available() const;
    bool notificationsInstalled() const;
    // The loaded runtime's API version as evaluated (0 until evaluated, or when unreadable).
    std::int64_t runtimeAPIVersion() const;

    // Keeps the object alive until the discovery has been retired (replaces an earlier one).
    void retainUntilRetired(std::shared_ptr<void> lifetime);

    // How many discovery objects the process created through the runtime's factory.
    static std::uint64_t factoryCreationCountForDiagnostics();

    struct CallbackState;
    struct RegistrationState;
    class Delegate;

private:
    QMDeviceDiscovery(const QMDeckLinkRuntime* runtime, com_ptr<IDeckLinkDiscovery>&& discovery,
                      bool evaluateRuntime, std::int64_t knownVersion, bool versionKnown);

    std::shared_ptr<CallbackState> callbackState_;
    std::shared_ptr<RegistrationState> registration_;
};
