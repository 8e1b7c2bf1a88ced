#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/QMRunningApplications.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace qm_bounded_file_io_test;
using namespace std::chrono;

bool lists(const std::vector<QMRunningApplication>& applications, pid_t pid) {
    return std::any_of(applications.begin(), applications.end(),
                       [&](const auto& application) { return application.processIdentifier == pid; });
}

const QMRunningApplication* find(const std::vector<QMRunningApplication>& applications, pid_t pid) {
    for (const auto& application : applications) {
        if (application.processIdentifier == pid) {
            return &application;
        }
    }
    return nullptr;
}

// A /proc-shaped folder: processes 42 and 44 run our executable (44 is a zombie), 43 another one.
TEST(ProcRunningApplications, ReadsLiveProcessesOfTheSameExecutable) {
    TemporaryFolder folder;
    const auto proc = folder / "proc";
    std::filesystem::create_directories(proc);
    writeFile(folder / "ours", "binary");
    writeFile(folder / "theirs", "other binary");
    writeFile(proc / "stat", "cpu  1 2 3\nbtime 1000\nprocesses 5\n");
    const auto process = [&](int pid, const std::string& executable, const std::string& state,
                             int startTicks) {
        const auto directory = proc / std::to_string(pid);
        std::filesystem::create_directories(directory);
        std::filesystem::create_symlink(folder / executable, directory / "exe");
        std::string stat = std::to_string(pid) + " (odd ) name) " + state;
        for (int field = 4; field <= 21; ++field) {
            stat += " 0";
        }
        stat += " " + std::to_string(startTicks) + " 0 0\n";
        writeFile(directory / "stat", stat);
    };
    process(42, "ours", "S", 250);
    process(43, "theirs", "S", 100);
    process(44, "ours", "Z", 100);
    process(7, "ours", "R", 0);
    std::filesystem::create_directories(proc / "self");

    QMProcRunningApplications applications("studio.mirelvast.test", proc, folder / "ours");
    const auto running = applications.runningApplications("studio.mirelvast.test");
    const auto boot = system_clock::time_point(seconds(1000));
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0], (QMRunningApplication{7, boot}));
    EXPECT_EQ(running[1].processIdentifier, 42);
    EXPECT_EQ(running[1].launchDate,
              boot + duration_cast<system_clock::duration>(nanoseconds(250 * (1000000000 / ticksPerSecond))));
    EXPECT_TRUE(applications.runningApplications("studio.mirelvast.other").empty());
}

TEST(ProcRunningApplications, FindsAChildOfThisProcessButNotOtherExecutablesOrTheEnded) {
    QMProcRunningApplications applications("studio.mirelvast.test", "/proc", "/proc/self/exe");
    const auto ownLaunch = applications.currentApplicationLaunchDate();
    ASSERT_TRUE(ownLaunch.has_value());
    EXPECT_LE(*ownLaunch, system_clock::now());

    // A forked child runs the same executable; an executed one does not.
    const pid_t sameExecutable = startChild([&] {
        for (;;) {
            ::pause();
        }
        return 0;
    });
    const pid_t otherExecutable = ::fork();
    if (otherExecutable == 0) {
        ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const pid_t ended = startChild([] { return 0; });
    // Wait until the exited child is a zombie and the executed child has replaced its image.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT), 0);
    std::vector<QMRunningApplication> running;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        running = applications.runningApplications("studio.mirelvast.test");
        if (!lists(running, otherExecutable)) {
            break;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }

    EXPECT_TRUE(lists(running, ::getpid()));
    const auto* child = find(running, sameExecutable);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->launchDate.has_value());
    EXPECT_GE(*child->launchDate, *ownLaunch);
    EXPECT_FALSE(lists(running, otherExecutable));
    EXPECT_FALSE(lists(running, ended));
    EXPECT_TRUE(std::is_sorted(running.begin(), running.end(), [](const auto& a, const auto& b) {
        return a.processIdentifier < b.processIdentifier;
    }));
    EXPECT_TRUE(applications.runningApplications("studio.mirelvast.other").empty());

    ::kill(sameExecutable, SIGKILL);
    ::kill(otherExecutable, SIGKILL);
    waitForChild(sameExecutable);
    waitForChild(otherExecutable);
    waitForChild(ended);
}

} // namespace
