#include <QMMovieWriter/Chapters/QMChapterTrack.h>
#include <cmath>

namespace QMChapterTrack {

bool appendBoundedMarker(std::vector<QMChapterEntry>& list, QMChapterEntry entry) {
    if (!std::isfinite(entry.seconds) || entry.seconds < 0) {
        return false;
    }
    if (list.size() >= maximumMarkers) {
        list.back().seconds = entry.seconds;
        list.back().name = std::move(entry.name);
        return true;
    }
    list.push_back(std::move(entry));
    return true;
}

} // namespace QMChapterTrack
