#pragma once
// Private, content-addressed copies of the `.cube` files operators pick as a source's look, so the
// system never reads the operator's file again after choosing it.
//
// A chosen file is read once (bounded, no-follow, unchanged while read), proven to be a LUT,
// hashed (SHA-256), and copied byte for byte to <root>/<64 hex digits>/Look.cube, where root is
// <Application Support>/Mirelvast/LegacyLUTSnapshots (the temporary folder when there is no
// Application Support folder) or the folder the store was made with. Folders are 0700, the copy
// 0600. The same bytes always map to the same path, a snapshot is never rewritten, and a fresh
// copy that reads back differently is removed. The store also makes and resolves the bookmarks
// that remember the operator's choice.
//
// Ownership: the store owns nothing but its settings; `shared` lives for the process.
// Threads: the instance operations run one at a time per store (an internal lock), from any
// thread; materializeWithBookmark, prepareBookmark and prepareFallbackBookmark must not be called
// on the main thread. The static operations keep no state and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/LUT/LUTError.h>
#include <QMColorProcessing/LUT/Snapshot/LegacyLUTBookmark.h>
#include <QMFoundation/QMBuildProfile.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

// Why the legacy LUT snapshot store refused: a LUT error (its message is the text of a
// "lut.snapshot." key, the system's text of an error number, or the parser's message), the
// cancellation of the task that asked, or a file-system error of the snapshot folders passed on
// unchanged.
// Value types; any thread.
// The task that asked for the snapshot was cancelled; nothing was written.
struct LUTSnapshotCancelled {
    friend bool operator==(const LUTSnapshotCancelled&, const LUTSnapshotCancelled&) = default;
};

using LegacyLUTSnapshotError = std::variant<LUTError, LUTSnapshotCancelled, std::error_code>;

class LegacyLUTSnapshotStore {
public:
    template <class T> using Result = QMExpected<T, LegacyLUTSnapshotError>;
    // True when the asking task has been cancelled. An empty function never cancels.
    using CancellationCheck = std::function<bool()>;

    struct MaterializedSnapshot {
        std::filesystem::path url;
        std::optional<LegacyLUTBookmarkData> bookmark;
    };

    // The largest file read: the source, an existing snapshot and the written snapshot alike.
    static constexpr std::int64_t maximumSourceBytes = 134'217'728;

    // Made on first use with the default root and defaultBookmarkOptions().
    static LegacyLUTSnapshotStore& shared();
    // The creation options of the configured build profile.
    static std::optional<LegacyLUTBookmarkCreationOptions> defaultBookmarkOptions();

    // `directory` replaces the default root; absent bookmark options make no bookmarks.
    explicit LegacyLUTSnapshotStore(
        std::optional<std::filesystem::path> directory = std::nullopt,
        std::optional<LegacyLUTBookmarkCreationOptions> bookmarkOptions = defaultBookmarkOptions());
    LegacyLUTSnapshotStore(const LegacyLUTSnapshotStore&) = delete;
    LegacyLUTSnapshotStore& operator=(const LegacyLUTSnapshotStore&) = delete;

    // The snapshot of the chosen file. `url` is a "file://" URL or an absolute path; anything else
    // is refused as not local. The check defaults to the cancellation of the task the caller runs
    // in, if any.
    Result<std::filesystem::path> materialize(std::string_view url,
                                              const CancellationCheck& isCancelled = {});
    // materialize, then a bookmark of the snapshot made with this store's options.
    Result<MaterializedSnapshot> materializeWithBookmark(std::string_view url,
                                                         const CancellationCheck& isCancelled = {});
    std::optional<LegacyLUTBookmarkData> prepareBookmark(const std::optional<std::filesystem::path>& url);
    // The same as prepareBookmark.
    std::optional<LegacyLUTBookmarkData>
    prepareFallbackBookmark(const std::optional<std::filesystem::path>& url);

    // None without a URL, without options, or when the file cannot be examined.
    static std::optional<LegacyLUTBookmarkData>
    bookmarkData(const std::optional<std::filesystem::path>& url,
                 const std::optional<LegacyLUTBookmarkCreationOptions>& options = defaultBookmarkOptions());
    // With the resolution options of the configured build profile.
    static std::optional<std::filesystem::path>
    resolveBookmark(const std::optional<LegacyLUTBookmarkData>& bookmark, std::string_view fallbackPath);
    // Without options or data: the fallback path (none when it is empty). Otherwise the bookmarked
    // file, or none when it cannot be resolved or is stale; the fallback is not used then.
    static std::optional<std::filesystem::path>
    resolveBookmark(const std::optional<LegacyLUTBookmarkData>& bookmark, std::string_view fallbackPath,
                    const std::optional<LegacyLUTBookmarkResolutionOptions>& options);
    static std::optional<LegacyLUTBookmarkCreationOptions> bookmarkCreationOptions(QMBuildProfile profile);
    static std::optional<LegacyLUTBookmarkResolutionOptions>
    bookmarkResolutionOptions(QMBuildProfile profile);

    // The whole of a non-empty regular file reached without following a symbolic link, at most
    // maximumSourceBytes, unchanged while read; refusals become LUT errors with the
    // "lut.snapshot." texts (or the system's text of an error number).
    static Result<std::vector<std::uint8_t>> readStableRegularFile(const std::filesystem::path& url,
                                                                   bool requireSingleLink,
                                                                   const CancellationCheck& isCancelled = {});

    // The folder snapshots go to when no directory is given.
    static std::filesystem::path defaultRoot();

private:
    Result<std::filesystem::path> materializeLocked(std::string_view url,
                                                    const CancellationCheck& isCancelled);
    std::optional<LegacyLUTBookmarkData>
    prepareBookmarkLocked(const std::optional<std::filesystem::path>& url) const;
    Result<std::filesystem::path> snapshotRoot() const;

    const std::optional<std::filesystem::path> injectedDirectory_;
    const std::optional<LegacyLUTBookmarkCreationOptions> bookmarkOptions_;
    std::mutex lock_;
};
