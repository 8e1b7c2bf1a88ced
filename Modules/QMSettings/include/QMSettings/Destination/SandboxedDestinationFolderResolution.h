#pragma once
// Turns a destination's saved folder path and its security-scoped bookmark into the folder to use,
// and records what happened to the bookmark. Stale bookmarks are reissued; a bookmark that cannot
// be resolved is kept unchanged so that a later attempt (after the volume is mounted again) can
// still succeed. Every failure becomes a value: resolve() never fails and never rethrows.
//
// Pure: the bookmark operations and the localisation lookup are passed in and run synchronously
// on the caller's thread. Any thread, as long as the given operations allow it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SandboxedDestinationFolderResolution {

using Bytes = std::vector<std::uint8_t>;

enum class BookmarkProvenance {
    // No bookmark was saved.
    absent,
    // The saved bookmark could not be resolved; kept unchanged for a later attempt.
    preservedAfterResolveFailure,
    // The saved bookmark resolved and is current.
    saved,
    // The saved bookmark was stale; a fresh one replaces it.
    reissued,
    // The saved bookmark was stale and making a fresh one failed; the old one is kept.
    reissueFailed,
};

struct Outcome {
    // The folder to use; empty when no usable folder is known.
    std::string folderPath;
    // The bookmark to store with the destination.
    std::optional<Bytes> bookmarkData;
    // The saved path, when the folder is not usable.
    std::optional<std::string> offlineOriginalFolderPath;
    // The folder-permission warning, when there is one.
    std::optional<std::string> warningMessage;
    BookmarkProvenance bookmarkProvenance = BookmarkProvenance::absent;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Turns bookmark bytes into a folder location and sets isStale; none when it cannot.
using ResolveBookmark = std::function<std::optional<std::filesystem::path>(const Bytes& data, bool& isStale)>;
// Makes fresh bookmark bytes for a location; none when it cannot.
using MakeBookmark = std::function<std::optional<Bytes>(const std::filesystem::path& location)>;
// Looks a localisation key up in the current language.
using LocalizationLookup = std::function<std::string(std::string_view key)>;

// The localisation key of the folder-permission warning.
inline constexpr std::string_view folderPermissionWarningKey = "log.record.folder_permission_expired";

Outcome resolve(std::string_view savedFolderPath, const std::optional<Bytes>& bookmarkData,
                const ResolveBookmark& resolveBookmark, const MakeBookmark& makeBookmark,
                const LocalizationLookup& localize);

} // namespace SandboxedDestinationFolderResolution
