#pragma once
// The platform asset writer as the movie writer holds it: a movie file with inputs for video,
// audio and timecode. Only what the writer asks of it is declared here; the file writer of the
// platform layer implements it.
//
// Ownership: the movie writer holds the writer and its inputs through shared references for one
// take. Threads: an implementation must accept calls from any thread, one at a time per object
// (the movie writer calls under its lock); readiness may be asked from any thread at any time.

#include <QMMovieWriter/Metadata/QMQuickTimeMetadataItem.h>
#include <QMMovieWriter/Writer/QMWriterError.h>
#include <memory>
#include <string>
#include <vector>

enum class QMAssetWriterStatus : std::int32_t {
    unknown = 0,
    writing = 1,
    completed = 2,
    failed = 3,
    cancelled = 4,
};

// Where an input's media data goes in the file: interleaved with the main media, or stored sparsely
// so that a pausing track does not hold the others up.
enum class QMAssetWriterMediaDataLocation : std::uint8_t {
    interleavedWithMainMediaData,
    sparselyInterleavedWithMainMediaData,
};

class QMAssetWriterInput {
public:
    virtual ~QMAssetWriterInput() = default;

    virtual void setMediaDataLocation(QMAssetWriterMediaDataLocation location) = 0;
    // An ISO 639-2/T code ("eng") or a BCP 47 tag ("en-US"); setting one clears nothing else.
    virtual void setLanguageCode(std::string code) = 0;
    virtual void setExtendedLanguageTag(std::string tag) = 0;
    virtual void setMetadata(std::vector<QMQuickTimeMetadataItem> items) = 0;
};

class QMAssetWriter {
public:
    virtual ~QMAssetWriter() = default;

    virtual QMAssetWriterStatus status() const = 0;
    // The error that failed the writer; null while it has none.
    virtual QMWriterErrorRef error() const = 0;
    virtual void setMetadata(std::vector<QMQuickTimeMetadataItem> items) = 0;
};
