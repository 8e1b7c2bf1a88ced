#pragma once
// The chapter markers of a take as its chapter track takes them: a time in seconds from the start
// of the take and a name, at most 512 of them.
// Plain values and a pure function; the caller guards the list.

#include <cstddef>
#include <string>
#include <vector>

struct QMChapterEntry {
    double seconds = 0;
    // UTF-8.
    std::string name;

    friend bool operator==(const QMChapterEntry&, const QMChapterEntry&) = default;
};

namespace QMChapterTrack {

inline constexpr std::size_t maximumMarkers = 512;

// Refuses (false, list unchanged) a time that is not finite or is below 0 (-0 is taken). A list
// that already holds the maximum has its last entry replaced; otherwise the entry is appended.
bool appendBoundedMarker(std::vector<QMChapterEntry>& list, QMChapterEntry entry);

} // namespace QMChapterTrack
