#pragma once
// Bookmarks that remember a LUT file the operator chose: opaque bytes that resolve back to the
// file while it is the same file (device and inode) at the same path. A bookmark whose path now
// names another file is stale. In the store build, bookmarks are made and resolved with the
// security-scope option; in the direct build no bookmark is made at all.
// Value types; any thread.

#include <cstdint>
#include <vector>

using LegacyLUTBookmarkData = std::vector<std::uint8_t>;

struct LegacyLUTBookmarkCreationOptions {
    bool withSecurityScope = false;
    friend bool operator==(const LegacyLUTBookmarkCreationOptions&,
                           const LegacyLUTBookmarkCreationOptions&) = default;
};

struct LegacyLUTBookmarkResolutionOptions {
    bool withSecurityScope = false;
    friend bool operator==(const LegacyLUTBookmarkResolutionOptions&,
                           const LegacyLUTBookmarkResolutionOptions&) = default;
};
