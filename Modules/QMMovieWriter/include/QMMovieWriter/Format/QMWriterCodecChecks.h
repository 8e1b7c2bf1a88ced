#pragma once
// What the movie writer's opening asks of a codec and raster before it writes anything: whether an
// AVC-Intra code fits the raster and rate and may go into a QuickTime movie, which H.264 profile
// level the encoder really gets, and which picture processing the take asks for.
// Pure functions; they keep nothing and may run on any thread.

#include <QMMovieWriter/Settings/QMVideoEncodeSpec.h>
#include <QMSettings/Destination/H264Profile.h>
#include <cstdint>
#include <optional>
#include <string_view>

// Exactly four characters beginning "ai5", "ai1" or "ai2" (AVC-Intra 50, 100 and 200).
bool QMAJACodecIsAVCIntra(std::string_view codec);

// True when an AVC-Intra code is asked for in a QuickTime movie: the writer cannot correct the
// stream's video-range declaration there, so such a take is refused before it opens.
bool QMWriterAVCIntraMOVRangeUnsafe(std::string_view codec, bool pathIsQuickTimeMovie);

// Whether the AVC-Intra code's last character names this raster, scan and rate: 1920x1080
// interlaced "5" at 25 and "6" at 29.97 or 30; 1920x1080 progressive "2" at 25 or 50, else "3";
// 1280x720 progressive "q" at 25 or 50, else "p". Rates are 23.976, 24, 25, 29.97, 30, 50, 59.94 and
// 60, each within 0.06.
bool QMAJAAVCIntraCodecMatchesFormat(std::string_view codec, std::int64_t width, std::int64_t height,
                                     double frameRate, bool interlaced);

struct QMH264ProfileLevelChoice {
    H264Profile profileLevel = H264Profile::highAuto;
    // The asked-for level could not carry the raster, rate or data rate, so the encoder chooses.
    bool promoted = false;

    friend bool operator==(const QMH264ProfileLevelChoice&, const QMH264ProfileLevelChoice&) = default;
};

// The profile level handed to the encoder. None asks for High Auto Level. High 4.0 and 4.1 become
// High Auto Level (promoted) when the frame has more than 8192 macroblocks, more than 245,760
// macroblocks a second go by, or the data rate (bits per second; 0 or less: not given) exceeds 25 or
// 62.5 Mbit/s; every other level is kept.
QMH264ProfileLevelChoice QMH264ValidatedProfileLevel(std::optional<H264Profile> profileLevel,
                                                     std::int64_t width, std::int64_t height,
                                                     double frameRate, std::int64_t bitRate);

// A spec with burn-ins, or preview effects that draw (grid, letterbox, centre cross). No spec: false.
bool QMWriterSpecRequestsOverlayRenderer(const QMVideoEncodeSpec* spec);

// The overlay renderer's condition, a LUT with a strength above 0, a CDL, an active composite (a
// mode or keying) or an object matte bake. No spec: false.
bool QMWriterSpecRequestsPictureProcessing(const QMVideoEncodeSpec* spec);
