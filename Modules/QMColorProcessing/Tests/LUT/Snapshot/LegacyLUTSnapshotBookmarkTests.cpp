#include "LUT/Snapshot/LegacyLUTSnapshotTestSupport.h"

#include <QMColorProcessing/LUT/Snapshot/LegacyLUTSnapshotStore.h>
#include <fcntl.h>
#include <unistd.h>

using namespace legacy_lut_snapshot_test;

namespace {

const LegacyLUTBookmarkResolutionOptions kScoped{true};

TEST(LegacyLUTSnapshotBookmark, OptionsFollowTheBuildProfile) {
    EXPECT_EQ(LegacyLUTSnapshotStore::bookmarkCreationOptions(QMBuildProfile::appStore),
              LegacyLUTBookmarkCreationOptions{true});
    EXPECT_EQ(LegacyLUTSnapshotStore::bookmarkResolutionOptions(QMBuildProfile::appStore), kScoped);
    EXPECT_FALSE(LegacyLUTSnapshotStore::bookmarkCreationOptions(QMBuildProfile::direct).has_value());
    EXPECT_FALSE(LegacyLUTSnapshotStore::bookmarkResolutionOptions(QMBuildProfile::direct).has_value());
}

TEST(LegacyLUTSnapshotBookmark, DirectBuildMakesNoBookmarkAndResolvesToTheFallbackPath) {
    TemporaryFolder folder;
    const fs::path file = folder.write("a.cube", cubeText());
    const auto directOptions = LegacyLUTSnapshotStore::bookmarkCreationOptions(QMBuildProfile::direct);
    EXPECT_FALSE(LegacyLUTSnapshotStore::bookmarkData(file, directOptions).has_value());
    const auto resolution = LegacyLUTSnapshotStore::bookmarkResolutionOptions(QMBuildProfile::direct);
    const auto bookmark = LegacyLUTSnapshotStore::bookmarkData(file, LegacyLUTBookmarkCreationOptions{true});
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(bookmark, "/some/where.cube", resolution),
              fs::path("/some/where.cube"));
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(std::nullopt, "/some/where.cube", resolution),
              fs::path("/some/where.cube"));
    EXPECT_FALSE(LegacyLUTSnapshotStore::resolveBookmark(bookmark, "", resolution).has_value());
}

TEST(LegacyLUTSnapshotBookmark, NoBookmarkWithoutAFileOrOptions) {
    TemporaryFolder folder;
    const LegacyLUTBookmarkCreationOptions scoped{true};
    EXPECT_FALSE(LegacyLUTSnapshotStore::bookmarkData(std::nullopt, scoped).has_value());
    EXPECT_FALSE(LegacyLUTSnapshotStore::bookmarkData(folder.path() / "missing.cube", scoped).has_value());
    EXPECT_FALSE(LegacyLUTSnapshotStore::bookmarkData(folder.write("a.cube", "x"), std::nullopt).has_value());
}

TEST(LegacyLUTSnapshotBookmark, StoreBuildResolvesTheSameFileAndNothingElse) {
    TemporaryFolder folder;
    const fs::path file = folder.write("a.cube", cubeText());
    const auto bookmark = LegacyLUTSnapshotStore::bookmarkData(file, LegacyLUTBookmarkCreationOptions{true});
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(bookmark, "/fallback.cube", kScoped), file);

    // Another file now stands at the path: stale, so none, not the fallback. The removed file is
    // kept open, so its inode stays allocated and the new file cannot reuse it.
    const int keepsTheOldInode = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(keepsTheOldInode, 0);
    fs::remove(file);
    folder.write("a.cube", cubeText(1));
    EXPECT_FALSE(LegacyLUTSnapshotStore::resolveBookmark(bookmark, "/fallback.cube", kScoped).has_value());
    ::close(keepsTheOldInode);
    fs::remove(file);
    EXPECT_FALSE(LegacyLUTSnapshotStore::resolveBookmark(bookmark, "/fallback.cube", kScoped).has_value());

    const LegacyLUTBookmarkData garbage{'n', 'o', 'p', 'e'};
    EXPECT_FALSE(LegacyLUTSnapshotStore::resolveBookmark(garbage, "/fallback.cube", kScoped).has_value());
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(std::nullopt, "/fallback.cube", kScoped),
              fs::path("/fallback.cube"));
}

TEST(LegacyLUTSnapshotBookmark, UnconfiguredProfileIsTheStoreBuild) {
    if (QMBuildProfile::isConfigured()) {
        GTEST_SKIP() << "the build profile was configured earlier in this process";
    }
    TemporaryFolder folder;
    const fs::path file = folder.write("a.cube", cubeText());
    EXPECT_EQ(LegacyLUTSnapshotStore::defaultBookmarkOptions(), LegacyLUTBookmarkCreationOptions{true});
    const auto bookmark = LegacyLUTSnapshotStore::bookmarkData(file);
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(LegacyLUTSnapshotStore::resolveBookmark(bookmark, "/fallback.cube"), file);
}

} // namespace
