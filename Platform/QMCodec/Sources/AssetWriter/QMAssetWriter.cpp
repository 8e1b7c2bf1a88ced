#include "QMAssetWriterInputState.h"

#include <QMCodec/AssetWriter/QMAssetWriter.h>
#include <QMCodec/Compression/QMAACEncoder.h>
#include <QMCodec/Compression/QMPCMEncoder.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>

namespace {

using Error = QMAssetWriterError;
using Status = QMAssetWriterStatus;
using Kind = QMAssetWriterInput::Kind;

// Work for the file thread, in the order it is to be done.
struct SampleJob {
    QMMovieTrackID track = 0;
    QMSampleBuffer samples;
};
struct FlushJob {};
struct FinishJob {
    std::function<void()> completion;
};
using Job = std::variant<FlushJob, SampleJob, FinishJob>;

std::size_t bytesOf(const Job& job) {
    const auto* sample = std::get_if<SampleJob>(&job);
    return sample != nullptr ? sample->samples.totalSampleSize() : 0;
}

std::uint64_t nanosecondsOf(const QMMediaTime& time) {
    const QMMediaTime nanoseconds = QMMediaTimeConvertScale(time, 1'000'000'000);
    return nanoseconds.isNumeric() && nanoseconds.value > 0 ? static_cast<std::uint64_t>(nanoseconds.value)
                                                            : 1'000'000'000;
}

// 32-bit integer linear PCM in native byte order: what capture hands the audio inputs.
bool isInt32PCM(const QMAudioFormat& audio, std::int32_t channels) {
    return audio.formatID == kQMAudioFormatLinearPCM && audio.bitsPerChannel == 32 && !audio.isFloat &&
           !audio.isBigEndian && static_cast<std::int32_t>(audio.channels) == channels;
}

} // namespace

class QMAssetWriter::Implementation final
    : public QMAssetWriterInputLink,
      public std::enable_shared_from_this<QMAssetWriter::Implementation> {
public:
    Implementation(std::filesystem::path path, QMAssetWriterOptions options)
        : path_(std::move(path)), options_(std::move(options)) {
        if (!options_.fragmentTimer) {
            options_.fragmentTimer = QMAssetWriterFragmentTimer::makeDispatchTimer();
        }
    }
    ~Implementation() override { stop(false); }

    const std::filesystem::path& path() const { return path_; }

    bool canAdd(const QMAssetWriterInput& input) const {
        std::lock_guard guard(lock_);
        return refusalOf(input).empty();
    }

    QMExpected<void, Error> add(std::shared_ptr<QMAssetWriterInput> input) {
        std::lock_guard guard(lock_);
        if (!input) {
            return QMUnexpected(Error::refused("no input"));
        }
        if (const std::string refusal = refusalOf(*input); !refusal.empty()) {
            return QMUnexpected(Error::refused(refusal));
        }
        QMAssetWriterInput::State& state = input->state();
        state.added = true;
        state.index = inputs_.size();
        state.writer = std::static_pointer_cast<QMAssetWriterInputLink>(shared_from_this());
        inputs_.push_back(std::move(input));
        return {};
    }

    void setMetadata(std::vector<QMMovieMetadataItem> items) {
        std::lock_guard guard(lock_);
        metadata_ = std::move(items);
    }
    std::vector<QMMovieMetadataItem> metadata() const {
        std::lock_guard guard(lock_);
        return metadata_;
    }

    bool startWriting();
    void startSession(const QMMediaTime& sourceTime);
    void finishWriting(std::function<void()> completion);
    void cancelWriting();

    Status status() const {
        std::lock_guard guard(lock_);
        return status_;
    }
    std::optional<Error> error() const {
        std::lock_guard guard(lock_);
        return error_;
    }

    bool isReady(std::size_t index) const override;
    bool append(std::size_t index, const QMSampleBuffer& samples) override;
    void inputFinished(std::size_t index) override { tellReadiness(index); }

private:
    // What the writer made for one input when it started.
    struct Track {
        QMMovieTrackID id = 0;
        QMFormatDescriptionRef format;
        std::unique_ptr<QMCompressionSession> session;
        std::unique_ptr<QMPCMEncoder> pcm;
        // AAC: the encoder hands its packets to `aacPackets` (declared first, so it outlives the
        // encoder) from inside encode() and finish().
        std::unique_ptr<std::vector<QMExpected<QMSampleBuffer, QMCompressionError>>> aacPackets;
        std::unique_ptr<QMAACEncoder> aac;
    };

    std::string refusalOf(const QMAssetWriterInput& input) const;
    QMExpected<QMMovieTrackSettings, Error> makeTrack(std::size_t index, Track& track);
    void encoded(std::size_t index, QMExpected<QMSampleBuffer, QMCompressionError> result);
    bool appendPicture(std::size_t index, const QMSampleBuffer& samples);
    bool appendAudio(std::size_t index, const QMSampleBuffer& samples);
    // The AAC packets the encoder handed over since the last call, as jobs for the file thread.
    QMExpected<std::vector<Job>, Error> takeAACPackets(Track& track);
    // Queues samples for the file thread: at once when the queue has room (false when it has
    // none), or, from an encoder's thread, once it has.
    bool enqueue(Job job, bool waitForRoom);
    // Queues several jobs together (an encoder's packets of one append), checking room once.
    bool enqueueAll(std::vector<Job> jobs, bool waitForRoom);
    bool hasRoomLocked() const { return queuedBytes_ < options_.fileQueueBytes; }
    void fail(Error error);
    void tellReadiness(std::size_t index);
    void tellAllReadiness();
    void runFileThread();
    void perform(Job& job);
    // Stops the timer, the encoders and the file thread; `removeFile` deletes what was written.
    void stop(bool removeFile);

    const std::filesystem::path path_;
    QMAssetWriterOptions options_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<QMAssetWriterInput>> inputs_;
    std::vector<QMMovieMetadataItem> metadata_;
    Status status_ = Status::unknown;
    std::optional<Error> error_;
    bool sessionStarted_ = false;
    bool finishing_ = false;
    bool flushQueued_ = false;
    bool stopping_ = false;
    std::deque<Job> jobs_;
    std::size_t queuedBytes_ = 0;

    // Made by startWriting(), then read-only until stop().
    std::vector<Track> tracks_;
    // Touched by the thread that starts the session and then by the file thread only.
    std::mutex fileLock_;
    std::unique_ptr<QMMovieFileWriter> file_;

    std::thread fileThread_;
    std::thread finisher_;
};

std::string QMAssetWriter::Implementation::refusalOf(const QMAssetWriterInput& input) const {
    const QMAssetWriterInput::State& state = input.state();
    if (status_ != Status::unknown) {
        return "inputs are added before writing starts";
    }
    if (state.added) {
        return "the input belongs to a writer already";
    }
    switch (state.kind) {
    case Kind::encodedVideo:
        return {};
    case Kind::audio:
        if (state.audio.formatID == kQMAudioFormatMPEG4AAC) {
            if (state.audio.channels < 1 || state.audio.channels > 2 ||
                (state.audio.sampleRate != 44100 && state.audio.sampleRate != 48000) ||
                state.audio.bitRate <= 0) {
                return "AAC audio is mono or stereo at 44.1 or 48 kHz with a bit rate";
            }
        } else if (state.audio.formatID != kQMAudioFormatLinearPCM) {
            return "QuickTime movies of this writer hold linear PCM or AAC audio";
        }
        return {};
    case Kind::passThrough:
        if (!state.format || state.format->mediaType() == QMMediaType::timecode) {
            return "a pass-through input needs the video or audio format of its samples";
        }
        return {};
    case Kind::timecode:
        if (!state.format || state.format->timecode() == nullptr) {
            return "a timecode input needs a timecode format";
        }
        return {};
    }
    return "unknown input";
}

QMExpected<QMMovieTrackSettings, QMAssetWriterError>
QMAssetWriter::Implementation::makeTrack(std::size_t index, Track& track) {
    const QMAssetWriterInput::State& state = inputs_[index]->state();
    QMMovieTrackSettings settings;
    switch (state.kind) {
    case Kind::encodedVideo: {
        QMCompressionSettings compression = state.compression;
        compression.roomHandler = [this, index] { tellReadiness(index); };
        auto session = QMCompressionSession::create(
            compression, [this, index](QMExpected<QMSampleBuffer, QMCompressionError> result) {
                encoded(index, std::move(result));
            });
        if (!session) {
            return QMUnexpected(Error::fromCompressionError(session.error()));
        }
        track.session = std::move(session).value();
        track.format = track.session->formatDescription();
        break;
    }
    case Kind::audio: {
        if (state.audio.formatID == kQMAudioFormatMPEG4AAC) {
            track.aacPackets =
                std::make_unique<std::vector<QMExpected<QMSampleBuffer, QMCompressionError>>>();
            auto aac = QMAACEncoder::create(
                state.audio.sampleRate, state.audio.channels, state.audio.bitRate,
                [packets = track.aacPackets.get()](QMExpected<QMSampleBuffer, QMCompressionError> result) {
                    packets->push_back(std::move(result));
                });
            if (!aac) {
                return QMUnexpected(Error::fromCompressionError(aac.error()));
            }
            track.aac = std::move(aac).value();
            track.format = track.aac->formatDescription();
            settings.primingFrames = track.aac->primingFrames();
            break;
        }
        auto pcm =
            QMPCMEncoder::create(state.audio.sampleRate, state.audio.channels, state.audio.channelLayout);
        if (!pcm) {
            return QMUnexpected(Error::fromCompressionError(pcm.error()));
        }
        track.pcm = std::move(pcm).value();
        track.format = track.pcm->formatDescription();
        break;
    }
    case Kind::passThrough:
    case Kind::timecode:
        track.format = state.format;
        break;
    }
    settings.format = track.format;
    settings.frameDuration = state.frameDuration;
    settings.language = state.language;
    settings.extendedLanguage = state.extendedLanguage;
    settings.name = state.name;
    settings.metadata = state.metadata;
    return settings;
}

bool QMAssetWriter::Implementation::startWriting() {
    std::unique_lock guard(lock_);
    if (status_ != Status::unknown) {
        return false;
    }
    QMMovieFileWriterOptions fileOptions;
    fileOptions.fragmentInterval = options_.fragmentInterval;
    fileOptions.initialFragmentInterval = options_.initialFragmentInterval;
    fileOptions.finishInPlace = options_.finishInPlace;
    fileOptions.metadata = metadata_;
    fileOptions.fragmentWritten = options_.fragmentWritten;
    auto created = QMMovieFileWriter::create(path_, std::move(fileOptions));
    if (!created) {
        status_ = Status::failed;
        error_ = Error::fromMovieFileError(created.error());
        return false;
    }
    std::unique_ptr<QMMovieFileWriter> file = std::move(created).value();

    std::vector<Track> tracks(inputs_.size());
    std::optional<QMMovieTrackID> timecodeTrack;
    std::optional<Error> failure;
    for (std::size_t index = 0; index < inputs_.size() && !failure; ++index) {
        auto settings = makeTrack(index, tracks[index]);
        if (!settings) {
            failure = settings.error();
            break;
        }
        auto id = file->addTrack(std::move(settings).value());
        if (!id) {
            failure = Error::fromMovieFileError(id.error());
            break;
        }
        tracks[index].id = *id;
        if (inputs_[index]->kind() == Kind::timecode && !timecodeTrack) {
            timecodeTrack = *id;
        }
    }
    for (std::size_t index = 0; index < inputs_.size() && timecodeTrack && !failure; ++index) {
        if (inputs_[index]->mediaType() == QMMediaType::video) {
            if (auto associated =
                    file->associate(tracks[index].id, *timecodeTrack, QMMovieTrackAssociation::timecode);
                !associated) {
                failure = Error::fromMovieFileError(associated.error());
            }
        }
    }
    if (failure) {
        // Nothing of the take was written: the empty file goes with the refusal.
        tracks.clear();
        file.reset();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        status_ = Status::failed;
        error_ = std::move(failure);
        return false;
    }
    tracks_ = std::move(tracks);
    {
        std::lock_guard fileGuard(fileLock_);
        file_ = std::move(file);
    }
    status_ = Status::writing;
    fileThread_ = std::thread([this] { runFileThread(); });
    guard.unlock();
    tellAllReadiness();
    return true;
}

void QMAssetWriter::Implementation::startSession(const QMMediaTime& sourceTime) {
    {
        std::lock_guard guard(lock_);
        if (status_ != Status::writing || sessionStarted_) {
            return;
        }
    }
    const auto started = [&] {
        std::lock_guard fileGuard(fileLock_);
        return file_->start(sourceTime);
    }();
    if (!started) {
        fail(Error::fromMovieFileError(started.error()));
        return;
    }
    {
        std::lock_guard guard(lock_);
        sessionStarted_ = true;
    }
    std::weak_ptr<Implementation> weak = shared_from_this();
    options_.fragmentTimer->start(nanosecondsOf(options_.fragmentInterval), [weak] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        std::lock_guard guard(self->lock_);
        if (self->status_ == Status::writing && !self->flushQueued_ && !self->stopping_) {
            self->flushQueued_ = true;
            self->jobs_.emplace_back(FlushJob{});
            self->changed_.notify_all();
        }
    });
}

bool QMAssetWriter::Implementation::isReady(std::size_t index) const {
    const Track* track = nullptr;
    {
        std::lock_guard guard(lock_);
        if (status_ != Status::writing || finishing_ || index >= tracks_.size() || !hasRoomLocked() ||
            inputs_[index]->state().finished) {
            return false;
        }
        track = &tracks_[index];
    }
    return !track->session || track->session->hasRoomForFrame();
}

bool QMAssetWriter::Implementation::append(std::size_t index, const QMSampleBuffer& samples) {
    {
        std::lock_guard guard(lock_);
        if (status_ != Status::writing || !sessionStarted_ || finishing_ || index >= tracks_.size() ||
            inputs_[index]->state().finished) {
            return false;
        }
    }
    const Track& track = tracks_[index];
    bool appended = false;
    switch (inputs_[index]->kind()) {
    case Kind::encodedVideo:
        appended = appendPicture(index, samples);
        break;
    case Kind::audio:
        appended = appendAudio(index, samples);
        break;
    case Kind::passThrough:
    case Kind::timecode:
        if (samples.formatDescription() &&
            !samples.formatDescription()->equalsIgnoringColorTags(*track.format)) {
            fail(Error::refused("a sample of another format than its input's"));
            return false;
        }
        appended = enqueue(SampleJob{track.id, samples}, false);
        break;
    }
    if (!appended) {
        tellReadiness(index);
    }
    return appended;
}

bool QMAssetWriter::Implementation::appendPicture(std::size_t index, const QMSampleBuffer& samples) {
    const Track& track = tracks_[index];
    if (!samples.imageBuffer()) {
        fail(Error::refused("a video input with output settings takes pictures"));
        return false;
    }
    {
        std::lock_guard guard(lock_);
        if (!hasRoomLocked()) {
            return false;
        }
    }
    QMMediaTime duration = samples.sampleTiming(0).duration;
    if (!duration.isNumeric() || duration.value <= 0) {
        duration = inputs_[index]->state().frameDuration;
    }
    auto queued =
        track.session->tryEncodeFrame(samples.imageBuffer(), samples.presentationTimeStamp(), duration);
    if (!queued) {
        if (queued.error().kind != QMCompressionError::Kind::queueFull) {
            fail(Error::fromCompressionError(queued.error()));
        }
        return false;
    }
    if (!track.session->hasRoomForFrame()) {
        tellReadiness(index);
    }
    return true;
}

bool QMAssetWriter::Implementation::appendAudio(std::size_t index, const QMSampleBuffer& samples) {
    Track& track = tracks_[index];
    const QMFormatDescriptionRef& format = samples.formatDescription();
    const QMAudioFormat* audio = format ? format->audio() : nullptr;
    if (audio == nullptr) {
        fail(Error::refused("an audio input takes audio samples"));
        return false;
    }
    if (*format == *track.format || samples.sampleCount() == 0) {
        return enqueue(SampleJob{track.id, samples}, false);
    }
    const std::int32_t channels = inputs_[index]->state().audio.channels;
    if (!isInt32PCM(*audio, channels)) {
        fail(Error::refused("audio samples neither 32-bit integer PCM nor of the track's format"));
        return false;
    }
    {
        std::lock_guard guard(lock_);
        if (!hasRoomLocked()) {
            return false;
        }
    }
    // Block buffers make no promise of alignment, so the samples are copied into place.
    const std::span<const std::uint8_t> bytes = samples.dataBuffer().bytes();
    std::vector<std::int32_t> values(bytes.size() / sizeof(std::int32_t));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(std::int32_t));
    if (track.aac) {
        if (auto encoded = track.aac->encode(values, samples.presentationTimeStamp()); !encoded) {
            track.aacPackets->clear();
            fail(Error::fromCompressionError(encoded.error()));
            return false;
        }
        auto packets = takeAACPackets(track);
        if (!packets) {
            fail(packets.error());
            return false;
        }
        return enqueueAll(std::move(packets).value(), false);
    }
    auto encoded = track.pcm->encode(values, samples.presentationTimeStamp());
    if (!encoded) {
        fail(Error::fromCompressionError(encoded.error()));
        return false;
    }
    return enqueue(SampleJob{track.id, std::move(encoded).value()}, false);
}

void QMAssetWriter::Implementation::encoded(std::size_t index,
                                            QMExpected<QMSampleBuffer, QMCompressionError> result) {
    if (!result) {
        if (result.error().kind != QMCompressionError::Kind::invalidated) {
            fail(Error::fromCompressionError(result.error()));
        }
        return;
    }
    enqueue(SampleJob{tracks_[index].id, std::move(result).value()}, true);
}

QMExpected<std::vector<Job>, QMAssetWriterError> QMAssetWriter::Implementation::takeAACPackets(Track& track) {
    std::vector<Job> jobs;
    for (auto& packet : *track.aacPackets) {
        if (!packet) {
            track.aacPackets->clear();
            return QMUnexpected(Error::fromCompressionError(packet.error()));
        }
        jobs.emplace_back(SampleJob{track.id, std::move(packet).value()});
    }
    track.aacPackets->clear();
    return jobs;
}

bool QMAssetWriter::Implementation::enqueue(Job job, bool waitForRoom) {
    std::vector<Job> jobs;
    jobs.push_back(std::move(job));
    return enqueueAll(std::move(jobs), waitForRoom);
}

bool QMAssetWriter::Implementation::enqueueAll(std::vector<Job> jobs, bool waitForRoom) {
    std::size_t bytes = 0;
    for (const Job& job : jobs) {
        bytes += bytesOf(job);
    }
    std::unique_lock guard(lock_);
    if (waitForRoom) {
        changed_.wait(guard, [&] { return stopping_ || status_ != Status::writing || hasRoomLocked(); });
    }
    if (stopping_ || status_ != Status::writing || !hasRoomLocked()) {
        return false;
    }
    const bool wasReady = hasRoomLocked();
    queuedBytes_ += bytes;
    std::move(jobs.begin(), jobs.end(), std::back_inserter(jobs_));
    changed_.notify_all();
    const bool filled = wasReady && !hasRoomLocked();
    guard.unlock();
    if (filled) {
        tellAllReadiness();
    }
    return true;
}

void QMAssetWriter::Implementation::fail(Error error) {
    {
        std::lock_guard guard(lock_);
        if (status_ != Status::writing) {
            return;
        }
        status_ = Status::failed;
        error_ = std::move(error);
        changed_.notify_all();
    }
    tellAllReadiness();
}

void QMAssetWriter::Implementation::tellReadiness(std::size_t index) {
    std::shared_ptr<QMAssetWriterInput> input;
    {
        std::lock_guard guard(lock_);
        if (index >= inputs_.size()) {
            return;
        }
        input = inputs_[index];
    }
    input->state().tellReadiness([&] { return isReady(index); });
}

void QMAssetWriter::Implementation::tellAllReadiness() {
    std::size_t count = 0;
    {
        std::lock_guard guard(lock_);
        count = inputs_.size();
    }
    for (std::size_t index = 0; index < count; ++index) {
        tellReadiness(index);
    }
}

void QMAssetWriter::Implementation::runFileThread() {
    for (;;) {
        Job job;
        bool roomAgain = false;
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                // Whoever waits for a finish still hears of it.
                for (Job& left : jobs_) {
                    if (auto* finish = std::get_if<FinishJob>(&left);
                        finish != nullptr && finish->completion) {
                        QMDispatchQueue::global(QMQoSClass::utility).async(std::move(finish->completion));
                    }
                }
                jobs_.clear();
                queuedBytes_ = 0;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            const bool wasFull = !hasRoomLocked();
            queuedBytes_ -= bytesOf(job);
            roomAgain = wasFull && hasRoomLocked();
            if (std::holds_alternative<FlushJob>(job)) {
                flushQueued_ = false;
            }
            changed_.notify_all();
        }
        if (roomAgain) {
            tellAllReadiness();
        }
        perform(job);
    }
}

void QMAssetWriter::Implementation::perform(Job& job) {
    if (auto* sample = std::get_if<SampleJob>(&job)) {
        if (status() != Status::writing) {
            return;
        }
        std::lock_guard fileGuard(fileLock_);
        if (auto appended = file_->append(sample->track, sample->samples); !appended) {
            fail(Error::fromMovieFileError(appended.error()));
        }
        return;
    }
    if (std::holds_alternative<FlushJob>(job)) {
        if (status() != Status::writing) {
            return;
        }
        std::lock_guard fileGuard(fileLock_);
        if (auto flushed = file_->flushFragment(); !flushed) {
            fail(Error::fromMovieFileError(flushed.error()));
        }
        return;
    }
    auto& finish = std::get<FinishJob>(job);
    if (status() == Status::writing) {
        const auto finished = [this] {
            std::lock_guard fileGuard(fileLock_);
            return file_->finish();
        }();
        if (finished) {
            std::lock_guard guard(lock_);
            if (status_ == Status::writing) {
                status_ = Status::completed;
            }
        } else {
            fail(Error::fromMovieFileError(finished.error()));
        }
    }
    // The completion may drop the last reference to the writer, which joins this thread: it is
    // called from a dispatch worker instead.
    if (finish.completion) {
        QMDispatchQueue::global(QMQoSClass::utility).async(std::move(finish.completion));
    }
}

void QMAssetWriter::Implementation::finishWriting(std::function<void()> completion) {
    std::vector<QMCompressionSession*> sessions;
    {
        std::lock_guard guard(lock_);
        if (status_ != Status::writing || finishing_) {
            if (completion) {
                completion();
            }
            return;
        }
        finishing_ = true;
        for (const auto& input : inputs_) {
            input->state().finished = true;
        }
        for (const Track& track : tracks_) {
            if (track.session) {
                sessions.push_back(track.session.get());
            }
        }
    }
    tellAllReadiness();
    // The AAC encoders' last packets, on the calling thread like the rest of their encoding.
    for (Track& track : tracks_) {
        if (!track.aac) {
            continue;
        }
        auto finished = track.aac->finish();
        auto packets = takeAACPackets(track);
        if (!finished) {
            fail(Error::fromCompressionError(finished.error()));
        } else if (!packets) {
            fail(packets.error());
        } else {
            enqueueAll(std::move(packets).value(), true);
        }
    }
    finisher_ = std::thread([this, sessions, completion = std::move(completion)]() mutable {
        options_.fragmentTimer->stop();
        for (QMCompressionSession* session : sessions) {
            session->completeFrames();
        }
        std::lock_guard guard(lock_);
        if (stopping_) {
            if (completion) {
                QMDispatchQueue::global(QMQoSClass::utility).async(std::move(completion));
            }
            return;
        }
        jobs_.emplace_back(FinishJob{std::move(completion)});
        changed_.notify_all();
    });
}

void QMAssetWriter::Implementation::cancelWriting() {
    {
        std::lock_guard guard(lock_);
        if (status_ == Status::completed || status_ == Status::failed || status_ == Status::cancelled) {
            return;
        }
        status_ = Status::cancelled;
        changed_.notify_all();
    }
    stop(true);
    tellAllReadiness();
}

void QMAssetWriter::Implementation::stop(bool removeFile) {
    options_.fragmentTimer->stop();
    // Encoders first: their deliveries wait for the file queue, which stopping releases.
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    for (Track& track : tracks_) {
        if (track.session) {
            track.session->invalidate();
        }
    }
    for (std::thread* thread : {&finisher_, &fileThread_}) {
        if (thread->joinable()) {
            if (thread->get_id() == std::this_thread::get_id()) {
                thread->detach();
            } else {
                thread->join();
            }
        }
    }
    {
        // An unfinished movie is left as a fragmented movie with everything appended.
        std::lock_guard fileGuard(fileLock_);
        file_.reset();
    }
    if (removeFile) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

QMAssetWriter::QMAssetWriter(std::shared_ptr<Implementation> implementation)
    : implementation_(std::move(implementation)) {}

QMAssetWriter::~QMAssetWriter() = default;

QMExpected<std::shared_ptr<QMAssetWriter>, QMAssetWriterError>
QMAssetWriter::make(std::filesystem::path path, QMAssetWriterFileType fileType,
                    QMAssetWriterOptions options) {
    if (fileType != QMAssetWriterFileType::quickTimeMovie) {
        return QMUnexpected(Error{Error::Kind::unsupportedFileType, 0,
                                  "only QuickTime movies are written; MPEG-4 files are not supported"});
    }
    if (!options.fragmentInterval.isNumeric() || options.fragmentInterval.value <= 0) {
        return QMUnexpected(Error::refused("the fragment interval must be a positive time"));
    }
    return std::shared_ptr<QMAssetWriter>(
        new QMAssetWriter(std::make_shared<Implementation>(std::move(path), std::move(options))));
}

const std::filesystem::path& QMAssetWriter::outputPath() const {
    return implementation_->path();
}
bool QMAssetWriter::canAddInput(const QMAssetWriterInput& input) const {
    return implementation_->canAdd(input);
}
QMExpected<void, QMAssetWriterError> QMAssetWriter::addInput(std::shared_ptr<QMAssetWriterInput> input) {
    return implementation_->add(std::move(input));
}
void QMAssetWriter::setMetadata(std::vector<QMMovieMetadataItem> items) {
    implementation_->setMetadata(std::move(items));
}
std::vector<QMMovieMetadataItem> QMAssetWriter::metadata() const {
    return implementation_->metadata();
}
bool QMAssetWriter::startWriting() {
    return implementation_->startWriting();
}
void QMAssetWriter::startSession(const QMMediaTime& sourceTime) {
    implementation_->startSession(sourceTime);
}
void QMAssetWriter::finishWriting(std::function<void()> completion) {
    implementation_->finishWriting(std::move(completion));
}
void QMAssetWriter::cancelWriting() {
    implementation_->cancelWriting();
}
QMAssetWriterStatus QMAssetWriter::status() const {
    return implementation_->status();
}
std::optional<QMAssetWriterError> QMAssetWriter::error() const {
    return implementation_->error();
}
