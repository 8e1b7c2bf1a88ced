#pragma once
// What a track of a movie file is: its sample format, media timescale, language, name and
// metadata, and for video the picture geometry a sample description can carry. Plain values; any
// thread.

#include <QMCodec/QuickTime/QMMovieMetadataItem.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Track numbers a writer hands out, from 1 in the order the tracks were added.
using QMMovieTrackID = std::uint32_t;

struct QMPixelAspectRatio {
    std::uint32_t horizontalSpacing = 1;
    std::uint32_t verticalSpacing = 1;
};

// The clean aperture: width, height and the centre's offset from the picture's centre, each a
// fraction.
struct QMCleanAperture {
    std::uint32_t widthNumerator = 0;
    std::uint32_t widthDenominator = 1;
    std::uint32_t heightNumerator = 0;
    std::uint32_t heightDenominator = 1;
    std::int32_t horizontalOffsetNumerator = 0;
    std::uint32_t horizontalOffsetDenominator = 1;
    std::int32_t verticalOffsetNumerator = 0;
    std::uint32_t verticalOffsetDenominator = 1;
};

struct QMMovieTrackSettings {
    // Video (a codec of QMFormatDescription.h; H.264 and HEVC with their parameter sets in
    // start-code or record form), linear PCM or AAC audio (AAC with its AudioSpecificConfig), or
    // timecode. Required.
    QMFormatDescriptionRef format;
    // Ticks per second of the track's media; 0 picks one: the sample rate for audio, the frame
    // duration's timescale for timecode, and for video `frameDuration`'s timescale (else 600).
    std::int32_t mediaTimescale = 0;
    // Video and timecode: the nominal frame duration.
    QMMediaTime frameDuration;
    // ISO 639-2/T code ("eng"); empty writes "und". `extendedLanguage` is a BCP 47 tag ("en-US")
    // written beside it; empty for none.
    std::string language;
    std::string extendedLanguage;
    // The track's name (UTF-8), written as its handler name.
    std::string name;
    // Items of the track's own metadata box.
    std::vector<QMMovieMetadataItem> metadata;
    // AAC only: frames the encoder put ahead of the first real frame, so the first packet starts
    // that much before the audio it carries; the complete movie's edit skips them.
    std::int32_t primingFrames = 0;
    // Video only.
    std::optional<QMPixelAspectRatio> pixelAspectRatio;
    std::optional<QMCleanAperture> cleanAperture;
};

// A chapter of the movie's chapter track: its start from the start of the session and its title.
struct QMMovieChapter {
    QMMediaTime start;
    std::string title;
};
