#pragma once
// One track of an asset writer's movie, and the way its samples come in:
// - video with output settings: pictures (sample buffers holding a pixel buffer) are encoded by a
//   compression session of the input's own, on the session's worker threads, behind its bounded
//   queue;
// - pass-through: samples already encoded (video or audio) go to the file as they are;
// - audio: linear PCM buffers of 32-bit integers are encoded to the output format (24-bit PCM,
//   or AAC of mono or stereo at 44.1 or 48 kHz) on the appending thread, which costs little;
//   buffers already in the output format pass; an AAC encoder's last packets are written when the
//   writer finishes;
// - timecode: timecode samples.
//
// Readiness: an input is ready for more media data while its writer is writing, it was not marked
// finished, and both its encoder's queue and the writer's file queue have room. append() never
// waits: a sample that finds no room is refused (false) and the writer goes on. The readiness
// handler is called each time readiness changes, with the new value, one call at a time and never
// with a value already outdated when the next call begins, on a thread of the writer or of the
// encoder (or inside append() when the append itself filled a queue); it may call
// isReadyForMoreMediaData() and append(), and must not drop the last reference to the writer.
//
// Ownership: inputs are shared; the writer holds the inputs added to it, an input refers to its
// writer weakly. Threads: the setters are for before the writer starts, from the thread that
// configures it; append() from one thread at a time per input (the producer's);
// isReadyForMoreMediaData() from any thread.

#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMCodec/QuickTime/QMMovieMetadataItem.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where an input's media data goes in the file: interleaved with the main media, or stored sparsely
// so that a pausing track does not hold the others up. The movie file writer puts every track's
// samples in the fragment they fall in either way, so both are written alike; the choice is kept.
enum class QMAssetWriterMediaDataLocation : std::uint8_t {
    interleavedWithMainMediaData,
    sparselyInterleavedWithMainMediaData,
};

// What an audio input writes: linear PCM (24-bit little-endian integers) or AAC.
struct QMAssetWriterAudioSettings {
    std::uint32_t formatID = kQMAudioFormatLinearPCM;
    std::int32_t sampleRate = 48000;
    std::int32_t channels = 2;
    // Empty: the channels in order.
    QMAudioChannelLayout channelLayout;
    // AAC only: bits per second.
    std::int64_t bitRate = 0;
};

class QMAssetWriterInput {
public:
    enum class Kind : std::uint8_t { encodedVideo, passThrough, audio, timecode };

    // Video encoded by a compression session of these settings (its room handler is the input's).
    static std::shared_ptr<QMAssetWriterInput> makeVideo(QMCompressionSettings settings);
    // Samples appended as they are; `format` is the samples' description (video or audio) and
    // `frameDuration` the nominal frame duration of video.
    static std::shared_ptr<QMAssetWriterInput> makePassThrough(QMFormatDescriptionRef format,
                                                               QMMediaTime frameDuration = {});
    static std::shared_ptr<QMAssetWriterInput> makeAudio(QMAssetWriterAudioSettings settings);
    // Timecode samples of `format`; the writer's video tracks refer to the first timecode input.
    static std::shared_ptr<QMAssetWriterInput> makeTimecode(QMFormatDescriptionRef format);

    ~QMAssetWriterInput();
    QMAssetWriterInput(const QMAssetWriterInput&) = delete;
    QMAssetWriterInput& operator=(const QMAssetWriterInput&) = delete;

    Kind kind() const;
    QMMediaType mediaType() const;

    // Track attributes, read when the writer starts.
    void setMediaDataLocation(QMAssetWriterMediaDataLocation location);
    QMAssetWriterMediaDataLocation mediaDataLocation() const;
    // An ISO 639-2/T code ("eng").
    void setLanguageCode(std::string code);
    const std::string& languageCode() const;
    // A BCP 47 tag ("en-US").
    void setExtendedLanguageTag(std::string tag);
    const std::string& extendedLanguageTag() const;
    void setMetadata(std::vector<QMMovieMetadataItem> items);
    const std::vector<QMMovieMetadataItem>& metadata() const;
    // The track's name; empty for none.
    void setName(std::string name);
    void setReadinessHandler(std::function<void(bool ready)> handler);

    bool isReadyForMoreMediaData() const;
    // Takes one sample buffer. False when the input is not ready (nothing recorded: the writer goes
    // on), or when the writer failed, is not writing, or the sample is refused; a refused sample
    // fails the writer, whose error() then says why.
    bool append(const QMSampleBuffer& samples);
    // No more samples come; the writer's finish waits for nothing more from this input.
    void markAsFinished();

    class State;
    // The writer's side of the input (used by QMAssetWriter only).
    State& state() const { return *state_; }

private:
    explicit QMAssetWriterInput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
