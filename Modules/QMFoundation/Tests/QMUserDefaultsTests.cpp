#include "QMUserDefaultsCoding.h"
#include "QMUserDefaultsTestSupport.h"

#include <QMFoundation/QMUserDefaults.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using qm_user_defaults_test::otherEntries;
using qm_user_defaults_test::readFile;
using qm_user_defaults_test::TemporaryFolder;
using qm_user_defaults_test::writeFile;
using Value = QMPropertyListValue;

namespace {

constexpr auto kHangGuard = 10s;

struct QMUserDefaultsTest : ::testing::Test {
    TemporaryFolder folder;

    QMUserDefaultsLocation location(const char* suite = "test.suite") const {
        return QMUserDefaultsLocation::suite(suite, folder.path()).value();
    }
    std::filesystem::path file(const char* suite = "test.suite") const { return *location(suite).file; }
};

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
    EXPECT_FALSE(store.set(deep, "deep"));
    EXPECT_FALSE(store.objectForKey("deep"));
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
    // No temporary file stays behind.
    EXPECT_TRUE(otherEntries(folder.path(), file().filename().string()).empty());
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
