#include <QMSettings/Destination/SandboxedDestinationFolderResolution.h>
#include <utility>

namespace SandboxedDestinationFolderResolution {

namespace {

std::string folderPermissionWarning(std::string_view path, const LocalizationLookup& localize) {
    std::string text =
        localize ? localize(folderPermissionWarningKey) : std::string(folderPermissionWarningKey);
    if (!path.empty()) {
        text += ": ";
        text += path;
    }
    return text;
}

} // namespace

Outcome resolve(std::string_view savedFolderPath, const std::optional<Bytes>& bookmarkData,
                const ResolveBookmark& resolveBookmark, const MakeBookmark& makeBookmark,
                const LocalizationLookup& localize) {
    Outcome outcome;
    if (!bookmarkData) {
        if (!savedFolderPath.empty()) {
            outcome.offlineOriginalFolderPath = std::string(savedFolderPath);
            outcome.warningMessage = folderPermissionWarning(savedFolderPath, localize);
        }
        outcome.bookmarkProvenance = BookmarkProvenance::absent;
        return outcome;
    }

    bool isStale = false;
    std::optional<std::filesystem::path> location;
    if (resolveBookmark) {
        location = resolveBookmark(*bookmarkData, isStale);
    }
    if (!location) {
        outcome.bookmarkData = bookmarkData;
        if (!savedFolderPath.empty()) {
            outcome.offlineOriginalFolderPath = std::string(savedFolderPath);
        }
        outcome.warningMessage = folderPermissionWarning(savedFolderPath, localize);
        outcome.bookmarkProvenance = BookmarkProvenance::preservedAfterResolveFailure;
        return outcome;
    }

    // The resolved location wins over the saved path: the folder may have been renamed or moved.
    outcome.folderPath = location->string();
    if (!isStale) {
        outcome.bookmarkData = bookmarkData;
        outcome.bookmarkProvenance = BookmarkProvenance::saved;
        return outcome;
    }

    std::optional<Bytes> fresh;
    if (makeBookmark) {
        fresh = makeBookmark(*location);
    }
    if (fresh) {
        outcome.bookmarkData = std::move(fresh);
        outcome.bookmarkProvenance = BookmarkProvenance::reissued;
        return outcome;
    }
    outcome.bookmarkData = bookmarkData;
    outcome.warningMessage = folderPermissionWarning(outcome.folderPath, localize);
    outcome.bookmarkProvenance = BookmarkProvenance::reissueFailed;
    return outcome;
}

} // namespace SandboxedDestinationFolderResolution
