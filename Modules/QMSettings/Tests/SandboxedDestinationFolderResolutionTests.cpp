#include <QMSettings/Destination/SandboxedDestinationFolderResolution.h>
#include <gtest/gtest.h>

namespace {

using namespace SandboxedDestinationFolderResolution;

const Bytes savedBookmark{1, 2, 3};
const Bytes freshBookmark{9, 9};

std::string localize(std::string_view key) {
    return "<" + std::string(key) + ">";
}
const std::string warningPrefix = "<log.record.folder_permission_expired>";

ResolveBookmark resolvesTo(std::optional<std::filesystem::path> path, bool stale) {
    return [path, stale](const Bytes& data, bool& isStale) -> std::optional<std::filesystem::path> {
        EXPECT_EQ(data, savedBookmark);
        isStale = stale;
        return path;
    };
}

MakeBookmark makes(std::optional<Bytes> bytes, int* calls = nullptr) {
    return [bytes, calls](const std::filesystem::path&) {
        if (calls) {
            ++*calls;
        }
        return bytes;
    };
}

struct ResolveCase {
    const char* name;
    std::string savedPath;
    std::optional<Bytes> bookmark;
    ResolveBookmark resolver;
    MakeBookmark maker;
    Outcome expected;
};

// Names the case instead of dumping its bytes in test names and failures.
void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << c.name;
}

class SandboxedResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(SandboxedResolveTest, GivesTheExpectedOutcome) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(resolve(c.savedPath, c.bookmark, c.resolver, c.maker, localize), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxedResolveTest,
    testing::Values(
        ResolveCase{"NoBookmarkEmptyPath", "", std::nullopt, resolvesTo("/x", false), makes(freshBookmark),
                    Outcome{"", std::nullopt, std::nullopt, std::nullopt, BookmarkProvenance::absent}},
        ResolveCase{"NoBookmarkSavedPath", "/Volumes/A", std::nullopt, resolvesTo("/x", false),
                    makes(freshBookmark),
                    Outcome{"", std::nullopt, "/Volumes/A", warningPrefix + ": /Volumes/A",
                            BookmarkProvenance::absent}},
        ResolveCase{"ResolveFailsKeepsBookmark", "/Volumes/A", savedBookmark, resolvesTo(std::nullopt, false),
                    makes(freshBookmark),
                    Outcome{"", savedBookmark, "/Volumes/A", warningPrefix + ": /Volumes/A",
                            BookmarkProvenance::preservedAfterResolveFailure}},
        ResolveCase{"ResolveFailsEmptyPathBareWarning", "", savedBookmark, resolvesTo(std::nullopt, false),
                    makes(freshBookmark),
                    Outcome{"", savedBookmark, std::nullopt, warningPrefix,
                            BookmarkProvenance::preservedAfterResolveFailure}},
        ResolveCase{
            "CurrentBookmarkMovedFolderWins", "/Volumes/A/Old", savedBookmark,
            resolvesTo("/Volumes/A/New", false), makes(freshBookmark),
            Outcome{"/Volumes/A/New", savedBookmark, std::nullopt, std::nullopt, BookmarkProvenance::saved}},
        ResolveCase{
            "StaleBookmarkReissued", "/Volumes/A", savedBookmark, resolvesTo("/Volumes/A", true),
            makes(freshBookmark),
            Outcome{"/Volumes/A", freshBookmark, std::nullopt, std::nullopt, BookmarkProvenance::reissued}},
        ResolveCase{"StaleReissueFailsKeepsStaleBytes", "/Volumes/A", savedBookmark,
                    resolvesTo("/Volumes/B", true), makes(std::nullopt),
                    Outcome{"/Volumes/B", savedBookmark, std::nullopt, warningPrefix + ": /Volumes/B",
                            BookmarkProvenance::reissueFailed}}),
    [](const testing::TestParamInfo<ResolveCase>& param) { return std::string(param.param.name); });

TEST(SandboxedDestinationFolderResolution, CurrentBookmarkIsNotReissued) {
    int calls = 0;
    const Outcome outcome =
        resolve("/a", savedBookmark, resolvesTo("/a", false), makes(freshBookmark, &calls), localize);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(outcome.bookmarkProvenance, BookmarkProvenance::saved);
}

TEST(SandboxedDestinationFolderResolution, OutcomeEquality) {
    Outcome a{"/a", std::nullopt, std::nullopt, std::nullopt, BookmarkProvenance::saved};
    Outcome b = a;
    EXPECT_EQ(a, b);
    b.bookmarkProvenance = BookmarkProvenance::reissued;
    EXPECT_NE(a, b);
    Outcome c = a;
    c.bookmarkData = Bytes{};
    EXPECT_NE(a, c) << "an empty bookmark is not an absent one";
}

} // namespace
