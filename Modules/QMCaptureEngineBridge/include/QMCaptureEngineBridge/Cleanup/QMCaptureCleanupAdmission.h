#pragma once
// How every hardware start waits for a clean pending hardware cleanup registry: a start is admitted
// only while the registry is empty, and only with the registry's admission lock held, so that no
// cleanup pass tears hardware down while the start brings it up.
//
// Ownership: the caller's locks stay the caller's; on admission they hold what is documented.
// Threads: QMWaitForCaptureCleanupAdmission off the main thread (it polls every 25 ms);
// QMHardwareStartAdmissionCleanWithLockHeld on any thread with the admission lock held (on the main
// thread it only checks). The wait budget is per thread.

#include <QMCaptureEngineBridge/Cleanup/QMPendingHardwareCleanupRegistry.h>
#include <chrono>
#include <functional>
#include <mutex>

// True when a hardware start is admitted now; otherwise an asynchronous pass is scheduled.
bool QMHardwareStartAdmissionCleanWithLockHeld(QMPendingHardwareCleanupRegistry& registry);

// Waits until the registry is empty and its admission lock (and the second lock, when given, taken
// together so that no lock order can deadlock) is held by the caller's lock objects: true. False when
// stillWanted answers false (timedOutWithCleanupPending stays false) or the deadline passes
// (timedOutWithCleanupPending tells whether cleanup was still pending). Requests at most one
// asynchronous cleanup pass per wait.
bool QMWaitForCaptureCleanupAdmission(QMPendingHardwareCleanupRegistry& registry,
                                      std::unique_lock<std::mutex>& admissionLock,
                                      std::unique_lock<std::recursive_mutex>* secondLock,
                                      const std::function<bool()>& stillWanted,
                                      bool* timedOutWithCleanupPending,
                                      std::chrono::steady_clock::time_point deadline);

// A scope that bounds the cleanup waits of its thread to 5 s from the outermost scope: nested budgets
// share that window and never extend it. Also carries the thread's time-out publication.
class QMAJACaptureCleanupWaitBudget {
public:
    QMAJACaptureCleanupWaitBudget();
    ~QMAJACaptureCleanupWaitBudget();
    QMAJACaptureCleanupWaitBudget(const QMAJACaptureCleanupWaitBudget&) = delete;
    QMAJACaptureCleanupWaitBudget& operator=(const QMAJACaptureCleanupWaitBudget&) = delete;

    // The thread's deadline: the largest time point outside every budget.
    static std::chrono::steady_clock::time_point deadline();
    static void setTimeoutPublication(std::function<void()> publication);
    // Calls the thread's publication; false when none is set.
    static bool publishTimeout();

private:
    std::chrono::steady_clock::time_point savedDeadline_;
    std::function<void()> savedPublication_;
};
