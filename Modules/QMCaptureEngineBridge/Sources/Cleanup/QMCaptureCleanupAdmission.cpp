#include <QMCaptureEngineBridge/Cleanup/QMCaptureCleanupAdmission.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <algorithm>
#include <thread>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(25);
constexpr auto kBudgetWindow = std::chrono::seconds(5);

thread_local std::chrono::steady_clock::time_point threadDeadline =
    std::chrono::steady_clock::time_point::max();
thread_local std::function<void()> threadTimeoutPublication;

} // namespace

bool QMHardwareStartAdmissionCleanWithLockHeld(QMPendingHardwareCleanupRegistry& registry) {
    // No cleanup work ever runs on the main thread: there it is only a check.
    const bool admitted =
        QMThreadAffinityIsMainThread() ? registry.isEmpty() : registry.retryWithAdmissionHeld(0);
    if (!admitted) {
        registry.retryAsync();
    }
    return admitted;
}

bool QMWaitForCaptureCleanupAdmission(QMPendingHardwareCleanupRegistry& registry,
                                      std::unique_lock<std::mutex>& admissionLock,
                                      std::unique_lock<std::recursive_mutex>* secondLock,
                                      const std::function<bool()>& stillWanted,
                                      bool* timedOutWithCleanupPending,
                                      std::chrono::steady_clock::time_point deadline) {
    if (timedOutWithCleanupPending) {
        *timedOutWithCleanupPending = false;
    }
    bool passRequested = false;
    for (;;) {
        if (!stillWanted()) {
            return false;
        }
        const bool empty = registry.isEmpty();
        if (std::chrono::steady_clock::now() >= deadline) {
            if (timedOutWithCleanupPending) {
                *timedOutWithCleanupPending = !empty;
            }
            return false;
        }
        admissionLock = std::unique_lock<std::mutex>(registry.admissionMutex(), std::defer_lock);
        bool taken = false;
        if (secondLock) {
            taken = std::try_lock(admissionLock, *secondLock) == -1;
        } else {
            taken = admissionLock.try_lock();
        }
        if (taken && registry.isEmpty()) {
            return true;
        }
        if (taken && secondLock) {
            secondLock->unlock();
        }
        if (admissionLock.owns_lock()) {
            admissionLock.unlock();
        }
        if (!empty && !passRequested) {
            registry.retryAsync();
            passRequested = true;
        }
        std::this_thread::sleep_until(std::min(std::chrono::steady_clock::now() + kPollInterval, deadline));
    }
}

QMAJACaptureCleanupWaitBudget::QMAJACaptureCleanupWaitBudget()
    : savedDeadline_(threadDeadline), savedPublication_(threadTimeoutPublication) {
    threadDeadline = std::min(std::chrono::steady_clock::now() + kBudgetWindow, savedDeadline_);
}

QMAJACaptureCleanupWaitBudget::~QMAJACaptureCleanupWaitBudget() {
    threadDeadline = savedDeadline_;
    threadTimeoutPublication = std::move(savedPublication_);
}

std::chrono::steady_clock::time_point QMAJACaptureCleanupWaitBudget::deadline() {
    return threadDeadline;
}

void QMAJACaptureCleanupWaitBudget::setTimeoutPublication(std::function<void()> publication) {
    threadTimeoutPublication = std::move(publication);
}

bool QMAJACaptureCleanupWaitBudget::publishTimeout() {
    if (!threadTimeoutPublication) {
        return false;
    }
    threadTimeoutPublication();
    return true;
}
