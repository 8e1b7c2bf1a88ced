#include "QMUserDefaultsCoding.h"
#include "QMUserDefaultsFile.h"
#include "QMUserDefaultsTestSupport.h"

#include <QMFoundation/QMUserDefaults.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using qm_user_defaults_test::otherEntries;
using qm_user_defaults_test::readFile;
using qm_user_defaults_test::TemporaryFolder;
using qm_user_defaults_test::writeFile;
using Value = QMPropertyListValue;

namespace {

// Only a guard against a real hang: each pass syncs to disk, which takes seconds on a loaded machine.
constexpr auto kHangGuard = 120s;

struct QMUserDefaultsTest : ::testing::Test {
    TemporaryFolder folder;

    QMUserDefaultsLocation location(const char* suite = "test.suite") const {
        return QMUserDefaultsLocation::suite(suite, folder.path()).value();
    }
    std::filesystem::path file(const char* suite = "test.suite") const { return *location(suite).file; }
};

constexpr int kKeysPerWriter = 200;
// A write pass after every few keys: enough passes of several writers to interleave, few enough
// (each pass syncs the file) to stay quick.
constexpr int kKeysPerPass = 10;

std::string writerKey(int writer, int index) {
    return "qm.w" + std::to_string(writer) + "." + std::to_string(index);
}

// Writes the writer's keys with a write pass after every few. True when every pass succeeded.
bool writeKeysInPasses(QMUserDefaults& store, int writer) {
    bool allWritten = true;
    for (int index = 0; index < kKeysPerWriter; ++index) {
        store.setInteger(index, writerKey(writer, index));
        if (index % kKeysPerPass == kKeysPerPass - 1) {
            allWritten = store.synchronize().hasValue() && allWritten;
        }
    }
    return allWritten;
}

// How many of the writers' keys the suite's file is missing.
int missingKeys(const QMUserDefaultsLocation& where, int writers) {
    QMUserDefaults reopened(where);
    int missing = 0;
    for (int writer = 0; writer < writers; ++writer) {
        for (int index = 0; index < kKeysPerWriter; ++index) {
            const auto value = reopened.objectForKey(writerKey(writer, index));
            missing += value == Value(index) ? 0 : 1;
        }
    }
    return missing;
}

// Waits for the child; kills it when it hangs past the guard. Its exit status, or -1.
int waitForChild(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(1ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(QMUserDefaultsTest, AbsentKeysReadAsFalseZeroAndNone) {
    QMUserDefaults store(location());
    EXPECT_FALSE(store.objectForKey("missing"));
    EXPECT_FALSE(store.boolForKey("missing"));
    EXPECT_EQ(store.integerForKey("missing"), 0);
    EXPECT_EQ(store.doubleForKey("missing"), 0.0);
    EXPECT_FALSE(store.stringForKey("missing"));
    EXPECT_FALSE(store.stringArrayForKey("missing"));
    EXPECT_FALSE(store.arrayForKey("missing"));
    EXPECT_FALSE(store.dictionaryForKey("missing"));
    EXPECT_FALSE(store.dataForKey("missing"));
    EXPECT_TRUE(store.dictionaryRepresentation().empty());
    // Opening a suite writes nothing.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(QMUserDefaultsTest, TypedReadsOfEveryStoredKind) {
    struct Row {
        const char* name;
        Value stored;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
        std::optional<std::string> asString;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Row> rows = {
        {"true", true, true, 1, 1.0, std::nullopt},
        {"false", false, false, 0, 0.0, std::nullopt},
        {"integer", 42, true, 42, 42.0, std::nullopt},
        {"zero", 0, false, 0, 0.0, std::nullopt},
        {"negative", -3, true, -3, -3.0, std::nullopt},
        {"real", 2.75, true, 2, 2.75, std::nullopt},
        {"negative real", -2.75, true, -2, -2.75, std::nullopt},
        {"small real", 0.25, true, 0, 0.25, std::nullopt},
        {"huge real", 1e300, true, std::numeric_limits<std::int64_t>::max(), 1e300, std::nullopt},
        {"huge negative real", -1e300, true, std::numeric_limits<std::int64_t>::min(), -1e300, std::nullopt},
        {"text yes", "YES", true, 0, 0.0, "YES"},
        {"text true", "true", true, 0, 0.0, "true"},
        {"text no", "no", false, 0, 0.0, "no"},
        {"numeric text", " 12.5", true, 12, 12.5, " 12.5"},
        {"plus text", "+7", true, 7, 7.0, "+7"},
        {"zero text", "0", false, 0, 0.0, "0"},
        {"leading number", "12abc", true, 12, 12.0, "12abc"},
        {"huge numeric text", "99999999999999999999", true, std::numeric_limits<std::int64_t>::max(), 1e20,
         "99999999999999999999"},
        {"word", "abc", false, 0, 0.0, "abc"},
        {"data", Value::Data{1, 2}, false, 0, 0.0, std::nullopt},
        {"array", Value::Array{1}, false, 0, 0.0, std::nullopt},
        {"dictionary", Value::Dictionary{{"a", 1}}, false, 0, 0.0, std::nullopt},
    };
    QMUserDefaults store(QMUserDefaultsLocation::inMemory("typed"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(store.set(row.stored, "key"));
        EXPECT_EQ(store.objectForKey("key"), row.stored);
        EXPECT_EQ(store.boolForKey("key"), row.asBool);
        EXPECT_EQ(store.integerForKey("key"), row.asInteger);
        EXPECT_EQ(store.doubleForKey("key"), row.asDouble);
        EXPECT_EQ(store.stringForKey("key"), row.asString);
        EXPECT_EQ(store.dataForKey("key").has_value(), row.stored.kind() == Value::Kind::data);
        EXPECT_EQ(store.arrayForKey("key").has_value(), row.stored.kind() == Value::Kind::array);
        EXPECT_EQ(store.dictionaryForKey("key").has_value(), row.stored.kind() == Value::Kind::dictionary);
    }
    store.setDouble(nan, "nan");
    EXPECT_FALSE(store.boolForKey("nan"));
    EXPECT_EQ(store.integerForKey("nan"), 0);
    EXPECT_TRUE(std::isnan(store.doubleForKey("nan")));
}

TEST_F(QMUserDefaultsTest, StringArraysHoldOnlyTexts) {
    QMUserDefaults store(QMUserDefaultsLocation::inMemory("arrays"));
    store.set(Value::Array{"a", "b"}, "texts");
    store.set(Value::Array{"a", 1}, "mixed");
    store.set(Value::Array{}, "empty");
    store.setString("a", "single");
    EXPECT_EQ(store.stringArrayForKey("texts"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(store.stringArrayForKey("mixed"));
    EXPECT_EQ(store.stringArrayForKey("empty"), std::vector<std::string>{});
    EXPECT_FALSE(store.stringArrayForKey("single"));
}

TEST_F(QMUserDefaultsTest, TypedWritesAndRemoval) {
    QMUserDefaults store(QMUserDefaultsLocation::inMemory("writes"));
    store.setBool(true, "b");
    store.setInteger(-9, "i");
    store.setDouble(0.5, "d");
    store.setString("s", "s");
    store.setData({7, 8}, "data");
    EXPECT_EQ(store.objectForKey("b"), Value(true));
    EXPECT_EQ(store.objectForKey("i"), Value(-9));
    EXPECT_EQ(store.objectForKey("d"), Value(0.5));
    EXPECT_EQ(store.objectForKey("s"), Value("s"));
    EXPECT_EQ(store.dataForKey("data"), (Value::Data{7, 8}));
    store.setString("replaced", "b");
    EXPECT_EQ(store.stringForKey("b"), "replaced");
    EXPECT_FALSE(store.boolForKey("b"));
    store.removeObject("b");
    store.removeObject("never there");
    EXPECT_FALSE(store.objectForKey("b"));
    EXPECT_EQ(store.dictionaryRepresentation().size(), 4u);
    EXPECT_TRUE(store.synchronize());
}

TEST_F(QMUserDefaultsTest, ValuesNestedTooDeeplyAreRefused) {
    QMUserDefaults store(location());
    Value deep = 1;
    for (std::size_t i = 0; i <= kQMUserDefaultsMaximumValueDepth; ++i) {
        deep = Value(Value::Array{std::move(deep)});
    }
    const auto stored = store.set(deep, "deep");
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind, QMUserDefaultsError::Kind::valueTooDeep);
    EXPECT_FALSE(store.objectForKey("deep"));
}

TEST_F(QMUserDefaultsTest, TextThatIsNotUTF8IsRefusedNotChanged) {
    struct Row {
        const char* name;
        std::string key;
        Value value;
    };
    // A Latin-1 file path, and bytes that differ only where they are not UTF-8.
    const std::string latin1Path = "/media/caf\xE9/look.cube";
    const std::vector<Row> rows = {
        {"path text", "qm.lutPath", latin1Path},
        {"key", "qm.caf\xE9", 1},
        {"second key differing only in a bad byte", "qm.caf\xFF", 2},
        {"text in an array", "qm.recent", Value::Array{"ok", latin1Path}},
        {"dictionary key", "qm.window", Value::Dictionary{{"caf\xE9", 1}}},
        {"truncated sequence", "qm.name", "Camera \xE2\x82"},
    };
    const std::string validPath = "/media/caf\xC3\xA9/look.cube";
    const Value::Data pathBytes(latin1Path.begin(), latin1Path.end());
    {
        QMUserDefaults store(location());
        store.setString(validPath, "qm.validPath");
        // Bytes that are no text are kept as data, exactly.
        store.setData(pathBytes, "qm.pathBytes");
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            const auto stored = store.set(row.value, row.key);
            ASSERT_FALSE(stored);
            EXPECT_EQ(stored.error().kind, QMUserDefaultsError::Kind::textNotUTF8);
            EXPECT_FALSE(store.objectForKey(row.key));
        }
        EXPECT_FALSE(store.setString(latin1Path, "qm.lutPath"));
        EXPECT_FALSE(store.setBool(true, "qm.caf\xE9"));
        ASSERT_TRUE(store.synchronize());
    }
    QMUserDefaults reopened(location());
    const Value::Dictionary expected = {{"qm.validPath", validPath}, {"qm.pathBytes", pathBytes}};
    EXPECT_EQ(reopened.dictionaryRepresentation(), expected);
}

TEST_F(QMUserDefaultsTest, ValuesPersistAcrossStoreInstances) {
    const Value::Dictionary expected = {
        {"qm.flag", true},
        {"qm.count", 7},
        {"QMScopeTraceGain", 1.25},
        {"qm.name", "Camera A"},
        {"qm.blob", Value::Data{0, 1, 2, 254, 255}},
        {"qm.list", Value::Array{"x", "y"}},
        {"QMMainCaptureWindowFrame.v1", Value::Dictionary{{"x", 10.0}, {"y", 20.0}}},
    };
    {
        QMUserDefaults first(location());
        for (const auto& [key, value] : expected) {
            first.set(value, key);
        }
        first.setString("gone", "qm.removed");
        first.removeObject("qm.removed");
        // Destruction writes what is pending.
    }
    QMUserDefaults second(location());
    EXPECT_EQ(second.dictionaryRepresentation(), expected);
    EXPECT_FALSE(second.damagedFileMovedAside());

    struct stat status {};
    ASSERT_EQ(::lstat(file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // No temporary file stays behind; the suite's lock file stays beside the file.
    EXPECT_EQ(otherEntries(folder.path(), file().filename().string()),
              std::vector<std::string>{QMUserDefaultsLockFilePath(file()).filename().string()});
}

TEST_F(QMUserDefaultsTest, ChangesReachTheFileWithoutSynchronize) {
    QMUserDefaults store(location());
    store.setInteger(5, "qm.eventually");
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    bool written = false;
    while (!written && std::chrono::steady_clock::now() < deadline) {
        written = readFile(file()).find("qm.eventually") != std::string::npos;
        if (!written) {
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_TRUE(written);
}

TEST_F(QMUserDefaultsTest, TwoLiveStoresOfOneSuiteMergeTheirChanges) {
    QMUserDefaults first(location());
    QMUserDefaults second(location());
    first.setInteger(1, "a");
    first.setInteger(1, "shared");
    ASSERT_TRUE(first.synchronize());

    ASSERT_TRUE(second.synchronize());
    EXPECT_EQ(second.integerForKey("a"), 1);
    second.setInteger(2, "b");
    second.setInteger(2, "shared");
    ASSERT_TRUE(second.synchronize());

    // The first store's next write takes in the second's changes instead of undoing them.
    first.setInteger(3, "c");
    ASSERT_TRUE(first.synchronize());
    EXPECT_EQ(first.integerForKey("b"), 2);
    EXPECT_EQ(first.integerForKey("shared"), 2);

    QMUserDefaults third(location());
    EXPECT_EQ(third.integerForKey("a"), 1);
    EXPECT_EQ(third.integerForKey("b"), 2);
    EXPECT_EQ(third.integerForKey("c"), 3);
    EXPECT_EQ(third.integerForKey("shared"), 2);

    // A removal made through one store is a change like any other.
    second.removeObject("a");
    ASSERT_TRUE(second.synchronize());
    ASSERT_TRUE(first.synchronize());
    EXPECT_FALSE(first.objectForKey("a"));
}

TEST_F(QMUserDefaultsTest, TwoProcessesWritingOneSuiteKeepEveryKey) {
    constexpr int kWriters = 2;
    int startPipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(startPipe), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(startPipe[1]);
            char go = 0;
            // Both writers start together, once both exist.
            if (::read(startPipe[0], &go, 1) != 0) {
                ::_exit(4);
            }
            bool written = false;
            {
                QMUserDefaults store(location());
                written = writeKeysInPasses(store, writer);
            }
            ::_exit(written ? 0 : 3);
        }
        children.push_back(child);
    }
    ::close(startPipe[0]);
    // Closing the write end releases every writer at once.
    ::close(startPipe[1]);
    for (const pid_t child : children) {
        EXPECT_EQ(waitForChild(child), 0);
    }
    EXPECT_EQ(missingKeys(location(), kWriters), 0);
}

TEST_F(QMUserDefaultsTest, TwoStoresInOneProcessKeepEveryKey) {
    constexpr int kWriters = 2;
    {
        QMUserDefaults first(location());
        QMUserDefaults second(location());
        bool firstWritten = false;
        bool secondWritten = false;
        std::thread firstWriter([&] { firstWritten = writeKeysInPasses(first, 0); });
        std::thread secondWriter([&] { secondWritten = writeKeysInPasses(second, 1); });
        firstWriter.join();
        secondWriter.join();
        EXPECT_TRUE(firstWritten);
        EXPECT_TRUE(secondWritten);
        // Each store's last pass took in everything the other had written before it.
        ASSERT_TRUE(first.synchronize());
        EXPECT_EQ(first.integerForKey(writerKey(1, kKeysPerWriter - 1)), kKeysPerWriter - 1);
    }
    EXPECT_EQ(missingKeys(location(), kWriters), 0);
}

TEST_F(QMUserDefaultsTest, TheSuiteLockIsExclusiveBetweenDescriptorsOfOneProcess) {
    const auto lockFile = QMUserDefaultsLockFilePath(file());
    EXPECT_EQ(lockFile.filename().string(), "test.suite.json.lock");
    {
        auto held = QMUserDefaultsSuiteLock::acquire(file(), 0ms);
        ASSERT_TRUE(held);
        struct stat status {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0600u);

        const auto second = QMUserDefaultsSuiteLock::acquire(file(), 0ms);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().kind, QMUserDefaultsError::Kind::lockUnavailable);
        EXPECT_EQ(second.error().errnoValue, EWOULDBLOCK);
    }
    // Released with its holder.
    EXPECT_TRUE(QMUserDefaultsSuiteLock::acquire(file(), 0ms));
}

TEST_F(QMUserDefaultsTest, ALockFileThatIsNoPlainFileOfOursRefusesThePass) {
    const auto outside = folder.path() / "outside";
    writeFile(outside, "not a lock");
    std::filesystem::create_symlink(outside, QMUserDefaultsLockFilePath(file()));
    QMUserDefaults store(location());
    store.setInteger(1, "qm.kept");
    const auto synchronized = store.synchronize();
    ASSERT_FALSE(synchronized);
    EXPECT_EQ(synchronized.error().kind, QMUserDefaultsError::Kind::lockUnavailable);
    // Nothing was written, the value stays in memory and the link's target is untouched.
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(store.integerForKey("qm.kept"), 1);
    EXPECT_EQ(readFile(outside), "not a lock");

    // Once the lock file is sound again, the pending change reaches the file.
    std::filesystem::remove(QMUserDefaultsLockFilePath(file()));
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(QMUserDefaults(location()).integerForKey("qm.kept"), 1);
}

TEST_F(QMUserDefaultsTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Row {
        const char* name;
        std::string content;
    };
    const std::vector<Row> rows = {
        {"not json", "\x00\x01garbage{"},
        {"wrong shape", R"(["qm.flag", true])"},
        {"wrong version type", R"({"schemaVersion":"one","values":{"qm.flag":true}})"},
        {"newer version", R"({"schemaVersion":9,"values":{"qm.flag":true}})"},
        {"null value", R"({"schemaVersion":1,"values":{"qm.flag":null}})"},
        {"deep nesting",
         R"({"schemaVersion":1,"values":{"a":)" + std::string(50000, '[') + std::string(50000, ']') + "}}"},
        {"too large", std::string(9 * 1024 * 1024, ' ')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryFolder own;
        const auto where = QMUserDefaultsLocation::suite("damaged", own.path()).value();
        writeFile(*where.file, row.content);
        {
            QMUserDefaults store(where);
            EXPECT_TRUE(store.dictionaryRepresentation().empty());
            const auto aside = store.damagedFileMovedAside();
            ASSERT_TRUE(aside);
            EXPECT_EQ(aside->parent_path(), own.path());
            EXPECT_EQ(aside->filename().string().rfind("damaged.json.damaged-", 0), 0u) << *aside;
            // The damaged bytes are kept as they were.
            EXPECT_EQ(readFile(*aside), row.content);
            EXPECT_FALSE(std::filesystem::exists(*where.file));

            store.setBool(true, "qm.fresh");
            ASSERT_TRUE(store.synchronize());
        }
        QMUserDefaults reopened(where);
        EXPECT_TRUE(reopened.boolForKey("qm.fresh"));
        EXPECT_FALSE(reopened.damagedFileMovedAside());
    }
}

TEST_F(QMUserDefaultsTest, LinksAndOtherFileTypesInTheFilesPlaceAreMovedAside) {
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path& file, const std::filesystem::path& outside)> make;
    };
    const std::vector<Row> rows = {
        {"symbolic link",
         [](const auto& path, const auto& outside) { std::filesystem::create_symlink(outside, path); }},
        {"second hard link",
         [](const auto& path, const auto& outside) { std::filesystem::create_hard_link(outside, path); }},
        {"directory", [](const auto& path, const auto&) { std::filesystem::create_directory(path); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryFolder own;
        const auto where = QMUserDefaultsLocation::suite("linked", own.path()).value();
        const auto outside = own.path() / "outside.json";
        const std::string outsideContent = R"({"schemaVersion":1,"values":{"qm.secret":true}})";
        writeFile(outside, outsideContent);
        row.make(*where.file, outside);
        {
            QMUserDefaults store(where);
            EXPECT_FALSE(store.boolForKey("qm.secret"));
            EXPECT_TRUE(store.damagedFileMovedAside());
            store.setInteger(1, "qm.mine");
            ASSERT_TRUE(store.synchronize());
        }
        // The file the link pointed at is untouched; the suite has a plain file of its own.
        EXPECT_EQ(readFile(outside), outsideContent);
        struct stat status {};
        ASSERT_EQ(::lstat(where.file->c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_nlink, 1u);
        EXPECT_EQ(QMUserDefaults(where).integerForKey("qm.mine"), 1);
    }
}

TEST_F(QMUserDefaultsTest, AFileDamagedWhileTheStoreIsOpenIsReplacedByTheStoresValues) {
    QMUserDefaults store(location());
    store.setInteger(1, "qm.kept");
    ASSERT_TRUE(store.synchronize());
    writeFile(file() += ".tmp-other", "garbage");
    std::filesystem::rename(file().string() + ".tmp-other", file());

    store.setInteger(2, "qm.added");
    ASSERT_TRUE(store.synchronize());
    EXPECT_TRUE(store.damagedFileMovedAside());
    QMUserDefaults reopened(location());
    EXPECT_EQ(reopened.integerForKey("qm.kept"), 1);
    EXPECT_EQ(reopened.integerForKey("qm.added"), 2);
}

TEST_F(QMUserDefaultsTest, TheSuiteFolderIsCreatedPrivate) {
    const auto nestedFolder = folder.path() / "config" / "app";
    const auto where = QMUserDefaultsLocation::suite("made", nestedFolder).value();
    {
        QMUserDefaults store(where);
        store.setBool(true, "qm.x");
        ASSERT_TRUE(store.synchronize());
    }
    struct stat status {};
    ASSERT_EQ(::lstat(nestedFolder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(QMUserDefaults(where).boolForKey("qm.x"));
}

TEST_F(QMUserDefaultsTest, MemoryOnlyStoresWriteNothing) {
    QMUserDefaults store(QMUserDefaultsLocation::inMemory("memory"));
    EXPECT_FALSE(store.filePath());
    EXPECT_EQ(store.suiteName(), "memory");
    store.setBool(true, "qm.x");
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(store.boolForKey("qm.x"));
}

TEST_F(QMUserDefaultsTest, ConcurrentWritersAndReadersKeepEveryChange) {
    {
        QMUserDefaults store(location());
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&store, t] {
                for (int i = 0; i < 200; ++i) {
                    store.setInteger(i, "qm.t" + std::to_string(t) + "." + std::to_string(i % 20));
                    (void)store.integerForKey("qm.t0.0");
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    QMUserDefaults reopened(location());
    EXPECT_EQ(reopened.dictionaryRepresentation().size(), 80u);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(reopened.integerForKey("qm.t" + std::to_string(t) + ".19"), 199);
    }
}
