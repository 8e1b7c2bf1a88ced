#pragma once
// The asset writer: writes a movie file from inputs of video, audio and timecode.
//
// Life of a writer: make it for a path and file type, add inputs (canAddInput()/addInput()),
// startWriting() (creates the file and the inputs' encoders), startSession() (the source time the
// movie starts at), append samples through the inputs while they are ready, markAsFinished() them,
// then finishWriting(), which returns at once and on a thread of the writer drains the encoders,
// writes the complete movie and calls its completion. cancelWriting() stops and removes the file.
//
// Samples reach the file through one file thread behind a bounded queue, so no appending thread
// waits for the disk; encoders run on their sessions' worker threads. While writing, the file is
// the movie file writer's fragmented movie: the fragment timer closes the open fragment every
// fragment interval even when no sample comes, so a killed process keeps all but the last
// interval. The first failure (a write, the file's creation, an encoder) fails the writer: status
// `failed`, error() says why, appends answer false, and what was written stays in the file as a
// fragmented movie.
//
// Ownership: the writer is shared; it owns its file, encoders, threads and the inputs added to it.
// The last reference may be dropped on any thread, the completion's included. Threads: every member
// may be called from any thread; the configuration calls (addInput, setMetadata) belong before
// startWriting().

#include <QMBase/QMExpected.h>
#include <QMCodec/AssetWriter/QMAssetWriterError.h>
#include <QMCodec/AssetWriter/QMAssetWriterFragmentTimer.h>
#include <QMCodec/AssetWriter/QMAssetWriterInput.h>
#include <QMCodec/QuickTime/QMMovieFileWriter.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class QMAssetWriterStatus : std::int32_t {
    unknown = 0,
    writing = 1,
    completed = 2,
    failed = 3,
    cancelled = 4,
};

enum class QMAssetWriterFileType : std::uint8_t {
    quickTimeMovie,
    // Refused for now: MPEG-4 files are not written by this writer.
    mpeg4,
};

struct QMAssetWriterOptions {
    // Fragment lengths of the recording (see QMMovieFileWriterOptions); the timer closes a
    // fragment every `fragmentInterval` of wall time too.
    QMMediaTime fragmentInterval = QMMediaTime::make(1, 1);
    QMMediaTime initialFragmentInterval;
    // See QMMovieFileWriterOptions.
    bool finishInPlace = false;
    // Bytes of samples waiting for the file thread before inputs answer not ready (a larger
    // sample is taken when nothing waits).
    std::size_t fileQueueBytes = std::size_t{256} << 20;
    // Null: a dispatch timer.
    std::unique_ptr<QMAssetWriterFragmentTimer> fragmentTimer;
    // Called on the file thread after each fragment is completely in the file.
    std::function<void(const QMMovieFragmentReport&)> fragmentWritten;
};

class QMAssetWriter {
public:
    // Refused for a file type this writer does not write; the file is created by startWriting().
    static QMExpected<std::shared_ptr<QMAssetWriter>, QMAssetWriterError>
    make(std::filesystem::path path, QMAssetWriterFileType fileType, QMAssetWriterOptions options = {});
    ~QMAssetWriter();
    QMAssetWriter(const QMAssetWriter&) = delete;
    QMAssetWriter& operator=(const QMAssetWriter&) = delete;

    const std::filesystem::path& outputPath() const;

    // Whether the input may be added now: before startWriting(), not added to a writer yet, and of
    // a kind the file type holds (QuickTime audio is linear PCM or AAC).
    bool canAddInput(const QMAssetWriterInput& input) const;
    QMExpected<void, QMAssetWriterError> addInput(std::shared_ptr<QMAssetWriterInput> input);
    // The movie's metadata, written into the recording's header and the complete movie.
    void setMetadata(std::vector<QMMovieMetadataItem> items);
    std::vector<QMMovieMetadataItem> metadata() const;

    // Creates the file and the inputs' encoders; false (status failed, error() set) when either
    // fails. Only once, from status unknown.
    bool startWriting();
    // The source time at which the movie starts; samples before it are refused. Once, after
    // startWriting(). A failure to write the header fails the writer.
    void startSession(const QMMediaTime& sourceTime);
    // Marks every input finished and returns; on the file thread, after the encoders gave every
    // picture, writes the complete movie, sets status completed (or failed) and calls `completion`
    // (may be empty). A writer that is not writing calls the completion at once, on that thread.
    void finishWriting(std::function<void()> completion);
    // Stops writing and removes the file (status cancelled); nothing for a writer that completed or
    // failed. Waits for the encoders and the file thread to stop.
    void cancelWriting();

    QMAssetWriterStatus status() const;
    // The failure; none unless status is failed.
    std::optional<QMAssetWriterError> error() const;

    class Implementation;

private:
    explicit QMAssetWriter(std::shared_ptr<Implementation> implementation);
    std::shared_ptr<Implementation> implementation_;
};
