#include <QMColorProcessing/LUT/Snapshot/LegacyLUTSnapshotStore.h>
#include <charconv>
#include <string>
#include <sys/stat.h>

namespace {

// "QMLUTBookmark/1", then one "name:value" line each for the scope flag, device, inode and the
// absolute path (last, so the path may hold any byte but NUL).
constexpr std::string_view kMagic = "QMLUTBookmark/1\n";

struct Bookmark {
    bool securityScope = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string path;
};

LegacyLUTBookmarkData encode(const Bookmark& bookmark) {
    std::string text(kMagic);
    text += "scope:" + std::string(bookmark.securityScope ? "1" : "0") + "\n";
    text += "device:" + std::to_string(bookmark.device) + "\n";
    text += "inode:" + std::to_string(bookmark.inode) + "\n";
    text += "path:" + bookmark.path;
    return LegacyLUTBookmarkData(text.begin(), text.end());
}

// The value of a "name:value\n" line at the front of the text, which then moves past it.
std::optional<std::string_view> takeLine(std::string_view& text, std::string_view name) {
    if (text.substr(0, name.size()) != name || text.size() <= name.size() || text[name.size()] != ':') {
        return std::nullopt;
    }
    text.remove_prefix(name.size() + 1);
    const auto end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(0, end);
    text.remove_prefix(end + 1);
    return value;
}

std::optional<std::uint64_t> number(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Bookmark> decode(const LegacyLUTBookmarkData& data) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (text.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    text.remove_prefix(kMagic.size());
    const auto scope = takeLine(text, "scope");
    const auto device = number(takeLine(text, "device"));
    const auto inode = number(takeLine(text, "inode"));
    if (!scope || (*scope != "0" && *scope != "1") || !device || !inode || text.substr(0, 5) != "path:") {
        return std::nullopt;
    }
    text.remove_prefix(5);
    if (text.empty() || text.front() != '/' || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return Bookmark{*scope == "1", *device, *inode, std::string(text)};
}

} // namespace

std::optional<LegacyLUTBookmarkCreationOptions>
LegacyLUTSnapshotStore::bookmarkCreationOptions(QMBuildProfile profile) {
    if (profile.requiresSecurityScopedResources()) {
        return LegacyLUTBookmarkCreationOptions{true};
    }
    return std::nullopt;
}

std::optional<LegacyLUTBookmarkResolutionOptions>
LegacyLUTSnapshotStore::bookmarkResolutionOptions(QMBuildProfile profile) {
    if (profile.requiresSecurityScopedResources()) {
        return LegacyLUTBookmarkResolutionOptions{true};
    }
    return std::nullopt;
}

std::optional<LegacyLUTBookmarkCreationOptions> LegacyLUTSnapshotStore::defaultBookmarkOptions() {
    return bookmarkCreationOptions(QMBuildProfile::current());
}

std::optional<LegacyLUTBookmarkData>
LegacyLUTSnapshotStore::bookmarkData(const std::optional<std::filesystem::path>& url,
                                     const std::optional<LegacyLUTBookmarkCreationOptions>& options) {
    if (!url || !options || url->empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*url, error).lexically_normal();
    struct stat status {};
    if (error || ::stat(absolute.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return encode(Bookmark{options->withSecurityScope, static_cast<std::uint64_t>(status.st_dev),
                           static_cast<std::uint64_t>(status.st_ino), absolute.string()});
}

std::optional<std::filesystem::path>
LegacyLUTSnapshotStore::resolveBookmark(const std::optional<LegacyLUTBookmarkData>& bookmark,
                                        std::string_view fallbackPath) {
    return resolveBookmark(bookmark, fallbackPath, bookmarkResolutionOptions(QMBuildProfile::current()));
}

std::optional<std::filesystem::path>
LegacyLUTSnapshotStore::resolveBookmark(const std::optional<LegacyLUTBookmarkData>& bookmark,
                                        std::string_view fallbackPath,
                                        const std::optional<LegacyLUTBookmarkResolutionOptions>& options) {
    if (!options || !bookmark) {
        if (fallbackPath.empty()) {
            return std::nullopt;
        }
        return std::filesystem::path(fallbackPath);
    }
    const auto decoded = decode(*bookmark);
    if (!decoded) {
        return std::nullopt;
    }
    struct stat status {};
    if (::stat(decoded->path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Another file at the bookmarked path: the bookmark is stale and must be made again.
    if (static_cast<std::uint64_t>(status.st_dev) != decoded->device ||
        static_cast<std::uint64_t>(status.st_ino) != decoded->inode) {
        return std::nullopt;
    }
    return std::filesystem::path(decoded->path);
}
