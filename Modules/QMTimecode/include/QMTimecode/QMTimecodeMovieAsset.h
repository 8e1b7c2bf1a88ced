#pragma once
// What the start-timecode probe needs of a movie asset: its first timecode track and a reader that
// hands out that track's samples untouched. The media layer that opens movie files implements it.
//
// An asset is owned by whoever opened it; the probe only borrows it for the call. A reader belongs to
// the one caller that started it and is used on that caller's thread only.

#include <QMBase/QMExpected.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The media subtype of timecode samples, 'tmcd' as a big-endian four-character code.
inline constexpr std::uint32_t kQMTimecodeMediaSubtype = 0x746D6364;

// Bit 0 of a timecode format's flags: the timecode counts drop-frame.
inline constexpr std::uint32_t kQMTimecodeFormatFlagDropFrame = 1u << 0;

// A sample's format description, as far as the probe reads it.
struct QMTimecodeSampleFormat {
    // Four-character code, big-endian.
    std::uint32_t mediaSubtype = 0;
    // Timecode formats only: frames per timecode second, and the timecode flags.
    std::uint32_t frameQuanta = 0;
    std::uint32_t timecodeFlags = 0;
};

// One sample as read from the track.
struct QMTimecodeSampleBuffer {
    // Absent when the sample has no data buffer.
    std::optional<std::vector<std::uint8_t>> data;
    // Absent when the sample has no format description.
    std::optional<QMTimecodeSampleFormat> format;
};

// A started reader with one pass-through output on one track.
class QMTimecodeTrackReader {
public:
    virtual ~QMTimecodeTrackReader() = default;

    // The next sample in decode order; nullopt when the samples have run out or reading failed.
    virtual std::optional<QMTimecodeSampleBuffer> copyNextSampleBuffer() = 0;

    // Stops reading and releases what the reader holds; no sample follows.
    virtual void cancelReading() = 0;
};

// Why a track could not be read.
enum class QMTimecodeTrackReaderError {
    readerUnavailable, // no reader can be made for the asset
    outputNotAdded,    // the reader refused an output for the track
    readingNotStarted, // the reader would not start
};

class QMTimecodeMovieAsset {
public:
    virtual ~QMTimecodeMovieAsset() = default;

    // The identifier of the asset's first timecode track, nullopt when it has none.
    virtual std::optional<std::int32_t> firstTimecodeTrackID() const = 0;

    // Makes a reader on the asset, adds one pass-through output (no output settings) for the track and
    // starts reading.
    virtual QMExpected<std::unique_ptr<QMTimecodeTrackReader>, QMTimecodeTrackReaderError>
    startReadingTrack(std::int32_t trackID) const = 0;
};
