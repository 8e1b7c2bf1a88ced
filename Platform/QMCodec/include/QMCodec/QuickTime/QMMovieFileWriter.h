#pragma once
// Writes a QuickTime movie file of video, linear PCM or AAC audio, timecode and chapter tracks,
// with movie and track metadata. An AAC track's priming frames sit before the session's time of
// its first real frame; the complete movie's edit list starts the track's media after them.
//
// While recording, the file is a fragmented movie: a movie header whose tracks have no samples
// yet, then for every fragment the media data followed by a fragment header that describes it.
// Media goes straight to the file as it is appended (no media is held in memory); each fragment's
// headers are written so that the file parses at every moment: the open fragment's data sits in a
// box that runs to the end of the file until the fragment is closed, and a fragment header is
// written under a neutral type and given its real type by one four-byte write once complete. A
// process killed at any point therefore leaves a file from which every completed fragment reads.
//
// finish() makes the complete movie: a copy of the file is written beside it, in which the
// recording's movie header becomes the empty header marker (a 'free' box, second in the file,
// holding a movie header of no duration and tracks without samples), the fragment headers become
// 'free' boxes, the chapter samples follow in a media data box of their own, and the complete
// movie header (sample tables, edit lists, track references, metadata) ends the file, which then
// holds no fragment header and no 'hoov' box. The copy is synced and renamed over the fragmented
// file, then the folder is synced; a finish that fails leaves the fragmented file as it was. With
// `finishInPlace` the file itself is turned into the same complete movie (see there).
//
// Memory grows with the take only by its sample tables (a few bytes per video frame, a few per
// audio buffer, one entry per fragment), never by media.
//
// Ownership and threads: the creator owns the writer; one thread at a time may call it. Failures
// are values: the first write failure stops the writer (later calls answer `notWriting` with the
// first failure's text) and leaves every fragment completed before it readable.

#include <QMBase/QMExpected.h>
#include <QMCodec/QuickTime/QMMovieFileError.h>
#include <QMCodec/QuickTime/QMMovieMetadataItem.h>
#include <QMCodec/QuickTime/QMMovieTrackSettings.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A fragment that is completely in the file.
struct QMMovieFragmentReport {
    // 1 for the first fragment.
    std::uint32_t sequenceNumber = 0;
    // Samples of each track (index: track ID − 1) in all fragments completed so far.
    std::vector<std::uint64_t> samplesPerTrack;
    // The file's size once the fragment was written.
    std::uint64_t fileSize = 0;
};

struct QMMovieFileWriterOptions {
    // Length of each fragment on the session's timeline, and of the first one (an invalid time
    // gives the first fragment the common length). Both numeric and positive.
    QMMediaTime fragmentInterval = QMMediaTime::make(1, 1);
    QMMediaTime initialFragmentInterval;
    // Ticks per second of the movie's timeline; 0 takes the first video track's media timescale
    // (so its edits are exact), else 600.
    std::int32_t movieTimescale = 0;
    // The movie's metadata, written into the recording's header and the complete one (setMetadata
    // replaces it for the complete one).
    std::vector<QMMovieMetadataItem> metadata;
    // Finish by completing the recording's own file rather than a copy renamed over it: the movie
    // keeps its inode (a file published while it grows stays the same file) and needs no room for
    // a second copy. The complete header is appended and synced before anything of the recording
    // changes; then the fragment headers and the recording's header are retyped, a moment (a
    // few four-byte writes) in which a killed process leaves a file that shows only part of its
    // fragments until those retypes are completed.
    bool finishInPlace = false;
    // Called on the writing thread after each fragment is completely in the file.
    std::function<void(const QMMovieFragmentReport&)> fragmentWritten;
};

// What a finished movie holds.
struct QMMovieFileSummary {
    std::uint64_t fileSize = 0;
    // The movie's duration in seconds on the movie timeline.
    QMMediaTime duration;
    // Samples per track (index: track ID − 1); a chapter track counts its chapters.
    std::vector<std::uint64_t> samplesPerTrack;
    std::uint32_t fragmentCount = 0;
};

// How one track refers to another (a track reference of the movie file).
enum class QMMovieTrackAssociation : std::uint8_t {
    // The timecode track that times a video track.
    timecode,
    // The chapter track of a video or audio track.
    chapterList,
};

class QMMovieFileWriter {
public:
    // Creates the file at `path` (which must not exist; its folder must) and keeps it open.
    static QMExpected<std::unique_ptr<QMMovieFileWriter>, QMMovieFileError>
    create(const std::filesystem::path& path, QMMovieFileWriterOptions options);
    // An unfinished movie is left as a fragmented movie: the open fragment is completed first
    // (best effort, without calling `fragmentWritten`), so everything appended is kept.
    ~QMMovieFileWriter();
    QMMovieFileWriter(const QMMovieFileWriter&) = delete;
    QMMovieFileWriter& operator=(const QMMovieFileWriter&) = delete;

    // Before start(): adds a video, audio or timecode track. Refused for a missing or unsupported
    // format (audio must be linear PCM or AAC with its AudioSpecificConfig; H.264 and HEVC need
    // their parameter sets).
    QMExpected<QMMovieTrackID, QMMovieFileError> addTrack(QMMovieTrackSettings settings);
    // Before start(): adds the chapter track (at most one), a disabled text track whose samples
    // are the chapters given to addChapter(); written into the complete movie.
    QMExpected<QMMovieTrackID, QMMovieFileError> addChapterTrack(std::string language = {},
                                                                 std::string name = "Chapters");
    // Before start(): `track` refers to `target` (a timecode track, or the chapter track).
    QMExpected<void, QMMovieFileError> associate(QMMovieTrackID track, QMMovieTrackID target,
                                                 QMMovieTrackAssociation association);

    // Writes the recording's header. `sessionStart` (numeric) is the source time at which the
    // movie's timeline begins; samples before it are refused.
    QMExpected<void, QMMovieFileError> start(const QMMediaTime& sessionStart);

    // Appends samples to a track: block data with timing for every sample (a picture in a pixel
    // buffer is refused: encode it first), or an empty buffer that only marks time without media.
    // Samples of a track must follow each other in time; a later start than the previous sample's
    // end leaves an empty stretch (an empty edit in the complete movie). The buffer's format must
    // equal the track's (colour tags aside). A fragment is completed first when the samples start
    // at or after its end.
    QMExpected<void, QMMovieFileError> append(QMMovieTrackID track, const QMSampleBuffer& samples);
    // A chapter starting at `chapter.start` from the start of the session; chapters are kept in
    // time order and each lasts until the next one (the last until the end of the movie).
    QMExpected<void, QMMovieFileError> addChapter(QMMovieChapter chapter);
    // Replaces the movie's metadata for the complete movie.
    QMExpected<void, QMMovieFileError> setMetadata(std::vector<QMMovieMetadataItem> metadata);
    // Completes the open fragment now (nothing when none is open).
    QMExpected<void, QMMovieFileError> flushFragment();

    // Writes the complete movie in place of the fragmented one (see above); the writer then takes
    // no more samples. A finish that fails before the rename leaves the recording as it was
    // (still taking samples) and may be retried; after the rename only the folder's sync can
    // fail, and the movie is then complete but its rename may not yet be durable. After a write
    // failure while recording, finish() is refused: the fragmented file is what remains.
    QMExpected<QMMovieFileSummary, QMMovieFileError> finish();

    const std::filesystem::path& path() const;
    std::uint32_t completedFragmentCount() const;
    // The failure that stopped the writer, if any.
    std::optional<QMMovieFileError> failure() const;

    class Implementation;

private:
    explicit QMMovieFileWriter(std::unique_ptr<Implementation> implementation);
    std::unique_ptr<Implementation> implementation_;
};
