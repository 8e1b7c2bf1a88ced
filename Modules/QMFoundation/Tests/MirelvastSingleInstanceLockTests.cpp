#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/MirelvastSingleInstanceLock.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace qm_bounded_file_io_test;
using Lock = MirelvastSingleInstanceLock;
using Kind = Lock::Denial::Kind;
using namespace std::chrono_literals;

constexpr const char* kIdentifier = "studio.mirelvast.locktest";

class FakeRunningApplications final : public QMRunningApplications {
public:
    std::vector<QMRunningApplication> applications;
    std::optional<std::chrono::system_clock::time_point> ownLaunchDate;
    mutable std::vector<std::string> askedFor;

    std::vector<QMRunningApplication> runningApplications(std::string_view bundleIdentifier) const override {
        askedFor.emplace_back(bundleIdentifier);
        return applications;
    }
    std::optional<std::chrono::system_clock::time_point> currentApplicationLaunchDate() const override {
        return ownLaunchDate;
    }
};

// A lock that sees no running applications and has no default base folder: every test names both.
std::unique_ptr<Lock> makeLock() {
    return std::make_unique<Lock>(std::make_shared<FakeRunningApplications>(), std::nullopt);
}

Lock::AcquireOptions optionsIn(const std::filesystem::path& base) {
    Lock::AcquireOptions options;
    options.bundleIdentifier = kIdentifier;
    options.applicationSupportDirectory = base;
    options.visibleProcessIdentifiers = std::vector<std::int32_t>{};
    return options;
}

std::filesystem::path lockPathIn(const std::filesystem::path& base) {
    return base / kIdentifier / "Runtime" / "SingleInstance-v1.lock";
}

std::string ownerText(pid_t pid) {
    return "pid=" + std::to_string(pid) + "\nbundle_id=" + kIdentifier + "\n";
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

Lock::Acquisition denial(Kind kind, std::string path, std::optional<std::int32_t> owner, std::string detail) {
    return Lock::Acquisition::denied(Lock::Denial{kind, std::move(path), owner, std::move(detail)});
}

// One byte through a pipe: how parent and child tell each other that a step is done.
class Signal {
public:
    Signal() {
        if (::pipe(ends_) != 0) {
            ADD_FAILURE() << "pipe failed";
        }
    }
    ~Signal() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    void post(char value = 'x') const { [[maybe_unused]] auto written = ::write(ends_[1], &value, 1); }
    char wait() const {
        char value = 0;
        return ::read(ends_[0], &value, 1) == 1 ? value : '\0';
    }

private:
    int ends_[2] = {-1, -1};
};

TEST(SingleInstanceLock, AcquiresAndRecordsItsOwner) {
    TemporaryFolder folder;
    auto lock = makeLock();
    EXPECT_FALSE(lock->allowsProtectedStartup());

    const auto acquisition = lock->acquire(optionsIn(folder.path()));
    const std::string lockPath = lockPathIn(folder.path()).string();
    EXPECT_EQ(acquisition, Lock::Acquisition::acquired(lockPath, ::getpid()));
    EXPECT_TRUE(acquisition.allowsProtectedStartup());
    EXPECT_TRUE(lock->allowsProtectedStartup());
    EXPECT_EQ(readFile(lockPath), ownerText(::getpid()));
    EXPECT_EQ(modeOf(lockPath), 0600u);
    EXPECT_EQ(modeOf(lockPathIn(folder.path()).parent_path()), 0700u);
}

TEST(SingleInstanceLock, TightensTheModesOfAnExistingFolderAndFile) {
    TemporaryFolder folder;
    const auto lockPath = lockPathIn(folder.path());
    std::filesystem::create_directories(lockPath.parent_path());
    ::chmod(lockPath.parent_path().c_str(), 0755);
    writeFile(lockPath, "pid=1\nbundle_id=old\nsomething else that is longer\n");
    ::chmod(lockPath.c_str(), 0644);

    auto lock = makeLock();
    EXPECT_TRUE(lock->acquire(optionsIn(folder.path())).allowsProtectedStartup());
    EXPECT_EQ(modeOf(lockPath.parent_path()), 0700u);
    EXPECT_EQ(modeOf(lockPath), 0600u);
    EXPECT_EQ(readFile(lockPath), ownerText(::getpid()));
}

TEST(SingleInstanceLock, ALaterCallReturnsTheFirstResultWhateverItsArguments) {
    TemporaryFolder folder;
    auto refused = makeLock();
    auto options = optionsIn(folder.path());
    options.bundleIdentifier = "bad/identifier";
    const auto first = refused->acquire(options);
    EXPECT_EQ(first, denial(Kind::lockUnavailable, "", std::nullopt,
                            "Invalid bundle identifier for single-instance lock"));
    EXPECT_EQ(refused->acquire(optionsIn(folder.path())), first);
    EXPECT_FALSE(refused->allowsProtectedStartup());
    EXPECT_FALSE(std::filesystem::exists(folder / kIdentifier));

    auto granted = makeLock();
    const auto acquired = granted->acquire(optionsIn(folder.path()));
    ASSERT_TRUE(acquired.allowsProtectedStartup());
    auto other = optionsIn(folder.path() / "elsewhere");
    other.bundleIdentifier = "";
    EXPECT_EQ(granted->acquire(other), acquired);
    EXPECT_EQ(granted->acquire(), acquired);
}

TEST(SingleInstanceLock, ConcurrentFirstCallersAllReceiveTheSameValue) {
    TemporaryFolder folder;
    auto lock = makeLock();
    std::vector<Lock::Acquisition> results(8, denial(Kind::lockUnavailable, "", std::nullopt, "unset"));
    std::vector<std::thread> callers;
    for (std::size_t index = 0; index < results.size(); ++index) {
        callers.emplace_back([&, index] {
            auto options = optionsIn(folder.path());
            options.currentProcessIdentifier = static_cast<std::int32_t>(1000 + index);
            results[index] = lock->acquire(options);
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    ASSERT_TRUE(results[0].allowsProtectedStartup());
    for (const auto& result : results) {
        EXPECT_EQ(result, results[0]);
    }
    EXPECT_EQ(readFile(lockPathIn(folder.path())), ownerText(results[0].acquiredValue()->ownerPID));
}

// The launch-order decision between this process (pid 500, launched at t) and its peers.
struct PeerCase {
    const char* name;
    std::vector<std::int32_t> peers;
    std::map<std::int32_t, int> launchOffsets; // seconds relative to t; the entry 500 is this process
    bool passOwnLaunchDate;
    std::optional<std::int32_t> refusedBy; // absent: the lock file decides (and grants)
};

void PrintTo(const PeerCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SingleInstanceLaunchOrder : public testing::TestWithParam<PeerCase> {};

TEST_P(SingleInstanceLaunchOrder, RefusesOnlyForAnEarlierPeer) {
    const PeerCase& testCase = GetParam();
    TemporaryFolder folder;
    const auto t = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    auto options = optionsIn(folder.path());
    options.currentProcessIdentifier = 500;
    options.visibleProcessIdentifiers = testCase.peers;
    std::map<std::int32_t, Lock::LaunchDate> dates;
    for (const auto& [pid, offset] : testCase.launchOffsets) {
        dates[pid] = t + std::chrono::seconds(offset);
    }
    options.visibleProcessLaunchDates = dates;
    if (testCase.passOwnLaunchDate) {
        options.currentProcessLaunchDate = t;
    }

    auto lock = makeLock();
    const auto result = lock->acquire(options);
    if (testCase.refusedBy) {
        EXPECT_EQ(result, denial(Kind::alreadyRunning, "", *testCase.refusedBy,
                                 "An earlier Mirelvast process owns the bundle namespace"));
        EXPECT_FALSE(std::filesystem::exists(folder / kIdentifier)) << "the lock file was touched";
    } else {
        EXPECT_EQ(result, Lock::Acquisition::acquired(lockPathIn(folder.path()).string(), 500));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceLaunchOrder,
    testing::Values(
        PeerCase{"NoPeers", {}, {}, true, std::nullopt},
        PeerCase{"EarlierPeer", {700}, {{700, -5}}, true, 700},
        PeerCase{"LaterPeerWithLowerPID", {100}, {{100, 5}}, true, std::nullopt},
        PeerCase{"EqualDatesLowerPID", {100}, {{100, 0}}, true, 100},
        PeerCase{"EqualDatesHigherPID", {900}, {{900, 0}}, true, std::nullopt},
        PeerCase{"UndatedPeerWithLowerPID", {100}, {}, true, 100},
        PeerCase{"UndatedPeerWithHigherPID", {900}, {}, true, std::nullopt},
        PeerCase{"IgnoredIdentifiers", {0, -3, 500}, {{0, -9}, {-3, -9}, {500, -9}}, true, std::nullopt},
        PeerCase{"OwnDateFromTheMap", {700}, {{700, -5}, {500, 0}}, false, 700},
        PeerCase{"NoOwnDateFallsBackToPIDs", {700, 300}, {{700, -5}, {300, 5}}, false, 300},
        // Dated peers before undated ones, the earliest first.
        PeerCase{"EarliestOfSeveral", {50, 800, 650}, {{800, -2}, {650, -5}}, true, 650}),
    [](const testing::TestParamInfo<PeerCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SingleInstanceLock, AsksThePlatformForPeersOfItsIdentifierWhenNoListIsPassed) {
    TemporaryFolder folder;
    auto platform = std::make_shared<FakeRunningApplications>();
    const auto t = std::chrono::system_clock::now();
    platform->applications = {{::getpid(), t}, {4242, t - 1h}};
    platform->ownLaunchDate = t;
    Lock lock(platform, folder.path());
    Lock::AcquireOptions options;
    options.bundleIdentifier = kIdentifier;

    EXPECT_EQ(lock.acquire(options), denial(Kind::alreadyRunning, "", 4242,
                                            "An earlier Mirelvast process owns the bundle namespace"));
    EXPECT_EQ(platform->askedFor, std::vector<std::string>{kIdentifier});
    EXPECT_FALSE(std::filesystem::exists(folder / kIdentifier));
}

TEST(SingleInstanceLock, UsesItsDefaultBaseFolderAndPlatformWhenNothingIsPassed) {
    TemporaryFolder folder;
    auto platform = std::make_shared<FakeRunningApplications>();
    platform->applications = {{::getpid(), std::nullopt}};
    Lock lock(platform, folder.path());
    Lock::AcquireOptions options;
    options.bundleIdentifier = kIdentifier;
    EXPECT_EQ(lock.acquire(options),
              Lock::Acquisition::acquired(lockPathIn(folder.path()).string(), ::getpid()));
}

// Refusals while preparing and opening the lock file.
struct PrepareCase {
    const char* name;
    std::function<void(const std::filesystem::path& base)> prepare;
    bool withBase;
    Lock::Acquisition expected;
};

void PrintTo(const PrepareCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SingleInstanceLockPreparation : public testing::TestWithParam<PrepareCase> {};

// Placeholder path in the expectations, replaced by the real lock path of the test's folder.
constexpr const char* kLockPathMarker = "<lock>";

TEST_P(SingleInstanceLockPreparation, RefusesUnsafeFoldersAndFiles) {
    const PrepareCase& testCase = GetParam();
    TemporaryFolder folder;
    const auto base = folder / "base";
    std::filesystem::create_directory(base);
    testCase.prepare(base);
    auto options = optionsIn(base);
    if (!testCase.withBase) {
        options.applicationSupportDirectory.reset();
    }

    auto lock = makeLock();
    auto result = lock->acquire(options);
    ASSERT_NE(result.denial(), nullptr);
    Lock::Denial expected = *testCase.expected.denial();
    if (expected.lockPath == kLockPathMarker) {
        expected.lockPath = lockPathIn(base).string();
    }
    EXPECT_EQ(*result.denial(), expected);
    EXPECT_FALSE(lock->allowsProtectedStartup());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceLockPreparation,
    testing::Values(
        PrepareCase{"NoDataFolder", [](const auto&) {}, false,
                    denial(Kind::lockUnavailable, "", std::nullopt,
                           "Data folder ($XDG_DATA_HOME or ~/.local/share) is unavailable")},
        PrepareCase{"BaseIsAFile",
                    [](const auto& base) {
                        std::filesystem::remove(base);
                        writeFile(base, "not a folder");
                    },
                    true,
                    denial(Kind::lockUnavailable, kLockPathMarker, std::nullopt,
                           "Cannot prepare single-instance lock: Not a directory")},
        PrepareCase{"RuntimeFolderIsASymbolicLink",
                    [](const auto& base) {
                        std::filesystem::create_directories(base / "elsewhere");
                        std::filesystem::create_directories(base / kIdentifier);
                        std::filesystem::create_directory_symlink(base / "elsewhere",
                                                                  base / kIdentifier / "Runtime");
                    },
                    true,
                    denial(Kind::lockUnavailable, kLockPathMarker, std::nullopt,
                           "Single-instance lock directory is not a private directory")},
        PrepareCase{"LockFileIsASymbolicLink",
                    [](const auto& base) {
                        std::filesystem::create_directories(base / kIdentifier / "Runtime");
                        writeFile(base / "target", "");
                        std::filesystem::create_symlink(base / "target", lockPathIn(base));
                    },
                    true,
                    denial(Kind::lockUnavailable, kLockPathMarker, std::nullopt,
                           "Cannot open single-instance lock: Too many levels of symbolic links (errno 40)")},
        PrepareCase{"LockFileHasASecondLink",
                    [](const auto& base) {
                        std::filesystem::create_directories(base / kIdentifier / "Runtime");
                        writeFile(lockPathIn(base), "");
                        std::filesystem::create_hard_link(lockPathIn(base), base / "second");
                    },
                    true,
                    denial(Kind::lockUnavailable, kLockPathMarker, std::nullopt,
                           "Single-instance lock is not a regular private file: Too many links (errno 31)")},
        PrepareCase{
            "LockFileIsANamedPipe",
            [](const auto& base) {
                std::filesystem::create_directories(base / kIdentifier / "Runtime");
                ::mkfifo(lockPathIn(base).c_str(), 0600);
            },
            true,
            denial(Kind::lockUnavailable, kLockPathMarker, std::nullopt,
                   "Single-instance lock is not a regular private file: Invalid argument (errno 22)")}),
    [](const testing::TestParamInfo<PrepareCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Two real processes: the child holds the lock, the parent is refused and told who holds it.
TEST(SingleInstanceLockProcesses, ASecondProcessIsRefusedAndToldTheOwner) {
    TemporaryFolder folder;
    Signal childHolds;
    Signal parentDone;
    const pid_t child = startChild([&] {
        auto lock = makeLock();
        if (!lock->acquire(optionsIn(folder.path())).allowsProtectedStartup()) {
            childHolds.post('n');
            return 1;
        }
        childHolds.post('y');
        parentDone.wait();
        return 0;
    });
    ASSERT_EQ(childHolds.wait(), 'y');

    auto second = makeLock();
    const auto refused = second->acquire(optionsIn(folder.path()));
    const std::string lockPath = lockPathIn(folder.path()).string();
    EXPECT_EQ(refused, denial(Kind::alreadyRunning, lockPath, child,
                              "pid=" + std::to_string(child) + "\nbundle_id=" + kIdentifier));
    EXPECT_FALSE(second->allowsProtectedStartup());
    // The refused process leaves the owner's record alone.
    EXPECT_EQ(readFile(lockPath), ownerText(child));

    parentDone.post();
    EXPECT_TRUE(exitedWith(waitForChild(child), 0));

    // Once the owner has ended, the next instance takes over.
    auto third = makeLock();
    EXPECT_EQ(third->acquire(optionsIn(folder.path())), Lock::Acquisition::acquired(lockPath, ::getpid()));
    EXPECT_EQ(readFile(lockPath), ownerText(::getpid()));
}

TEST(SingleInstanceLockProcesses, AStaleLockOfAKilledProcessIsTakenOver) {
    TemporaryFolder folder;
    Signal childHolds;
    const pid_t child = startChild([&]() -> int {
        auto lock = makeLock();
        childHolds.post(lock->acquire(optionsIn(folder.path())).allowsProtectedStartup() ? 'y' : 'n');
        for (;;) {
            ::pause();
        }
    });
    ASSERT_EQ(childHolds.wait(), 'y');
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    EXPECT_TRUE(killedBy(waitForChild(child), SIGKILL));
    const std::string lockPath = lockPathIn(folder.path()).string();
    ASSERT_EQ(readFile(lockPath), ownerText(child));

    auto lock = makeLock();
    EXPECT_EQ(lock->acquire(optionsIn(folder.path())), Lock::Acquisition::acquired(lockPath, ::getpid()));
    EXPECT_EQ(readFile(lockPath), ownerText(::getpid()));
}

// The lock file is deleted under a live holder, and the newcomer cannot see the holder among its
// peers (as when the two run different executables after an in-place update): the newcomer makes a
// fresh file and gets its record lock, yet is still refused and told who holds the instance.
TEST(SingleInstanceLockProcesses, ALockFileDeletedUnderItsHolderLetsNoSecondOwnerIn) {
    TemporaryFolder folder;
    Signal childHolds;
    Signal parentDone;
    const pid_t child = startChild([&] {
        auto lock = makeLock();
        childHolds.post(lock->acquire(optionsIn(folder.path())).allowsProtectedStartup() ? 'y' : 'n');
        parentDone.wait();
        return 0;
    });
    ASSERT_EQ(childHolds.wait(), 'y');
    const std::string lockPath = lockPathIn(folder.path()).string();
    ASSERT_TRUE(std::filesystem::remove(lockPath));

    auto second = makeLock();
    EXPECT_EQ(second->acquire(optionsIn(folder.path())),
              denial(Kind::alreadyRunning, lockPath, child, "Lock is held by another Mirelvast process"));
    EXPECT_FALSE(second->allowsProtectedStartup());
    second.reset();

    parentDone.post();
    EXPECT_TRUE(exitedWith(waitForChild(child), 0));

    // Once the holder has ended, the next instance takes over the file left behind.
    auto third = makeLock();
    EXPECT_EQ(third->acquire(optionsIn(folder.path())), Lock::Acquisition::acquired(lockPath, ::getpid()));
    EXPECT_EQ(readFile(lockPath), ownerText(::getpid()));
}

TEST(SingleInstanceLockProcesses, AHolderWithAnEmptyFileIsNamedByTheLockQuery) {
    TemporaryFolder folder;
    const auto lockPath = lockPathIn(folder.path());
    std::filesystem::create_directories(lockPath.parent_path());
    writeFile(lockPath, "");
    Signal childHolds;
    Signal parentDone;
    const pid_t child = startChild([&] {
        const int descriptor = ::open(lockPath.c_str(), O_RDWR);
        struct flock request {};
        request.l_type = F_WRLCK;
        request.l_whence = SEEK_SET;
        childHolds.post(::fcntl(descriptor, F_SETLK, &request) == 0 ? 'y' : 'n');
        parentDone.wait();
        return 0;
    });
    ASSERT_EQ(childHolds.wait(), 'y');

    auto lock = makeLock();
    EXPECT_EQ(lock->acquire(optionsIn(folder.path())), denial(Kind::alreadyRunning, lockPath.string(), child,
                                                              "Lock is held by another Mirelvast process"));
    parentDone.post();
    EXPECT_TRUE(exitedWith(waitForChild(child), 0));
}

// The shared instance with the platform's own running applications: this test process runs the
// same executable and was launched first, so a child of it is refused before any file is made.
TEST(SingleInstanceLockProcesses, TheSharedInstanceRefusesALaterProcessOfTheSameApplication) {
    TemporaryFolder folder;
    const int status = runInChild([&] {
        Lock::AcquireOptions options;
        options.applicationSupportDirectory = folder.path();
        const auto result = Lock::shared().acquire(options);
        const auto* refusal = result.denial();
        if (refusal == nullptr) {
            return 1;
        }
        const bool expected = refusal->kind == Kind::alreadyRunning && refusal->lockPath.empty() &&
                              refusal->ownerPID && *refusal->ownerPID > 0 &&
                              *refusal->ownerPID != ::getpid() &&
                              refusal->detail == "An earlier Mirelvast process owns the bundle namespace" &&
                              !Lock::shared().allowsProtectedStartup();
        return expected ? 0 : 2;
    });
    EXPECT_TRUE(exitedWith(status, 0)) << status;
    EXPECT_TRUE(folderEntries(folder.path()).empty());
}

TEST(SingleInstanceLock, TheSharedInstanceIsOne) {
    EXPECT_EQ(&Lock::shared(), &Lock::shared());
}

TEST(SingleInstanceLock, TheDefaultBaseFolderFollowsTheDataHome) {
    const qm_test::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(Lock::userApplicationSupportDirectory(), std::filesystem::path("/data/home"));
    dataHome.set("relative/ignored");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(Lock::userApplicationSupportDirectory(), std::filesystem::path(home) / ".local" / "share");
    }
}

} // namespace
