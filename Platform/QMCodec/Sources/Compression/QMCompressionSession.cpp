#include "Color/QMColorTagCodePoints.h"
#include "Compression/QMCodecLibrarySupport.h"

#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMCodec/QMCodecEncoderRegistry.h>
#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

using CodecContext = QMCodecContextHandle;
using Frame = QMCodecFrameHandle;
using Packet = QMCodecPacketHandle;

using Kind = QMCompressionError::Kind;

bool isProRes(QMCompressionCodec codec) {
    return codec == QMCompressionCodec::proRes422Proxy || codec == QMCompressionCodec::proRes422LT ||
           codec == QMCompressionCodec::proRes422 || codec == QMCompressionCodec::proRes422HQ ||
           codec == QMCompressionCodec::proRes4444;
}

AVCodecID codecID(QMCompressionCodec codec) {
    switch (codec) {
    case QMCompressionCodec::h264:
    case QMCompressionCodec::avcIntra50:
    case QMCompressionCodec::avcIntra100:
        return AV_CODEC_ID_H264;
    case QMCompressionCodec::hevc:
    case QMCompressionCodec::hevcMain10:
        return AV_CODEC_ID_HEVC;
    case QMCompressionCodec::dnxhr:
        return AV_CODEC_ID_DNXHD;
    default:
        return AV_CODEC_ID_PRORES;
    }
}

// The planar format each encoder is fed.
AVPixelFormat encoderPixelFormat(const QMCompressionSettings& settings) {
    switch (settings.codec) {
    case QMCompressionCodec::proRes4444:
        return AV_PIX_FMT_YUV444P10LE;
    case QMCompressionCodec::h264:
    case QMCompressionCodec::hevc:
        return AV_PIX_FMT_YUV420P;
    case QMCompressionCodec::avcIntra50:
    case QMCompressionCodec::hevcMain10:
        return AV_PIX_FMT_YUV420P10LE;
    case QMCompressionCodec::dnxhr:
        switch (settings.dnxhrProfile) {
        case QMDNxHRProfile::hqx:
            return AV_PIX_FMT_YUV422P10LE;
        case QMDNxHRProfile::dnx444:
            return AV_PIX_FMT_YUV444P10LE;
        default:
            return AV_PIX_FMT_YUV422P;
        }
    default:
        return AV_PIX_FMT_YUV422P10LE;
    }
}

std::string formatName(const QMCompressionSettings& settings) {
    switch (settings.codec) {
    case QMCompressionCodec::proRes422Proxy:
        return "ProRes 422 Proxy";
    case QMCompressionCodec::proRes422LT:
        return "ProRes 422 LT";
    case QMCompressionCodec::proRes422:
        return "ProRes 422";
    case QMCompressionCodec::proRes422HQ:
        return "ProRes 422 HQ";
    case QMCompressionCodec::proRes4444:
        return "ProRes 4444";
    case QMCompressionCodec::h264:
        return "H.264";
    case QMCompressionCodec::hevc:
        return "HEVC";
    case QMCompressionCodec::dnxhr:
        return "DNxHR";
    case QMCompressionCodec::avcIntra50:
        return "AVC-Intra 50";
    case QMCompressionCodec::avcIntra100:
        return "AVC-Intra 100";
    case QMCompressionCodec::hevcMain10:
        return "HEVC Main10";
    }
    return {};
}

// The planar form the transfer writes for an encoder's pixel format.
QMPlanarPixelFormat planarFormat(AVPixelFormat format) {
    switch (format) {
    case AV_PIX_FMT_YUV420P:
        return QMPlanarPixelFormat::yuv420p;
    case AV_PIX_FMT_YUV422P:
        return QMPlanarPixelFormat::yuv422p;
    case AV_PIX_FMT_YUV420P10LE:
        return QMPlanarPixelFormat::yuv420p10;
    case AV_PIX_FMT_YUV444P10LE:
        return QMPlanarPixelFormat::yuv444p10;
    default:
        return QMPlanarPixelFormat::yuv422p10;
    }
}

bool isAVCIntra(QMCompressionCodec codec) {
    return codec == QMCompressionCodec::avcIntra50 || codec == QMCompressionCodec::avcIntra100;
}

// AVC-Intra 50 codes three quarters of the width with pixels 4:3 wide; everything else codes the
// picture's own raster.
std::int32_t codedWidth(const QMCompressionSettings& settings) {
    return settings.codec == QMCompressionCodec::avcIntra50 ? settings.width / 4 * 3 : settings.width;
}

bool encoderBelongsToFamily(const AVCodec* encoder, QMCompressionCodec codec) {
    return encoder->type == AVMEDIA_TYPE_VIDEO && encoder->id == codecID(codec);
}

struct Job {
    QMPixelBufferRef picture;
    QMMediaTime pts;
    QMMediaTime duration;
    bool forceKeyFrame = false;
};

// A picture an encoder holds: its submission number and timing.
struct HeldPicture {
    std::uint64_t number = 0;
    QMMediaTime pts;
    QMMediaTime duration;
};

// One encoder context with the buffers it fills. A lane is used by one worker at a time.
struct Lane {
    CodecContext context;
    Frame frame;
    Packet packet;
    QMPixelTransferSession transfer;
    std::int64_t frameNumber = 0;
    // Pictures sent to an encoder that answers later, oldest first (its output keeps input order).
    std::deque<HeldPicture> held;
};

// libx265 runs this many frame threads: without them one stream cannot keep up at 1080p, and
// with them it answers a picture a few pictures later (in order: no B-frames).
constexpr int kHEVCFrameThreads = 4;

bool holdsPictures(QMCompressionCodec codec) {
    return codec == QMCompressionCodec::hevc || codec == QMCompressionCodec::hevcMain10;
}

bool isIntraOnly(QMCompressionCodec codec) {
    return codec != QMCompressionCodec::h264 && codec != QMCompressionCodec::hevc &&
           codec != QMCompressionCodec::hevcMain10;
}

// Intra-only codecs code every picture alone, so several pictures can be encoded at once on
// encoders of their own; long-GOP encoders keep one context (they thread inside).
std::size_t laneCountFor(QMCompressionCodec codec) {
    if (!isIntraOnly(codec)) {
        return 1;
    }
    // One lane per two cores, at most eight: a 1080p ProRes HQ stream needs about four busy cores
    // at 59.94 frames per second here, and other streams share the machine.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(cores / 2, 1, 8);
}

} // namespace

class QMCompressionSession::Implementation {
public:
    Implementation(const QMCompressionSettings& settings, QMCompressionOutputHandler handler)
        : settings_(settings), handler_(std::move(handler)) {}

    ~Implementation() { invalidate(); }

    QMExpected<void, QMCompressionError> open();
    QMExpected<void, QMCompressionError> enqueue(Job job, bool waitForRoom);
    bool hasRoom() const {
        std::lock_guard guard(lock_);
        return !stopping_ && queue_.size() < settings_.queueCapacity;
    }
    void completeFrames();
    void invalidate();

    const QMFormatDescriptionRef& formatDescription() const { return format_; }
    const std::string& encoderName() const { return encoderName_; }

private:
    using Result = QMExpected<QMSampleBuffer, QMCompressionError>;
    using Results = std::vector<std::pair<std::uint64_t, Result>>;

    QMExpected<void, QMCompressionError> openLane(Lane& lane, const AVCodec* encoder,
                                                  const QMMediaTime& duration);
    void run(Lane& lane);
    void deliverInOrder(std::unique_lock<std::mutex>& guard);
    bool mayTakeNext() const { return !queue_.empty() && queue_.front().first - delivered_ < heldLimit_; }
    // An encoder that holds pictures gives them up at the end of its stream: when the session
    // stops, when completeFrames() waits for them, or when it holds every picture the session
    // lets it take.
    bool mustFlush(const Lane& lane) const {
        return !lane.held.empty() && (stopping_ || (queue_.empty() ? flushing_ : !mayTakeNext()));
    }
    Results encode(Lane& lane, std::uint64_t number, const Job& job);
    Result sampleOfPacket(Lane& lane, const QMMediaTime& pts, const QMMediaTime& duration);
    void receiveHeld(Lane& lane, Results& results);
    Results flush(Lane& lane, bool reopen);
    QMExpected<void, QMCompressionError> fillFrame(Lane& lane, const QMPixelBuffer& picture,
                                                   const QMMediaTime& pts);

    const QMCompressionSettings settings_;
    const QMCompressionOutputHandler handler_;
    std::string encoderName_;
    const AVCodec* encoder_ = nullptr;
    QMMediaTime duration_;
    QMFormatDescriptionRef format_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    // Pictures taken and not yet delivered, at most: one per lane, plus what an encoder may hold.
    std::size_t heldLimit_ = 1;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    // Pictures not yet taken by a worker, each with its submission number.
    std::deque<std::pair<std::uint64_t, Job>> queue_;
    std::uint64_t submitted_ = 0;
    // Results that wait for an earlier picture before they may be delivered.
    std::map<std::uint64_t, Result> finished_;
    std::uint64_t delivered_ = 0;
    bool delivering_ = false;
    bool stopping_ = false;
    bool flushing_ = false;
    std::vector<std::thread> workers_;
};

QMExpected<void, QMCompressionError> QMCompressionSession::Implementation::open() {
    const QMCompressionSettings& s = settings_;
    if (s.width < 1 || s.height < 1 || s.width > QMPixelBuffer::maximumDimension ||
        s.height > QMPixelBuffer::maximumDimension) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "picture size out of range"));
    }
    const QMMediaTime duration = QMMediaTimeReduced(s.frameDuration);
    if (!duration.isNumeric() || duration.value < 1 || duration.value > INT32_MAX) {
        return QMUnexpected(
            QMCodecFailure(Kind::invalidSettings, "frame duration is not a positive rational"));
    }
    if (s.queueCapacity < 1) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "queue capacity below 1"));
    }
    encoderName_ = s.encoderName.empty() ? QMCompressionDefaultEncoderName(s.codec) : s.encoderName;
    const AVCodec* encoder = QMCodecEncoderIsAvailable(encoderName_)
                                 ? avcodec_find_encoder_by_name(encoderName_.c_str())
                                 : nullptr;
    if (encoder == nullptr) {
        return QMUnexpected(
            QMCodecFailure(Kind::encoderMissing, "encoder " + encoderName_ + " is not registered"));
    }
    if (!encoderBelongsToFamily(encoder, s.codec)) {
        return QMUnexpected(
            QMCodecFailure(Kind::invalidSettings, "encoder " + encoderName_ + " does not write this codec"));
    }
    encoder_ = encoder;
    duration_ = duration;
    heldLimit_ = laneCountFor(s.codec) + (holdsPictures(s.codec) ? 2 * kHEVCFrameThreads : 0);
    for (std::size_t index = 0; index < laneCountFor(s.codec); ++index) {
        auto lane = std::make_unique<Lane>();
        if (auto opened = openLane(*lane, encoder, duration); !opened) {
            return opened;
        }
        lanes_.push_back(std::move(lane));
    }

    const AVCodecContext* first = lanes_.front()->context.get();
    QMVideoFormat video;
    video.codec = QMCompressionCodecType(s.codec);
    video.width = first->width;
    video.height = first->height;
    video.depth = 24;
    video.formatName = formatName(s);
    video.color = s.color;
    if (isIntraOnly(s.codec)) {
        video.color.fullRange.reset();
    }
    if (first->extradata != nullptr && first->extradata_size > 0) {
        video.decoderConfiguration.assign(first->extradata, first->extradata + first->extradata_size);
    }
    format_ = QMMakeFormatDescription(std::move(video));

    try {
        for (const std::unique_ptr<Lane>& lane : lanes_) {
            workers_.emplace_back([this, current = lane.get()] { run(*current); });
        }
    } catch (const std::system_error& error) {
        return QMUnexpected(
            QMCodecFailure(Kind::openFailed, std::string("no worker thread: ") + error.what()));
    }
    return {};
}

QMExpected<void, QMCompressionError>
QMCompressionSession::Implementation::openLane(Lane& lane, const AVCodec* encoder,
                                               const QMMediaTime& duration) {
    const QMCompressionSettings& s = settings_;
    lane.context.reset(avcodec_alloc_context3(encoder));
    lane.frame.reset(av_frame_alloc());
    lane.packet.reset(av_packet_alloc());
    if (!lane.context || !lane.frame || !lane.packet) {
        return QMUnexpected(QMCodecFailure(Kind::openFailed, "out of memory", AVERROR(ENOMEM)));
    }
    AVCodecContext* c = lane.context.get();
    c->width = codedWidth(s);
    c->height = s.height;
    if (c->width != s.width) {
        c->sample_aspect_ratio = AVRational{s.width, c->width};
    }
    c->pix_fmt = encoderPixelFormat(s);
    c->time_base = AVRational{static_cast<int>(duration.value), duration.timescale};
    c->framerate = AVRational{duration.timescale, static_cast<int>(duration.value)};
    c->color_primaries = static_cast<AVColorPrimaries>(QMColorPrimariesCodePoint(s.color.colorPrimaries));
    c->color_trc =
        static_cast<AVColorTransferCharacteristic>(QMTransferFunctionCodePoint(s.color.transferFunction));
    c->colorspace = static_cast<AVColorSpace>(QMYCbCrMatrixCodePoint(s.color.yCbCrMatrix));
    c->color_range =
        !isIntraOnly(s.codec) && s.color.fullRange.value_or(false) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    // Real time: no B-frames and no frames held back (frame threads would hold pictures back);
    // slices spread a picture over the cores where the encoder can.
    c->max_b_frames = 0;
    c->thread_count = 0;
    c->thread_type = FF_THREAD_SLICE;
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (isProRes(s.codec)) {
        const int profiles[] = {FF_PROFILE_PRORES_PROXY, FF_PROFILE_PRORES_LT, FF_PROFILE_PRORES_STANDARD,
                                FF_PROFILE_PRORES_HQ, FF_PROFILE_PRORES_4444};
        c->profile = profiles[static_cast<int>(s.codec)];
        // prores_ks names its profile through an option of its own; prores_aw reads the context's.
        av_dict_set_int(&options, "profile", c->profile, 0);
    } else if (s.codec == QMCompressionCodec::dnxhr) {
        // The DNx encoder names its profile through an option of its own.
        const char* profiles[] = {"dnxhr_lb", "dnxhr_sq", "dnxhr_hq", "dnxhr_hqx", "dnxhr_444"};
        av_dict_set(&options, "profile", profiles[static_cast<int>(s.dnxhrProfile)], 0);
    } else if (isAVCIntra(s.codec)) {
        // The class fixes profile, level, slices, rate and intra refresh; the encoder refuses the
        // rasters and rates it does not define. The lanes spread the pictures over the cores, so
        // each encoder runs on its lane's thread alone (libx264 crashes with two slice threads when
        // the class leaves it one slice).
        av_dict_set_int(&options, "avcintra-class", s.codec == QMCompressionCodec::avcIntra50 ? 50 : 100, 0);
        c->thread_count = 1;
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
    } else {
        c->gop_size =
            s.maxKeyFrameInterval > 0
                ? s.maxKeyFrameInterval
                : std::max(1, static_cast<int>((duration.timescale + duration.value - 1) / duration.value));
        c->bit_rate = s.averageBitRate;
        av_dict_set(&options, "tune", "zerolatency", 0);
        if (s.codec == QMCompressionCodec::h264) {
            const char* names[] = {"baseline", "main", "high"};
            av_dict_set(&options, "profile", names[static_cast<int>(s.h264Profile)], 0);
            av_dict_set(&options, "preset", "veryfast", 0);
        } else {
            av_dict_set(&options, "profile", s.codec == QMCompressionCodec::hevcMain10 ? "main10" : "main",
                        0);
            av_dict_set(&options, "preset", "ultrafast", 0);
            // Spelled out as well as through the tune: nothing may be held back.
            av_dict_set(&options, "x265-params",
                        ("log-level=error:bframes=0:b-adapt=0:rc-lookahead=0:no-scenecut=1:frame-threads=" +
                         std::to_string(kHEVCFrameThreads))
                            .c_str(),
                        0);
        }
    }
    const int status = avcodec_open2(c, encoder, &options);
    av_dict_free(&options);
    if (status < 0) {
        return QMUnexpected(
            QMCodecFailure(Kind::openFailed, "encoder " + encoderName_ + " refused the settings", status));
    }
    lane.frame->format = c->pix_fmt;
    lane.frame->width = c->width;
    lane.frame->height = c->height;
    lane.frame->color_primaries = c->color_primaries;
    lane.frame->color_trc = c->color_trc;
    lane.frame->colorspace = c->colorspace;
    lane.frame->color_range = c->color_range;
    lane.frame->sample_aspect_ratio = c->sample_aspect_ratio;
    if (const int allocated = av_frame_get_buffer(lane.frame.get(), 0); allocated < 0) {
        return QMUnexpected(QMCodecFailure(Kind::openFailed, "out of memory", allocated));
    }
    QMVideoColorExtensions color = s.color;
    color.fullRange = c->color_range == AVCOL_RANGE_JPEG;
    lane.transfer.setDestinationColor(color);
    return {};
}

QMExpected<void, QMCompressionError> QMCompressionSession::Implementation::enqueue(Job job,
                                                                                   bool waitForRoom) {
    if (!job.picture) {
        return QMUnexpected(QMCodecFailure(Kind::unsupportedInput, "no picture"));
    }
    if (!job.pts.isNumeric() || !job.duration.isNumeric() || job.duration.value <= 0) {
        return QMUnexpected(
            QMCodecFailure(Kind::unsupportedInput, "time or duration not numeric and positive", 0, job.pts));
    }
    std::unique_lock guard(lock_);
    if (!waitForRoom && !stopping_ && queue_.size() >= settings_.queueCapacity) {
        return QMUnexpected(QMCodecFailure(Kind::queueFull, "the session's queue is full", 0, job.pts));
    }
    changed_.wait(guard, [this] { return stopping_ || queue_.size() < settings_.queueCapacity; });
    if (stopping_) {
        return QMUnexpected(QMCodecFailure(Kind::invalidated, "session invalidated", 0, job.pts));
    }
    queue_.emplace_back(submitted_++, std::move(job));
    changed_.notify_all();
    return {};
}

void QMCompressionSession::Implementation::completeFrames() {
    std::unique_lock guard(lock_);
    flushing_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return delivered_ == submitted_; });
    flushing_ = false;
}

void QMCompressionSession::Implementation::invalidate() {
    std::deque<std::pair<std::uint64_t, Job>> abandoned;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        abandoned.swap(queue_);
        changed_.notify_all();
    }
    // Workers finish and deliver the pictures they hold, which all come before the abandoned ones.
    for (std::thread& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    for (const auto& [number, job] : abandoned) {
        handler_(QMUnexpected(QMCodecFailure(Kind::invalidated, "session invalidated", 0, job.pts)));
        std::lock_guard guard(lock_);
        delivered_ = number + 1;
        changed_.notify_all();
    }
}

void QMCompressionSession::Implementation::run(Lane& lane) {
    std::unique_lock guard(lock_);
    for (;;) {
        // A picture is taken only while fewer than one per lane are taken and undelivered, so a
        // slow handler holds back the queue (and so the producer) instead of piling up results.
        changed_.wait(guard, [&] { return stopping_ || mayTakeNext() || mustFlush(lane); });
        Results results;
        if (mustFlush(lane)) {
            const bool reopen = !stopping_;
            guard.unlock();
            results = flush(lane, reopen);
            guard.lock();
        } else if (stopping_) {
            return; // invalidate() answers what is still queued
        } else {
            const bool wasFull = queue_.size() >= settings_.queueCapacity;
            auto [number, job] = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
            guard.unlock();
            if (wasFull && settings_.roomHandler) {
                settings_.roomHandler();
            }
            results = encode(lane, number, job);
            job.picture.reset(); // give the picture back before waiting for earlier ones
            guard.lock();
        }
        for (auto& [number, result] : results) {
            finished_.emplace(number, std::move(result));
        }
        deliverInOrder(guard);
    }
}

void QMCompressionSession::Implementation::deliverInOrder(std::unique_lock<std::mutex>& guard) {
    // One worker delivers at a time, so handler calls never overlap and keep submission order.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    for (auto next = finished_.find(delivered_); next != finished_.end(); next = finished_.find(delivered_)) {
        Result result = std::move(next->second);
        finished_.erase(next);
        guard.unlock();
        handler_(std::move(result));
        guard.lock();
        ++delivered_;
        changed_.notify_all();
    }
    delivering_ = false;
}

QMExpected<void, QMCompressionError>
QMCompressionSession::Implementation::fillFrame(Lane& lane, const QMPixelBuffer& picture,
                                                const QMMediaTime& pts) {
    if (picture.width() != settings_.width || picture.height() != settings_.height) {
        return QMUnexpected(
            QMCodecFailure(Kind::unsupportedInput, "picture size differs from the session's", 0, pts));
    }
    if (const int status = av_frame_make_writable(lane.frame.get()); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "no writable frame", status, pts));
    }
    AVFrame& frame = *lane.frame;
    QMPlanarImage input;
    input.format = planarFormat(static_cast<AVPixelFormat>(frame.format));
    input.width = frame.width;
    input.height = frame.height;
    for (std::size_t plane = 0; plane < 3; ++plane) {
        input.planes[plane] = reinterpret_cast<std::byte*>(frame.data[plane]);
        input.bytesPerRow[plane] = static_cast<std::size_t>(frame.linesize[plane]);
    }
    input.color.fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    if (auto converted = lane.transfer.transfer(picture, input); !converted) {
        return QMUnexpected(QMCodecFailure(Kind::unsupportedInput,
                                           "picture in " + QMPixelFormatName(picture.pixelFormat()) +
                                               " not converted: " + converted.error().message,
                                           0, pts));
    }
    return {};
}

QMCompressionSession::Implementation::Results
QMCompressionSession::Implementation::encode(Lane& lane, std::uint64_t number, const Job& job) {
    Results results;
    auto fail = [&](QMCompressionError error) {
        results.emplace_back(number, QMUnexpected(std::move(error)));
        return std::move(results);
    };
    if (!lane.context) {
        return fail(QMCodecFailure(Kind::encodeFailed, "encoder could not be opened again", 0, job.pts));
    }
    if (auto filled = fillFrame(lane, *job.picture, job.pts); !filled) {
        return fail(filled.error());
    }
    lane.frame->pts = lane.frameNumber++;
    lane.frame->pict_type = job.forceKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (const int status = avcodec_send_frame(lane.context.get(), lane.frame.get()); status < 0) {
        return fail(QMCodecFailure(Kind::encodeFailed, "encoder refused the picture", status, job.pts));
    }
    if (holdsPictures(settings_.codec)) {
        lane.held.push_back(HeldPicture{number, job.pts, job.duration});
        receiveHeld(lane, results);
        return results;
    }
    if (const int status = avcodec_receive_packet(lane.context.get(), lane.packet.get()); status < 0) {
        // In real-time mode nothing is held back, so a missing packet is a failure of this picture.
        return fail(
            QMCodecFailure(Kind::encodeFailed, "encoder gave no sample for the picture", status, job.pts));
    }
    Result sample = sampleOfPacket(lane, job.pts, job.duration);
    // A second packet for one picture would break the one-sample-per-picture promise.
    if (avcodec_receive_packet(lane.context.get(), lane.packet.get()) >= 0) {
        av_packet_unref(lane.packet.get());
        return fail(QMCodecFailure(Kind::encodeFailed, "encoder gave more than one sample for the picture", 0,
                                   job.pts));
    }
    results.emplace_back(number, std::move(sample));
    return results;
}

QMCompressionSession::Implementation::Result
QMCompressionSession::Implementation::sampleOfPacket(Lane& lane, const QMMediaTime& pts,
                                                     const QMMediaTime& duration) {
    const bool key = (lane.packet->flags & AV_PKT_FLAG_KEY) != 0;
    QMBlockBuffer block =
        QMBlockBuffer::copying({lane.packet->data, static_cast<std::size_t>(lane.packet->size)});
    const std::size_t size = block.size();
    av_packet_unref(lane.packet.get());
    auto sample = QMSampleBuffer::makeWithBlock(std::move(block), format_, 1, {{duration, pts, pts}}, {size});
    if (!sample) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder gave an empty sample", 0, pts));
    }
    if (!key) {
        sample->setSampleAttachments(0, QMSampleAttachments{true, true, false});
    }
    return std::move(sample).value();
}

void QMCompressionSession::Implementation::receiveHeld(Lane& lane, Results& results) {
    for (;;) {
        const int status = avcodec_receive_packet(lane.context.get(), lane.packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return;
        }
        if (status < 0 || lane.held.empty()) {
            // A failing encoder, or a packet for no picture: what it holds is lost.
            av_packet_unref(lane.packet.get());
            for (const HeldPicture& picture : lane.held) {
                results.emplace_back(
                    picture.number,
                    QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder failed", status, picture.pts)));
            }
            lane.held.clear();
            return;
        }
        const HeldPicture picture = lane.held.front();
        lane.held.pop_front();
        results.emplace_back(picture.number, sampleOfPacket(lane, picture.pts, picture.duration));
    }
}

QMCompressionSession::Implementation::Results QMCompressionSession::Implementation::flush(Lane& lane,
                                                                                          bool reopen) {
    Results results;
    if (avcodec_send_frame(lane.context.get(), nullptr) >= 0) {
        receiveHeld(lane, results);
    }
    for (const HeldPicture& picture : lane.held) {
        results.emplace_back(picture.number, QMUnexpected(QMCodecFailure(
                                                 Kind::encodeFailed, "encoder gave no sample for the picture",
                                                 0, picture.pts)));
    }
    lane.held.clear();
    // The encoder's stream has ended; the next picture starts a new one with a key frame.
    if (reopen && !openLane(lane, encoder_, duration_)) {
        lane.context.reset();
    }
    return results;
}

QMCompressionSession::QMCompressionSession(std::unique_ptr<Implementation> implementation)
    : implementation_(std::move(implementation)) {}

QMCompressionSession::~QMCompressionSession() = default;

QMExpected<std::unique_ptr<QMCompressionSession>, QMCompressionError>
QMCompressionSession::create(const QMCompressionSettings& settings, QMCompressionOutputHandler handler) {
    if (!handler) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "no output handler"));
    }
    auto implementation = std::make_unique<Implementation>(settings, std::move(handler));
    if (auto opened = implementation->open(); !opened) {
        return QMUnexpected(opened.error());
    }
    return std::unique_ptr<QMCompressionSession>(new QMCompressionSession(std::move(implementation)));
}

const QMFormatDescriptionRef& QMCompressionSession::formatDescription() const {
    return implementation_->formatDescription();
}

const std::string& QMCompressionSession::encoderName() const {
    return implementation_->encoderName();
}

QMExpected<void, QMCompressionError> QMCompressionSession::encodeFrame(QMPixelBufferRef picture,
                                                                       QMMediaTime pts, QMMediaTime duration,
                                                                       bool forceKeyFrame) {
    return implementation_->enqueue(Job{std::move(picture), pts, duration, forceKeyFrame}, true);
}

QMExpected<void, QMCompressionError> QMCompressionSession::tryEncodeFrame(QMPixelBufferRef picture,
                                                                          QMMediaTime pts,
                                                                          QMMediaTime duration,
                                                                          bool forceKeyFrame) {
    return implementation_->enqueue(Job{std::move(picture), pts, duration, forceKeyFrame}, false);
}

bool QMCompressionSession::hasRoomForFrame() const {
    return implementation_->hasRoom();
}

void QMCompressionSession::completeFrames() {
    implementation_->completeFrames();
}

void QMCompressionSession::invalidate() {
    implementation_->invalidate();
}

std::string QMCompressionDefaultEncoderName(QMCompressionCodec codec) {
    switch (codec) {
    case QMCompressionCodec::h264:
    case QMCompressionCodec::avcIntra50:
    case QMCompressionCodec::avcIntra100:
        return std::string(QMCodecEncoderName::x264);
    case QMCompressionCodec::hevc:
    case QMCompressionCodec::hevcMain10:
        return std::string(QMCodecEncoderName::x265);
    case QMCompressionCodec::dnxhr:
        return std::string(QMCodecEncoderName::dnxhd);
    default:
        // Measured against prores_ks at 1080p 10-bit 4:2:2 HQ: about four times less CPU per
        // picture, which is what real time needs (figures in the architecture notes).
        return std::string(QMCodecEncoderName::proResAnatoliy);
    }
}

std::uint32_t QMCompressionCodecType(QMCompressionCodec codec) {
    switch (codec) {
    case QMCompressionCodec::proRes422Proxy:
        return kQMVideoCodecProRes422Proxy;
    case QMCompressionCodec::proRes422LT:
        return kQMVideoCodecProRes422LT;
    case QMCompressionCodec::proRes422:
        return kQMVideoCodecProRes422;
    case QMCompressionCodec::proRes422HQ:
        return kQMVideoCodecProRes422HQ;
    case QMCompressionCodec::proRes4444:
        return kQMVideoCodecProRes4444;
    case QMCompressionCodec::h264:
        return kQMVideoCodecH264;
    case QMCompressionCodec::hevc:
        return kQMVideoCodecHEVC;
    case QMCompressionCodec::dnxhr:
        return kQMVideoCodecDNxHR;
    case QMCompressionCodec::avcIntra50:
    case QMCompressionCodec::avcIntra100:
        return kQMVideoCodecH264;
    case QMCompressionCodec::hevcMain10:
        return kQMVideoCodecHEVC;
    }
    return 0;
}
