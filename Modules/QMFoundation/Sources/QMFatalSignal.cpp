#include "QMWriteAll.h"

#include <QMFoundation/QMFatalSignal.h>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPathBytes = 1024;
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kLabelMaximumBytes = 64;
constexpr std::size_t kAlternateStackBytes = 131072;
// The note is written under this suffix beside its final name and then renamed over it.
constexpr const char kPartialSuffix[] = ".partial";
constexpr std::size_t kTemporaryPathBytes = kPathBytes + sizeof kPartialSuffix + 1;
// How long a second fatal signal waits for the first one's handler to end the process. Writing the
// note takes well under a millisecond; the bound only matters when that handler is stuck.
constexpr time_t kSecondSignalWaitSeconds = 2;

struct HandledSignal {
    int number;
    const char* name;
};

// Table order is the order of the text slots.
constexpr HandledSignal kHandledSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},
    {SIGABRT, "SIGABRT"}, {SIGTRAP, "SIGTRAP"}, {SIGFPE, "SIGFPE"},
};
constexpr std::size_t kHandledCount = sizeof kHandledSignals / sizeof kHandledSignals[0];

constexpr const char* kNoteFormat =
    "Mirelvast crash report\n"
    "Crashed version: %s (build %s)\n"
    "Signal: %s (%d)\n"
    "\n"
    "Stack and application-specific details: see the system core dump (coredumpctl).\n";

// All state lives in the program image so that the handler allocates nothing.
pthread_mutex_t qmInstallLock = PTHREAD_MUTEX_INITIALIZER;
int qmInstallState = 0; // 0 not yet, 1 installed, -1 failed; guarded by qmInstallLock
char qmReportPath[kPathBytes];
char qmTemporaryPath[kTemporaryPathBytes];
char qmHeaders[kHandledCount][kHeaderBytes];
std::size_t qmHeaderLengths[kHandledCount];
struct sigaction qmDefaultAction;
alignas(16) char qmAlternateStack[kAlternateStackBytes];
// The thread whose fatal signal writes the note; 0 until the first fatal signal.
std::atomic<pid_t> qmHandlingThread{0};
std::atomic<int> qmExceptionReported{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the handler needs lock-free flags");

bool qmValidLabel(const char* label) {
    if (label == nullptr) {
        return false;
    }
    const std::size_t length = ::strnlen(label, kLabelMaximumBytes + 1);
    return length > 0 && length <= kLabelMaximumBytes && std::strpbrk(label, "\r\n") == nullptr;
}

// Writes the note beside its final name and renames it into place, so that an older note is
// replaced whole or not at all. Anything but a regular file at the final name (a symbolic link
// above all) is neither followed nor replaced. Async-signal-safe calls only.
void qmWriteNote(std::size_t slot) {
    struct stat existing {};
    if (::lstat(qmReportPath, &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            return;
        }
    } else if (errno != ENOENT) {
        return;
    }
    const int descriptor =
        ::open(qmTemporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return;
    }
    // A partial file left by an earlier crash is reused, but only when it is a private plain file.
    struct stat written {};
    const bool plain =
        ::fstat(descriptor, &written) == 0 && S_ISREG(written.st_mode) && written.st_nlink == 1;
    const bool complete = plain && ::fchmod(descriptor, 0600) == 0 &&
                          QMWriteAll(descriptor, qmHeaders[slot], qmHeaderLengths[slot]) == 0;
    ::close(descriptor);
    if (complete) {
        ::rename(qmTemporaryPath, qmReportPath);
    }
}

// A fatal signal that is not the first waits for the first one's handler, which ends the process
// once the note is written; only when that does not happen in time does this one end it.
void qmWaitForTheFirstSignal() {
    struct timespec deadline {};
    if (::clock_gettime(CLOCK_MONOTONIC, &deadline) != 0) {
        return;
    }
    deadline.tv_sec += kSecondSignalWaitSeconds;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// Only async-signal-safe calls: gettid, lstat, open, fstat, fchmod, write, close, rename,
// clock_gettime, clock_nanosleep, sigaction, raise, _exit.
void qmFatalSignalHandler(int signalNumber) {
    const int savedErrno = errno;
    const pid_t thread = ::gettid();
    pid_t first = 0;
    if (qmHandlingThread.compare_exchange_strong(first, thread)) {
        if (qmExceptionReported.load(std::memory_order_relaxed) == 0) {
            for (std::size_t slot = 0; slot < kHandledCount; ++slot) {
                if (kHandledSignals[slot].number == signalNumber) {
                    qmWriteNote(slot);
                    break;
                }
            }
        }
    } else if (first != thread) {
        // Another thread is writing the note. (A second signal on the writing thread itself, raised
        // inside its own handler, has nobody to wait for.)
        qmWaitForTheFirstSignal();
    }
    if (::sigaction(signalNumber, &qmDefaultAction, nullptr) != 0) {
        ::_exit(128 + signalNumber);
    }
    // Blocked while the handler runs, the signal is delivered with the default action on return,
    // so the process ends by it and the system's own crash handling still happens.
    if (::raise(signalNumber) != 0) {
        ::_exit(128 + signalNumber);
    }
    errno = savedErrno;
}

class InstallLockGuard {
public:
    InstallLockGuard() : locked_(::pthread_mutex_lock(&qmInstallLock) == 0) {}
    InstallLockGuard(const InstallLockGuard&) = delete;
    InstallLockGuard& operator=(const InstallLockGuard&) = delete;
    ~InstallLockGuard() {
        if (locked_) {
            ::pthread_mutex_unlock(&qmInstallLock);
        }
    }
    bool locked() const { return locked_; }

private:
    bool locked_;
};

} // namespace

int QMFatalSignalInstall(const char* reportPath, const char* versionLabel, const char* buildLabel) {
    InstallLockGuard guard;
    if (!guard.locked()) {
        return -1;
    }
    if (qmInstallState != 0) {
        return qmInstallState > 0 ? 1 : -1;
    }
    qmInstallState = -1;

    if (reportPath == nullptr || reportPath[0] != '/' || !qmValidLabel(versionLabel) ||
        !qmValidLabel(buildLabel)) {
        return -1;
    }
    const std::size_t pathLength = ::strnlen(reportPath, kPathBytes);
    if (pathLength >= kPathBytes) {
        return -1;
    }
    std::memcpy(qmReportPath, reportPath, pathLength + 1);
    // "<folder>/.<name>.partial": the name's last component is given a leading dot.
    const std::size_t nameStart =
        static_cast<std::size_t>(std::strrchr(qmReportPath, '/') - qmReportPath) + 1;
    std::memcpy(qmTemporaryPath, qmReportPath, nameStart);
    qmTemporaryPath[nameStart] = '.';
    std::memcpy(qmTemporaryPath + nameStart + 1, qmReportPath + nameStart, pathLength - nameStart);
    std::memcpy(qmTemporaryPath + pathLength + 1, kPartialSuffix, sizeof kPartialSuffix);

    for (std::size_t slot = 0; slot < kHandledCount; ++slot) {
        const int length = std::snprintf(qmHeaders[slot], kHeaderBytes, kNoteFormat, versionLabel, buildLabel,
                                         kHandledSignals[slot].name, kHandledSignals[slot].number);
        if (length < 0 || static_cast<std::size_t>(length) > kHeaderBytes - 1) {
            return -1;
        }
        qmHeaderLengths[slot] = static_cast<std::size_t>(length);
    }

    std::memset(&qmDefaultAction, 0, sizeof qmDefaultAction);
    qmDefaultAction.sa_handler = SIG_DFL;
    sigemptyset(&qmDefaultAction.sa_mask);
    qmDefaultAction.sa_flags = 0;

    struct sigaction action {};
    action.sa_handler = qmFatalSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;

    stack_t currentStack{};
    if (::sigaltstack(nullptr, &currentStack) != 0) {
        return -1;
    }
    bool installedStack = false;
    if ((currentStack.ss_flags & SS_DISABLE) != 0) {
        stack_t alternate{};
        alternate.ss_sp = qmAlternateStack;
        alternate.ss_size = kAlternateStackBytes;
        alternate.ss_flags = 0;
        if (::sigaltstack(&alternate, nullptr) != 0) {
            return -1;
        }
        installedStack = true;
    }

    struct sigaction previous[kHandledCount];
    for (std::size_t slot = 0; slot < kHandledCount; ++slot) {
        if (::sigaction(kHandledSignals[slot].number, &action, &previous[slot]) == 0) {
            continue;
        }
        for (std::size_t undo = slot; undo-- > 0;) {
            ::sigaction(kHandledSignals[undo].number, &previous[undo], nullptr);
        }
        if (installedStack) {
            stack_t disabled{};
            disabled.ss_flags = SS_DISABLE;
            ::sigaltstack(&disabled, nullptr);
        }
        return -1;
    }

    qmInstallState = 1;
    return 0;
}

void QMFatalSignalSetExceptionReported(int reported) {
    if (reported != 0) {
        qmExceptionReported.store(1, std::memory_order_relaxed);
    }
}
