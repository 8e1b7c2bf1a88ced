#pragma once
// One track of a movie being written: what it is, its sample tables for the complete movie, and
// the samples of the open fragment. Private to QMCodec; owned by the writer.

#include <QMCodec/QuickTime/QMMovieFileWriter.h>
#include <QMCodec/QuickTime/QMMovieTrackSettings.h>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class QMMovieTrackKind : std::uint8_t { video, audio, timecode, chapters };

// Samples of equal size, duration and flags that follow each other in the file.
struct QMMovieSampleRun {
    std::uint32_t count = 0;
    std::uint32_t size = 0;
    std::uint32_t duration = 0;
    std::uint32_t flags = 0;
};

// Bytes of one track that follow each other in the file.
struct QMMovieFragmentChunk {
    std::uint64_t offset = 0;
    std::vector<QMMovieSampleRun> runs;
};

struct QMMovieChunk {
    std::uint64_t offset = 0;
    std::uint32_t samples = 0;
};

// A stretch of the track's media placed on the session's timeline; times in media ticks.
struct QMMovieMediaSegment {
    std::int64_t presentationStart = 0;
    std::int64_t mediaStart = 0;
    std::int64_t duration = 0;
};

// Sample flags of movie fragments.
inline constexpr std::uint32_t kQMFragmentSampleSync = 0x02000000;
inline constexpr std::uint32_t kQMFragmentSampleNotSync = 0x01010000;

struct QMMovieTrack {
    QMMovieTrackID id = 0;
    QMMovieTrackKind kind = QMMovieTrackKind::video;
    QMMovieTrackSettings settings;
    std::int32_t timescale = 600;
    // The sample description's type and, for H.264 and HEVC, the configuration record.
    std::uint32_t sampleEntryType = 0;
    std::vector<std::uint8_t> decoderConfiguration;
    bool samplesInStartCodeForm = false;
    // AAC: the encoder's priming in media ticks. Samples are placed that much later than their
    // times, so the first real frame sits at its own time and the priming before it.
    std::int64_t primingTicks = 0;
    // DNxHR: the compression ID of the frames, read from the first one.
    std::optional<std::uint32_t> dnxCompressionID;
    std::vector<QMMovieTrackID> timecodeTargets;
    std::vector<QMMovieTrackID> chapterTargets;

    // Tables of the complete movie.
    std::uint64_t sampleCount = 0;
    std::optional<std::uint32_t> uniformSampleSize;
    std::vector<std::uint32_t> sampleSizes; // only once sizes differ
    std::vector<std::pair<std::uint32_t, std::uint32_t>> timeToSample;
    std::vector<QMMovieChunk> chunks;
    // Video only (other media are all sync samples): the sync samples' numbers, from 1.
    bool keepsSyncTable = false;
    std::vector<std::uint32_t> syncSamples;
    bool allSamplesSync = true;
    std::vector<QMMovieMediaSegment> segments;
    std::uint64_t lastDataEnd = 0;
    // Presentation end of the last sample and of anything marked (empty buffers), media ticks.
    std::int64_t nextPresentation = 0;
    std::int64_t presentationEnd = 0;
    std::int64_t mediaDuration = 0;

    // The open fragment.
    std::vector<QMMovieFragmentChunk> fragmentChunks;
    std::uint64_t fragmentChunkEnd = 0;
    std::int64_t fragmentDecodeStart = 0;
    std::uint64_t samplesInCompletedFragments = 0;

    bool hasSamples() const { return sampleCount > 0; }
    std::uint32_t sampleSize(std::uint64_t index) const {
        return uniformSampleSize ? *uniformSampleSize : sampleSizes[static_cast<std::size_t>(index)];
    }

    // Records `count` samples of one size, duration and flags, starting at `presentationStart`
    // and at `offset` in the file (the bytes are already there).
    void record(std::int64_t presentationStart, std::uint64_t offset, const QMMovieSampleRun& run);
    void clearTables();
};
