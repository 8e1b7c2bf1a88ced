#pragma once
// The strong hold a callback takes on the weakly held bridge for one call. When the lease ends off
// the main thread its hold is handed to the main queue, so the bridge's last release, and with it
// the bridge's destruction, always happens on the main thread.
//
// Ownership: holds the bridge for the lease's lifetime; empty when the bridge was already gone.
// Threads: any; a lease belongs to the thread that took it.

#include <QMCaptureEngineBridge/Bridge/CaptureEngineBridge.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <memory>

class QMBridgeCallbackOwnerLease {
public:
    explicit QMBridgeCallbackOwnerLease(const std::weak_ptr<CaptureEngineBridge>& bridge)
        : bridge_(bridge.lock()) {}
    ~QMBridgeCallbackOwnerLease() {
        if (bridge_ && !QMThreadAffinityIsMainThread()) {
            QMDispatchQueue::main().async([bridge = std::move(bridge_)] {});
        }
    }
    QMBridgeCallbackOwnerLease(const QMBridgeCallbackOwnerLease&) = delete;
    QMBridgeCallbackOwnerLease& operator=(const QMBridgeCallbackOwnerLease&) = delete;

    explicit operator bool() const { return bridge_ != nullptr; }
    CaptureEngineBridge* operator->() const { return bridge_.get(); }

private:
    std::shared_ptr<CaptureEngineBridge> bridge_;
};
