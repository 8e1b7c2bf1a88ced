#pragma once
// Reservations of the pending hardware cleanup registry: each counts cleanup work on its way into
// the registry, so that the registry never reads as empty while a retirement is still travelling.
// A scope reserves for its lifetime; a receipt is shared, reserves when made and releases exactly
// once, at finishOnce or when its last holder lets an unfinished receipt go.
//
// Ownership: both hold the registry they reserved on.
// Threads: any; finishOnce may race with itself and with destruction, and releases once.

#include <atomic>
#include <memory>

class QMPendingHardwareCleanupRegistry;

class QMHardwareCleanupRegistrationScope {
public:
    explicit QMHardwareCleanupRegistrationScope(std::shared_ptr<QMPendingHardwareCleanupRegistry> registry);
    ~QMHardwareCleanupRegistrationScope();
    QMHardwareCleanupRegistrationScope(const QMHardwareCleanupRegistrationScope&) = delete;
    QMHardwareCleanupRegistrationScope& operator=(const QMHardwareCleanupRegistrationScope&) = delete;

private:
    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry_;
};

class QMHardwareCleanupRegistrationReceipt {
public:
    static std::shared_ptr<QMHardwareCleanupRegistrationReceipt>
    make(std::shared_ptr<QMPendingHardwareCleanupRegistry> registry);
    ~QMHardwareCleanupRegistrationReceipt();
    QMHardwareCleanupRegistrationReceipt(const QMHardwareCleanupRegistrationReceipt&) = delete;
    QMHardwareCleanupRegistrationReceipt& operator=(const QMHardwareCleanupRegistrationReceipt&) = delete;

    // Releases the reservation; true for the one call that did.
    bool finishOnce();
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }

private:
    explicit QMHardwareCleanupRegistrationReceipt(std::shared_ptr<QMPendingHardwareCleanupRegistry> registry);

    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry_;
    std::atomic<bool> finished_{false};
};
