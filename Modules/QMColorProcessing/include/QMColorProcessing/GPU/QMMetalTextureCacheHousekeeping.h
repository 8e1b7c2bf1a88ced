#pragma once
// Counts the frame-texture mappings a frame processor releases and says when its texture cache is due
// to be flushed: every 120th release. Owned by one frame processor and used on its one queue; not
// thread-safe.

#include <cstdint>

class QMMetalTextureCacheHousekeeping {
public:
    static constexpr std::uint64_t releasesPerFlush = 120;

    // Notes one released mapping; true when the cache should be flushed now.
    bool noteRelease() {
        ++releasedMappings_;
        return releasedMappings_ % releasesPerFlush == 0;
    }
    // Back to 0, as when the owner goes away (it then flushes once more).
    void reset() { releasedMappings_ = 0; }
    std::uint64_t releasedMappings() const { return releasedMappings_; }

private:
    std::uint64_t releasedMappings_ = 0;
};
