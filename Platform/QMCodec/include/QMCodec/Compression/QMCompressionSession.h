#pragma once
// A video compression session: pictures in, one compressed sample per picture out, in order.
//
// The session runs its encoder (FFmpeg's libavcodec) on worker threads of its own, in real-time
// mode: no frame reordering and no look-ahead, so every picture comes back as exactly one sample
// whose decode time equals its presentation time. Intra-only codecs (ProRes, DNxHR, AVC-Intra)
// encode several pictures at once, each on an encoder context of its own; long-GOP codecs use one
// context. HEVC's encoder works on a few pictures at once and answers each a few pictures later
// (still in order); completeFrames() makes it give up what it holds by ending its stream, so the
// next picture starts a new stream with a key frame.
// encodeFrame() queues the picture (holding a reference to it, no copy) and returns; when the
// bounded queue is full it waits for room, so a caller that cannot keep up is slowed rather than
// growing memory without limit. A caller that must never wait (a capture thread) uses
// tryEncodeFrame(), which refuses a picture the full queue has no room for, and learns of room
// again through the settings' room handler.
//
// Every queued picture gets exactly one call of the output handler, in submission order, on one
// of the session's worker threads (never two calls at once): the sample (with the session's format
// description), or the reason it failed. Failures are values, never exceptions.
//
// Ownership and threads: the creator owns the session. encodeFrame(), completeFrames() and
// invalidate() may be called from any one thread at a time (the producer's); the handler must not
// call back into the session. Destruction invalidates: pictures still queued are answered with
// `invalidated` (on the invalidating thread, after the workers have delivered what they hold) and
// the workers are joined.

#include <QMBase/QMExpected.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class QMCompressionCodec : std::uint8_t {
    proRes422Proxy,
    proRes422LT,
    proRes422,
    proRes422HQ,
    proRes4444,
    // H.264 (8-bit 4:2:0) and HEVC Main (8-bit 4:2:0).
    h264,
    hevc,
    // DNxHR at the profile of QMCompressionSettings::dnxhrProfile.
    dnxhr,
    // AVC-Intra through libx264's classes: class 50 is 10-bit 4:2:0 coded at three quarters of the
    // width (1440x1080 or 960x720, pixels 4:3 wide), class 100 10-bit 4:2:2 at the full raster
    // (1920x1080 or 1280x720). Other rasters and the rates the classes do not define are refused.
    avcIntra50,
    avcIntra100,
    // HEVC Main10 (10-bit 4:2:0).
    hevcMain10,
};

enum class QMH264Profile : std::uint8_t { baseline, main, high };

// DNxHR profiles: LB, SQ and HQ are 8-bit 4:2:2, HQX 10-bit 4:2:2, 444 10-bit 4:4:4.
enum class QMDNxHRProfile : std::uint8_t { lb, sq, hq, hqx, dnx444 };

struct QMCompressionSettings {
    QMCompressionCodec codec = QMCompressionCodec::proRes422HQ;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The expected frame duration; rate control of the long-GOP codecs is based on it.
    QMMediaTime frameDuration;
    // Colour tags written into the stream and the format description (texts of
    // QMImageBufferKeys.h; empty leaves a tag unspecified). `fullRange` picks the sample range of
    // H.264 and HEVC; the intra codecs are always video range.
    QMVideoColorExtensions color;
    // H.264 and HEVC: bits per second (0: the encoder's constant-quality default), the largest
    // distance between key frames in frames (0: one second's worth), and the H.264 profile.
    std::int64_t averageBitRate = 0;
    std::int32_t maxKeyFrameInterval = 0;
    QMH264Profile h264Profile = QMH264Profile::high;
    QMDNxHRProfile dnxhrProfile = QMDNxHRProfile::hqx;
    // Pictures waiting for the worker before encodeFrame() waits (at least 1).
    std::size_t queueCapacity = 3;
    // Called on a worker thread, without the session's lock, each time a picture leaves a queue
    // that was full; may be empty. It must not call back into the session but hasRoomForFrame().
    std::function<void()> roomHandler;
    // The registry name of the encoder; empty picks the default for the codec
    // (QMCompressionDefaultEncoderName). Only encoders of the codec's family are accepted.
    std::string encoderName;
};

struct QMCompressionError {
    enum class Kind : std::uint8_t {
        // No encoder of that name or family is registered in this build of the codec library.
        encoderMissing,
        // Settings the encoder cannot take: size, frame duration, encoder of another family.
        invalidSettings,
        // The encoder refused to open.
        openFailed,
        // A picture of a format or size the session cannot feed to the encoder.
        unsupportedInput,
        // The encoder failed on a picture, or gave no sample for it.
        encodeFailed,
        // The session was invalidated before the picture was encoded.
        invalidated,
        // tryEncodeFrame() found the queue full; the picture was not taken.
        queueFull,
    };
    Kind kind = Kind::encodeFailed;
    // What went wrong, for logs.
    std::string message;
    // The codec library's status code, 0 when the failure is not its own.
    int status = 0;
    // The picture's presentation time, for failures of one picture.
    QMMediaTime presentationTimeStamp;
};

using QMCompressionOutputHandler = std::function<void(QMExpected<QMSampleBuffer, QMCompressionError>)>;

class QMCompressionSession {
public:
    // Opens the encoder and starts the worker, or says why it cannot.
    static QMExpected<std::unique_ptr<QMCompressionSession>, QMCompressionError>
    create(const QMCompressionSettings& settings, QMCompressionOutputHandler handler);
    ~QMCompressionSession();
    QMCompressionSession(const QMCompressionSession&) = delete;
    QMCompressionSession& operator=(const QMCompressionSession&) = delete;

    // The description every sample carries: codec type, coded raster, colour tags and the encoder's
    // parameter sets (for H.264 and HEVC the sequence and picture parameter sets in start-code
    // form, as libx264 and libx265 give them).
    const QMFormatDescriptionRef& formatDescription() const;
    // The registry name of the encoder in use ("prores_aw").
    const std::string& encoderName() const;

    // Queues one picture of the session's size, in any pixel buffer format; a pixel transfer session
    // per encoder context brings it to the encoder's planar format and raster, applying the
    // picture's Y'CbCr matrix (its tag; Rec. 709 when untagged) and the session's. pts must be
    // numeric and duration numeric and positive. Refused at once (no handler call) for a null
    // picture, bad times, or a session that was invalidated; a picture of another size, or one whose
    // matrix the transfer does not apply, is answered through the handler.
    QMExpected<void, QMCompressionError> encodeFrame(QMPixelBufferRef picture, QMMediaTime pts,
                                                     QMMediaTime duration, bool forceKeyFrame = false);
    // As encodeFrame(), but refuses with `queueFull` instead of waiting for room.
    QMExpected<void, QMCompressionError> tryEncodeFrame(QMPixelBufferRef picture, QMMediaTime pts,
                                                        QMMediaTime duration, bool forceKeyFrame = false);
    // Whether the queue has room for a picture now (any thread).
    bool hasRoomForFrame() const;
    // Waits until every queued picture has had its handler call (ending HEVC's stream, see above).
    void completeFrames();
    // Stops the session: queued pictures not yet started are answered with `invalidated`, the
    // pictures being encoded finish, and later encodeFrame() calls are refused.
    void invalidate();

    class Implementation;

private:
    explicit QMCompressionSession(std::unique_ptr<Implementation> implementation);
    std::unique_ptr<Implementation> implementation_;
};

// The encoder that a codec uses when the settings name none.
std::string QMCompressionDefaultEncoderName(QMCompressionCodec codec);
// The four-character codec type of the samples ('apch', 'avc1', 'AVdh'; AVC-Intra is 'avc1' with
// its class in the parameter sets).
std::uint32_t QMCompressionCodecType(QMCompressionCodec codec);
