#include "LUT/Snapshot/LegacyLUTSnapshotTestSupport.h"

#include <QMColorProcessing/LUT/LUT3D.h>
#include <QMColorProcessing/LUT/Snapshot/LegacyLUTSnapshotStore.h>
#include <QMDispatch/QMTask.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <chrono>
#include <thread>

using namespace legacy_lut_snapshot_test;

namespace {

const std::string kLocalFile = "Select a local .cube file.";
const std::string kRegularFileLimit = "The LUT must be a regular file within the allowed safety limit.";
const std::string kUnsafeDirectory = "The LUT snapshot directory is unsafe.";
const std::string kExistingMismatch = "The existing LUT snapshot failed its content check.";

class LegacyLUTSnapshotStoreTest : public testing::Test {
protected:
    fs::path root() const { return folder.path() / "Snapshots"; }
    fs::path snapshotPathFor(const std::string& bytes) const {
        return root() / sha256Hex(bytes) / "Look.cube";
    }

    TemporaryFolder folder;
    LegacyLUTSnapshotStore store{folder.path() / "Snapshots", std::nullopt};
};

// The LUT error of a refusal, failing the test when the refusal is of another kind.
LUTError lutErrorOf(const LegacyLUTSnapshotError& error) {
    if (const auto* lut = std::get_if<LUTError>(&error)) {
        return *lut;
    }
    ADD_FAILURE() << "not a LUT error";
    return {};
}

TEST_F(LegacyLUTSnapshotStoreTest, CopiesTheFileUnderItsDigestInPrivateFolders) {
    const std::string bytes = cubeText();
    const fs::path source = folder.write("mine.cube", bytes);
    const auto snapshot = store.materialize(source.string());
    ASSERT_TRUE(snapshot) << lutErrorOf(snapshot.error()).message;
    EXPECT_EQ(snapshot.value(), snapshotPathFor(bytes));
    EXPECT_EQ(readAll(snapshot.value()), bytes);
    EXPECT_EQ(modeOf(snapshot.value()), 0600u);
    EXPECT_EQ(modeOf(snapshot.value().parent_path()), 0700u);
    EXPECT_EQ(modeOf(root()), 0700u);
}

TEST_F(LegacyLUTSnapshotStoreTest, SameFileTwiceGivesTheSameSnapshotWithoutWriting) {
    const fs::path source = folder.write("mine.cube", cubeText());
    const auto first = store.materialize(source.string());
    ASSERT_TRUE(first);
    struct stat before {};
    ::stat(first.value().c_str(), &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto second = store.materialize("file://" + source.string());
    ASSERT_TRUE(second);
    EXPECT_EQ(second.value(), first.value());
    struct stat after {};
    ::stat(second.value().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

TEST_F(LegacyLUTSnapshotStoreTest, EqualBytesShareASnapshotAndOneChangedByteDoesNot) {
    const auto a = store.materialize(folder.write("a.cube", cubeText(1)).string());
    const auto b = store.materialize(folder.write("b.cube", cubeText(1)).string());
    const auto c = store.materialize(folder.write("c.cube", cubeText(2)).string());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a.value(), b.value());
    EXPECT_NE(c.value().parent_path(), a.value().parent_path());
    EXPECT_EQ(std::distance(fs::directory_iterator(root()), fs::directory_iterator()), 2);
}

TEST_F(LegacyLUTSnapshotStoreTest, AcceptsFileURLsWithEscapes) {
    const fs::path source = folder.write("my look.cube", cubeText());
    const auto escaped = "file://" + (folder.path() / "my%20look.cube").string();
    const auto snapshot = store.materialize(escaped);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(readAll(snapshot.value()), cubeText());
    EXPECT_TRUE(store.materialize("file://localhost" + source.string()));
}

TEST_F(LegacyLUTSnapshotStoreTest, RefusesURLsThatAreNotLocalFiles) {
    for (const std::string url : {"https://example.com/look.cube", "look.cube", "", "file://server/look.cube",
                                  "file:///bad%2", "file:///nul%00.cube"}) {
        const auto snapshot = store.materialize(url);
        ASSERT_FALSE(snapshot) << url;
        EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::ioError(kLocalFile)) << url;
        EXPECT_EQ(lutErrorOf(snapshot.error()).errorDescription(),
                  "LUT file read failed \u2014 " + kLocalFile);
    }
}

TEST_F(LegacyLUTSnapshotStoreTest, RefusesSourcesThatAreNotBoundedRegularFiles) {
    const fs::path target = folder.write("real.cube", cubeText());
    fs::create_symlink(target, folder.path() / "link.cube");
    const fs::path oversized = folder.path() / "big.cube";
    std::ofstream(oversized).close();
    fs::resize_file(oversized, static_cast<std::uintmax_t>(LegacyLUTSnapshotStore::maximumSourceBytes) + 1);
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {folder.write("empty.cube", ""), kRegularFileLimit},
        {folder.path() / "link.cube", "Too many levels of symbolic links"},
        {folder.path(), kRegularFileLimit},
        {oversized, kRegularFileLimit},
        {folder.path() / "missing.cube", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto snapshot = store.materialize(c.path.string());
        ASSERT_FALSE(snapshot) << c.path;
        EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::ioError(c.message)) << c.path;
    }
    EXPECT_FALSE(fs::exists(root()));
}

TEST_F(LegacyLUTSnapshotStoreTest, SourceWithTwoLinksIsAcceptedButAnExistingSnapshotWithTwoIsNot) {
    const fs::path source = folder.write("linked.cube", cubeText());
    fs::create_hard_link(source, folder.path() / "other-name.cube");
    const auto snapshot = store.materialize(source.string());
    ASSERT_TRUE(snapshot);
    fs::create_hard_link(snapshot.value(), folder.path() / "snapshot-link.cube");
    const auto again = store.materialize(source.string());
    ASSERT_FALSE(again);
    EXPECT_EQ(lutErrorOf(again.error()), LUTError::ioError(kRegularFileLimit));
}

TEST_F(LegacyLUTSnapshotStoreTest, TextThatIsNotALutFailsWithTheParsersMessageAndWritesNothing) {
    const auto snapshot = store.materialize(folder.write("notes.cube", "just some notes\n").string());
    ASSERT_FALSE(snapshot);
    const LUTError error = lutErrorOf(snapshot.error());
    EXPECT_EQ(error.kind, LUTError::Kind::malformed);
    EXPECT_EQ(error, LUT3D::parse("just some notes\n").error());
    EXPECT_TRUE(!fs::exists(root()) || fs::is_empty(root()));
}

TEST_F(LegacyLUTSnapshotStoreTest, BytesThatAreNotUTF8AreMalformed) {
    const auto snapshot =
        store.materialize(folder.write("latin1.cube", "TITLE \"Caf\xe9\"\n" + eightRows()).string());
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::malformed("UTF-8"));
}

TEST_F(LegacyLUTSnapshotStoreTest, SomethingElseWhereTheDigestFolderBelongsIsUnsafe) {
    const std::string bytes = cubeText();
    const fs::path source = folder.write("mine.cube", bytes);
    fs::create_directories(root());
    std::ofstream(root() / sha256Hex(bytes)) << "squatter";
    auto snapshot = store.materialize(source.string());
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::ioError(kUnsafeDirectory));

    fs::remove(root() / sha256Hex(bytes));
    fs::create_directories(folder.path() / "elsewhere");
    fs::create_directory_symlink(folder.path() / "elsewhere", root() / sha256Hex(bytes));
    snapshot = store.materialize(source.string());
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::ioError(kUnsafeDirectory));
    EXPECT_TRUE(fs::is_empty(folder.path() / "elsewhere"));
}

TEST_F(LegacyLUTSnapshotStoreTest, RootThatIsNotAPlainDirectoryIsUnsafe) {
    std::ofstream(root()) << "not a folder";
    const auto snapshot = store.materialize(folder.write("mine.cube", cubeText()).string());
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::ioError(kUnsafeDirectory));
}

TEST_F(LegacyLUTSnapshotStoreTest, TamperedSnapshotFailsItsContentCheckAndIsLeftInPlace) {
    const std::string bytes = cubeText();
    const fs::path source = folder.write("mine.cube", bytes);
    ASSERT_TRUE(store.materialize(source.string()));
    const fs::path snapshot = snapshotPathFor(bytes);
    fs::permissions(snapshot, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(snapshot, std::ios::binary | std::ios::trunc) << cubeText(9);
    const auto again = store.materialize(source.string());
    ASSERT_FALSE(again);
    EXPECT_EQ(lutErrorOf(again.error()), LUTError::ioError(kExistingMismatch));
    EXPECT_EQ(readAll(snapshot), cubeText(9));
}

TEST_F(LegacyLUTSnapshotStoreTest, PlantedLinkInPlaceOfTheSnapshotIsNotFollowed) {
    const std::string bytes = cubeText();
    const fs::path source = folder.write("mine.cube", bytes);
    fs::create_directories(root() / sha256Hex(bytes));
    fs::create_symlink(source, snapshotPathFor(bytes));
    const auto snapshot = store.materialize(source.string());
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(lutErrorOf(snapshot.error()), LUTError::ioError("Too many levels of symbolic links"));
}

TEST_F(LegacyLUTSnapshotStoreTest, CancellationAtAnyCheckStopsWithoutWriting) {
    const fs::path source = folder.write("mine.cube", cubeText());
    // How many checks a fresh snapshot passes through, counted on a store of its own.
    int checks = 0;
    LegacyLUTSnapshotStore counting(folder.path() / "Counting", std::nullopt);
    ASSERT_TRUE(counting.materialize(source.string(), [&] {
        ++checks;
        return false;
    }));
    ASSERT_GE(checks, 5);
    for (int cancelAtCall = 1; cancelAtCall <= checks; ++cancelAtCall) {
        int calls = 0;
        const auto snapshot = store.materialize(source.string(), [&] { return ++calls >= cancelAtCall; });
        ASSERT_FALSE(snapshot) << cancelAtCall;
        EXPECT_TRUE(std::holds_alternative<LUTSnapshotCancelled>(snapshot.error())) << cancelAtCall;
        EXPECT_FALSE(fs::exists(snapshotPathFor(cubeText()))) << cancelAtCall;
    }
}

TEST_F(LegacyLUTSnapshotStoreTest, CancellationOfTheCallersTaskIsSeen) {
    const fs::path source = folder.write("mine.cube", cubeText());
    std::optional<LegacyLUTSnapshotStore::Result<fs::path>> result;
    const QMTask task = QMTask::detached(std::nullopt, [&](const QMCancellationToken&) {
        QMTask::current()->cancel();
        result = store.materialize(source.string());
    });
    ASSERT_TRUE(task.waitFor(std::chrono::seconds(30)));
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(*result);
    EXPECT_TRUE(std::holds_alternative<LUTSnapshotCancelled>(result->error()));
}

TEST_F(LegacyLUTSnapshotStoreTest, SnapshotWithBookmarkOffTheMainThread) {
    const fs::path source = folder.write("mine.cube", cubeText());
    LegacyLUTSnapshotStore bookmarking(root(), LegacyLUTBookmarkCreationOptions{true});
    std::optional<LegacyLUTSnapshotStore::Result<LegacyLUTSnapshotStore::MaterializedSnapshot>> withBookmark;
    std::optional<LegacyLUTSnapshotStore::Result<LegacyLUTSnapshotStore::MaterializedSnapshot>>
        withoutBookmark;
    std::optional<LegacyLUTBookmarkData> fallback;
    std::thread worker([&] {
        withBookmark = bookmarking.materializeWithBookmark(source.string());
        withoutBookmark = store.materializeWithBookmark(source.string());
        fallback = bookmarking.prepareFallbackBookmark(source);
    });
    worker.join();
    ASSERT_TRUE(withBookmark && *withBookmark);
    ASSERT_TRUE(withoutBookmark && *withoutBookmark);
    EXPECT_EQ(withBookmark->value().url, snapshotPathFor(cubeText()));
    EXPECT_EQ(withoutBookmark->value().url, withBookmark->value().url);
    EXPECT_FALSE(withoutBookmark->value().bookmark.has_value());
    ASSERT_TRUE(withBookmark->value().bookmark.has_value());
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(withBookmark->value().bookmark, "",
                                                      LegacyLUTBookmarkResolutionOptions{true}),
              snapshotPathFor(cubeText()));
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(fallback, "", LegacyLUTBookmarkResolutionOptions{true}),
              source);
}

TEST(LegacyLUTSnapshotStoreDefaults, DefaultRootLiesInTheApplicationSupportFolder) {
    TemporaryFolder folder;
    const qm_test::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", folder.path().c_str());
    EXPECT_EQ(LegacyLUTSnapshotStore::defaultRoot(), folder.path() / "Mirelvast" / "LegacyLUTSnapshots");
    LegacyLUTSnapshotStore store(std::nullopt, std::nullopt);
    const auto snapshot = store.materialize(folder.write("mine.cube", cubeText()).string());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot.value(),
              folder.path() / "Mirelvast" / "LegacyLUTSnapshots" / sha256Hex(cubeText()) / "Look.cube");
}

TEST(LegacyLUTSnapshotStoreDefaults, SharedIsOneStore) {
    EXPECT_EQ(&LegacyLUTSnapshotStore::shared(), &LegacyLUTSnapshotStore::shared());
}

TEST(LegacyLUTSnapshotStoreRead, ReadsWholeRegularFilesOnlyWithinTheRules) {
    TemporaryFolder folder;
    const fs::path file = folder.write("a.cube", cubeText());
    const auto read = LegacyLUTSnapshotStore::readStableRegularFile(file, true);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read.value().begin(), read.value().end()), cubeText());
    fs::create_hard_link(file, folder.path() / "b.cube");
    EXPECT_TRUE(LegacyLUTSnapshotStore::readStableRegularFile(file, false));
    const auto refused = LegacyLUTSnapshotStore::readStableRegularFile(file, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(std::get<LUTError>(refused.error()), LUTError::ioError(kRegularFileLimit));
    const auto cancelled = LegacyLUTSnapshotStore::readStableRegularFile(file, false, [] { return true; });
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(std::holds_alternative<LUTSnapshotCancelled>(cancelled.error()));
}

} // namespace
