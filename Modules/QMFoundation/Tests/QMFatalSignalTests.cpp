// Each case runs in a forked child: installation is once per process, and the child is the one
// that dies.

#include "QMBoundedFileIOTestSupport.h"

#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundation/QMFatalSignal.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace qm_bounded_file_io_test;

std::string expectedNote(const std::string& version, const std::string& build, const std::string& signalName,
                         int signalNumber) {
    return "Mirelvast crash report\nCrashed version: " + version + " (build " + build +
           ")\nSignal: " + signalName + " (" + std::to_string(signalNumber) +
           ")\n\nStack and application-specific details: see the system core "
           "dump (coredumpctl).\n";
}

bool handlerIsDefault(int signalNumber) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

bool alternateStackDisabled() {
    stack_t current{};
    ::sigaltstack(nullptr, &current);
    return (current.ss_flags & SS_DISABLE) != 0;
}

struct RefusedCase {
    const char* name;
    std::optional<std::string> path; // absent: null; "<dir>" is replaced by the test folder
    std::optional<std::string> version;
    std::optional<std::string> build;
};

void PrintTo(const RefusedCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FatalSignalInstallRefusals : public testing::TestWithParam<RefusedCase> {};

const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

TEST_P(FatalSignalInstallRefusals, InstallNothingAndAreNeverRetried) {
    const RefusedCase& testCase = GetParam();
    TemporaryFolder folder;
    const std::string goodPath = (folder / "note.txt").string();
    const int status = runInChild([&] {
        if (QMFatalSignalInstall(orNull(testCase.path), orNull(testCase.version), orNull(testCase.build)) !=
            -1) {
            return 1;
        }
        for (const int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGABRT, SIGTRAP, SIGFPE}) {
            if (!handlerIsDefault(signalNumber)) {
                return 2;
            }
        }
        if (!alternateStackDisabled()) {
            return 3;
        }
        // A failed installation is final, even with good arguments.
        return QMFatalSignalInstall(goodPath.c_str(), "1.0", "1") == -1 && handlerIsDefault(SIGSEGV) ? 0 : 4;
    });
    EXPECT_TRUE(exitedWith(status, 0)) << status;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FatalSignalInstallRefusals,
    testing::Values(RefusedCase{"NullPath", std::nullopt, "1.0", "1"},
                    RefusedCase{"RelativePath", "crash/note.txt", "1.0", "1"},
                    RefusedCase{"Path1024Bytes", "/" + std::string(1023, 'p'), "1.0", "1"},
                    RefusedCase{"NullVersion", "/tmp/note", std::nullopt, "1"},
                    RefusedCase{"EmptyVersion", "/tmp/note", "", "1"},
                    RefusedCase{"EmptyBuild", "/tmp/note", "1.0", ""},
                    RefusedCase{"Label65Bytes", "/tmp/note", std::string(65, 'v'), "1"},
                    RefusedCase{"LabelWithLineFeed", "/tmp/note", "1.0", "1\n2"},
                    RefusedCase{"LabelWithCarriageReturn", "/tmp/note", "1.0\r", "1"}),
    [](const testing::TestParamInfo<RefusedCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FatalSignalInstall, InstallsOnceOnTheAlternateStack) {
    const int status = runInChild([] {
        const std::string longestPath = "/" + std::string(1022, 'p');
        if (QMFatalSignalInstall(longestPath.c_str(), std::string(64, 'v').c_str(), "?") != 0) {
            return 1;
        }
        for (const int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGABRT, SIGTRAP, SIGFPE}) {
            struct sigaction current {};
            ::sigaction(signalNumber, nullptr, &current);
            if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN ||
                (current.sa_flags & (SA_ONSTACK | SA_SIGINFO | SA_RESETHAND)) != SA_ONSTACK) {
                return 2;
            }
        }
        stack_t stack{};
        ::sigaltstack(nullptr, &stack);
        if ((stack.ss_flags & SS_DISABLE) != 0 || stack.ss_size != 131072) {
            return 3;
        }
        return QMFatalSignalInstall("/tmp/other", "2.0", "2") == 1 ? 0 : 4;
    });
    EXPECT_TRUE(exitedWith(status, 0)) << status;
}

TEST(FatalSignalInstall, KeepsAnAlternateStackAlreadyInPlace) {
    const int status = runInChild([] {
        static char ownStack[65536];
        stack_t stack{};
        stack.ss_sp = ownStack;
        stack.ss_size = sizeof ownStack;
        if (::sigaltstack(&stack, nullptr) != 0 ||
            QMFatalSignalInstall("/tmp/unused-note", "1.0", "1") != 0) {
            return 1;
        }
        stack_t current{};
        ::sigaltstack(nullptr, &current);
        return current.ss_sp == ownStack && current.ss_size == sizeof ownStack ? 0 : 2;
    });
    EXPECT_TRUE(exitedWith(status, 0)) << status;
}

// Every handled signal leaves its note and still ends the process by itself.
struct SignalCase {
    const char* name;
    int number;
};

void PrintTo(const SignalCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FatalSignalNote : public testing::TestWithParam<SignalCase> {};

TEST_P(FatalSignalNote, IsWrittenAndTheSignalEndsTheProcess) {
    const SignalCase& testCase = GetParam();
    TemporaryFolder folder;
    const auto note = folder / "PendingCrashReport.txt";
    writeFile(note, std::string(2000, 'o')); // an older, longer file is replaced whole
    const int status = runInChild([&] {
        if (QMFatalSignalInstall(note.c_str(), "3.4.1", "341") != 0) {
            return 1;
        }
        ::raise(testCase.number);
        return 2;
    });
    EXPECT_TRUE(killedBy(status, testCase.number)) << status;
    EXPECT_EQ(readFile(note), expectedNote("3.4.1", "341", testCase.name, testCase.number));
}

INSTANTIATE_TEST_SUITE_P(Cases, FatalSignalNote,
                         testing::Values(SignalCase{"SIGSEGV", SIGSEGV}, SignalCase{"SIGBUS", SIGBUS},
                                         SignalCase{"SIGILL", SIGILL}, SignalCase{"SIGABRT", SIGABRT},
                                         SignalCase{"SIGTRAP", SIGTRAP}, SignalCase{"SIGFPE", SIGFPE}),
                         [](const testing::TestParamInfo<SignalCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(FatalSignalNote, ANewNoteIsPrivate) {
    TemporaryFolder folder;
    const auto note = folder / "note.txt";
    const int status = runInChild([&] {
        ::umask(0);
        QMFatalSignalInstall(note.c_str(), "1.0", "1");
        std::abort();
        return 0;
    });
    EXPECT_TRUE(killedBy(status, SIGABRT)) << status;
    struct stat noteStatus {};
    ASSERT_EQ(::lstat(note.c_str(), &noteStatus), 0);
    EXPECT_EQ(noteStatus.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(note), expectedNote("1.0", "1", "SIGABRT", SIGABRT));
}

// A page mapped without any access: a write to it is a real fault, yet no undefined behaviour the
// undefined-behaviour sanitizer would stop first (as it does a write through a null pointer).
volatile int* inaccessibleTarget() {
    void* page = ::mmap(nullptr, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : static_cast<volatile int*>(page);
}

// Far deeper than any thread stack; volatile so that the compiler cannot bound the recursion.
volatile int qmRecursionLimit = 1 << 30;

int overflowStack(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth >= qmRecursionLimit) {
        return frame[0];
    }
    return overflowStack(depth + 1) + frame[0];
}

// Real faults, not raised signals: a write to an inaccessible page, and a stack overflow, which the
// handler survives only because it runs on its alternate stack.
TEST(FatalSignalNote, IsWrittenForRealFaults) {
    for (const bool overflow : {false, true}) {
        TemporaryFolder folder;
        const auto note = folder / "note.txt";
        const int status = runInChild([&] {
            if (QMFatalSignalInstall(note.c_str(), "5.0", "50") != 0) {
                return 1;
            }
            if (overflow) {
                return overflowStack(0);
            }
            volatile int* target = inaccessibleTarget();
            if (target == nullptr) {
                return 3;
            }
            *target = 1;
            return 2;
        });
        EXPECT_TRUE(killedBy(status, SIGSEGV)) << "overflow " << overflow << ": " << status;
        EXPECT_EQ(readFile(note), expectedNote("5.0", "50", "SIGSEGV", SIGSEGV)) << "overflow " << overflow;
    }
}

// Small frames touched at both ends, so that the overflow meets the thread stack's guard page
// instead of jumping over it into a neighbouring mapping.
int overflowThreadStack(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    frame[sizeof frame - 1] = static_cast<char>(depth);
    if (depth >= qmRecursionLimit) {
        return frame[0];
    }
    return overflowThreadStack(depth + 1) + frame[sizeof frame - 1];
}

// A worker thread of the dispatch pools overflows its stack: the handler can run only on that
// thread's own alternate stack. The child is a fresh process (the pools' threads do not survive a
// fork), which runs this body again and finds the note's path in its environment.
TEST(FatalSignalNote, IsWrittenForAStackOverflowOnAWorkerThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kNoteVariable = "QM_TEST_WORKER_OVERFLOW_NOTE";
    std::optional<TemporaryFolder> folder;
    std::optional<qm_test::ScopedEnvironmentVariable> noteVariable;
    std::string note;
    if (const char* inherited = std::getenv(kNoteVariable); inherited != nullptr) {
        note = inherited;
    } else {
        folder.emplace();
        note = (*folder / "note.txt").string();
        noteVariable.emplace(kNoteVariable, note.c_str());
    }
    EXPECT_EXIT(
        {
            if (QMFatalSignalInstall(note.c_str(), "6.0", "60") != 0) {
                std::_Exit(1);
            }
            QMDispatchQueue::global(QMQoSClass::utility).async([] { overflowThreadStack(0); });
            for (;;) {
                ::pause();
            }
        },
        testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(readFile(note), expectedNote("6.0", "60", "SIGSEGV", SIGSEGV));
}

TEST(FatalSignalNote, AnExceptionReportIsNotOverwritten) {
    for (const int reported : {1, 0}) {
        TemporaryFolder folder;
        const auto note = folder / "note.txt";
        writeFile(note, "full exception report");
        const int status = runInChild([&] {
            QMFatalSignalInstall(note.c_str(), "1.0", "1");
            QMFatalSignalSetExceptionReported(reported);
            std::abort();
            return 0;
        });
        EXPECT_TRUE(killedBy(status, SIGABRT)) << status;
        EXPECT_EQ(readFile(note),
                  reported != 0 ? "full exception report" : expectedNote("1.0", "1", "SIGABRT", SIGABRT))
            << "reported " << reported;
    }
}

TEST(FatalSignalNote, ASymbolicLinkAtThePathIsNeitherFollowedNorReplaced) {
    TemporaryFolder folder;
    const auto note = folder / "note.txt";
    writeFile(folder / "elsewhere", "untouched");
    std::filesystem::create_symlink(folder / "elsewhere", note);
    const int status = runInChild([&] {
        QMFatalSignalInstall(note.c_str(), "1.0", "1");
        ::raise(SIGSEGV);
        return 0;
    });
    EXPECT_TRUE(killedBy(status, SIGSEGV)) << status;
    EXPECT_TRUE(std::filesystem::is_symlink(note));
    EXPECT_EQ(readFile(folder / "elsewhere"), "untouched");
}

// Two threads fault at the same moment, each with its own signal. The one that comes second waits
// for the first to finish the note, so the process ends by the signal the note names and an older
// note is replaced whole, never left empty.
TEST(FatalSignalNote, TwoThreadsCrashingAtOnceLeaveOneWholeNote) {
    TemporaryFolder folder;
    const auto note = folder / "note.txt";
    int wrongRounds = 0;
    for (int round = 0; round < 40; ++round) {
        writeFile(note, "the previous run's note");
        const int status = runInChild([&] {
            if (QMFatalSignalInstall(note.c_str(), "7.2", "72") != 0) {
                return 1;
            }
            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            const auto crash = [&](int signalNumber) {
                ready.fetch_add(1);
                while (!go.load()) {
                }
                ::raise(signalNumber);
            };
            std::thread first(crash, SIGSEGV);
            std::thread second(crash, SIGBUS);
            while (ready.load() < 2) {
            }
            go.store(true);
            first.join();
            second.join();
            return 2;
        });
        const std::string text = readFile(note);
        const bool wholeSegv =
            killedBy(status, SIGSEGV) && text == expectedNote("7.2", "72", "SIGSEGV", SIGSEGV);
        const bool wholeBus = killedBy(status, SIGBUS) && text == expectedNote("7.2", "72", "SIGBUS", SIGBUS);
        if (!wholeSegv && !wholeBus) {
            ++wrongRounds;
            ADD_FAILURE() << "round " << round << ": status " << status << ", note \"" << text << "\"";
        }
    }
    RecordProperty("RoundsWithoutOneWholeNote", wrongRounds);
}

// The first signal's handler is held in the open of a named pipe that nobody reads, put where it
// writes the note before moving it into place; a second fatal signal on another thread then must
// not try to write (it would block as well): it waits a bounded time for the first and then ends
// the process by itself, leaving no note.
TEST(FatalSignalNote, ASecondFatalSignalWritesNothingAndEndsTheProcess) {
    TemporaryFolder folder;
    const auto note = folder / "note.txt";
    ASSERT_EQ(::mkfifo((folder / ".note.txt.partial").c_str(), 0600), 0);
    const pid_t child = startChild([&] {
        if (QMFatalSignalInstall(note.c_str(), "1.0", "1") != 0) {
            return 1;
        }
        const pid_t mainThread = static_cast<pid_t>(::syscall(SYS_gettid));
        std::thread second([mainThread] {
            // Wait until the main thread is inside the handler's open, then fault here.
            const std::string syscallPath = "/proc/self/task/" + std::to_string(mainThread) + "/syscall";
            for (;;) {
                std::ifstream stream(syscallPath);
                long number = -1;
                if (stream >> number && number == SYS_openat) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::pthread_kill(::pthread_self(), SIGBUS);
            for (;;) {
                ::pause();
            }
        });
        second.detach();
        ::raise(SIGSEGV);
        return 2;
    });

    // A hang guard only: a handler that tried to write a second time would never return.
    int status = 0;
    pid_t finished = 0;
    for (int attempt = 0; attempt < 3000 && finished == 0; ++attempt) {
        finished = ::waitpid(child, &status, WNOHANG);
        if (finished == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (finished == 0) {
        ::kill(child, SIGKILL);
        waitForChild(child);
        FAIL() << "the second fatal signal did not end the process";
    }
    EXPECT_TRUE(killedBy(status, SIGBUS)) << status;
    EXPECT_FALSE(std::filesystem::exists(note));
}

} // namespace
