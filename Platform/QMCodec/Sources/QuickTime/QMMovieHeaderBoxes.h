#pragma once
// The header boxes of a movie file: the file type, the movie header (of the recording, with no
// samples and the fragment defaults, or of the complete movie, with sample tables and edits), and
// the header of one movie fragment. Private to QMCodec; any thread, on values the caller owns.

#include "QuickTime/QMMovieTrack.h"

#include <QMCodec/QuickTime/QMMovieMetadataItem.h>
#include <cstdint>
#include <vector>

struct QMMovieHeaderContext {
    std::int32_t movieTimescale = 600;
    // Seconds since 1904-01-01, as movie headers count them.
    std::uint64_t creationTime = 0;
    const std::vector<QMMovieTrack>* tracks = nullptr;
    const std::vector<QMMovieMetadataItem>* metadata = nullptr;
    // false: the recording's header (no samples, fragment defaults); true: the complete movie.
    bool complete = false;
};

std::vector<std::uint8_t> QMBuildFileTypeBox();
std::vector<std::uint8_t> QMBuildMovieBox(const QMMovieHeaderContext& context);
// The header of the open fragment of `tracks`, whose media data starts at `dataStart`.
std::vector<std::uint8_t> QMBuildMovieFragmentBox(std::uint32_t sequenceNumber, std::uint64_t dataStart,
                                                  const std::vector<QMMovieTrack>& tracks);

// One entry of a track's edit list: `mediaTime` −1 is an empty edit.
struct QMMovieEdit {
    std::int64_t duration = 0;
    std::int64_t mediaTime = 0;
};
// The edits that place a track's media on the movie timeline (durations in movie ticks).
std::vector<QMMovieEdit> QMMovieEditsOfTrack(const QMMovieTrack& track, std::int32_t movieTimescale);
// The end of the track on the movie timeline, in movie ticks.
std::int64_t QMMovieTrackEnd(const QMMovieTrack& track, std::int32_t movieTimescale);

// The key of a user data item as its four type bytes (the © of "©day" as the single byte 0xA9);
// none for a key that is not four such characters.
std::optional<std::uint32_t> QMUserDataItemType(const std::string& key);
