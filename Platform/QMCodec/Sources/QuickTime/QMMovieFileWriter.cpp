#include "QuickTime/QMMovieFileHandle.h"
#include "QuickTime/QMMovieHeaderBoxes.h"
#include "QuickTime/QMMovieTrack.h"
#include "QuickTime/QMParameterSetRecords.h"

#include <QMCodec/QuickTime/QMMovieFileWriter.h>
#include <QMCodec/QuickTime/QMQuickTimeBoxWriter.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

using Error = QMMovieFileError;
template <class T> using Result = QMExpected<T, QMMovieFileError>;

// A fragment's media data never passes this, so its sample offsets fit the 32-bit offsets of
// fragment headers.
constexpr std::uint64_t kFragmentPayloadLimit = std::uint64_t{1} << 30;
// Seconds from 1904-01-01 to 1970-01-01.
constexpr std::uint64_t kMovieEpochOffset = 2082844800;

// Media timescales below this get multiplied up to at least it, so that edits of other tracks
// placed on the movie timeline keep their precision.
constexpr std::int32_t kSmallestMovieTimescale = 600;

std::int32_t scaledTimescale(std::int32_t timescale) {
    if (timescale >= kSmallestMovieTimescale) {
        return timescale;
    }
    return timescale * ((kSmallestMovieTimescale + timescale - 1) / timescale);
}

// The session-relative media ticks of a source time, or none when it is not numeric there.
std::optional<std::int64_t> ticksOf(const QMMediaTime& time, const QMMediaTime& sessionStart,
                                    std::int32_t timescale,
                                    QMMediaTimeRounding rounding = QMMediaTimeRounding::halfAwayFromZero) {
    if (!time.isNumeric()) {
        return std::nullopt;
    }
    const QMMediaTime relative = QMMediaTimeSubtract(time, sessionStart);
    const QMMediaTime converted = QMMediaTimeConvertScale(relative, timescale, rounding);
    if (!converted.isNumeric()) {
        return std::nullopt;
    }
    return converted.value;
}

bool sameFormat(const QMFormatDescription& a, const QMFormatDescription& b) {
    return a == b || a.equalsIgnoringColorTags(b);
}

std::string randomSuffix() {
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

// One run of samples of an appended buffer: contiguous in time and in the buffer.
struct PlannedRun {
    std::size_t firstSample = 0;
    std::int64_t start = 0;
    QMMovieSampleRun run;
};

} // namespace

class QMMovieFileWriter::Implementation {
public:
    Implementation(std::filesystem::path path, QMMovieFileWriterOptions options, QMMovieFileHandle file)
        : path_(std::move(path)), options_(std::move(options)), file_(std::move(file)) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        creationTime_ =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()) +
            kMovieEpochOffset;
        finalMetadata_ = options_.metadata;
    }

    ~Implementation() {
        if (state_ == State::writing) {
            // The owner is going away: its fragment callback is not called any more.
            options_.fragmentWritten = nullptr;
            (void)closeFragment();
        }
    }

    Result<QMMovieTrackID> addTrack(QMMovieTrackSettings settings) {
        if (state_ != State::configuring) {
            return QMUnexpected(Error::refused("tracks are added before the movie starts"));
        }
        if (!settings.format) {
            return QMUnexpected(Error::refused("a track needs a format description"));
        }
        QMMovieTrack track;
        track.id = static_cast<QMMovieTrackID>(tracks_.size() + 1);
        const QMFormatDescription& format = *settings.format;
        if (const QMVideoFormat* video = format.video()) {
            if (video->width <= 0 || video->height <= 0 || video->width > 0xFFFF || video->height > 0xFFFF) {
                return QMUnexpected(
                    Error::refused("a video track needs a raster of 1 to 65535 pixels a side"));
            }
            track.kind = QMMovieTrackKind::video;
            track.keepsSyncTable = true;
            track.sampleEntryType = video->codec;
            const auto configuration = std::span<const std::uint8_t>(video->decoderConfiguration);
            if (video->codec == kQMVideoCodecH264 || video->codec == kQMVideoCodecHEVC) {
                track.samplesInStartCodeForm = QMStartsWithStartCode(configuration);
                if (track.samplesInStartCodeForm) {
                    auto record = video->codec == kQMVideoCodecH264
                                      ? QMMakeAVCDecoderConfiguration(configuration)
                                      : QMMakeHEVCDecoderConfiguration(configuration);
                    if (!record) {
                        return QMUnexpected(
                            Error::refused("the parameter sets of the video track cannot be read"));
                    }
                    track.decoderConfiguration = std::move(*record);
                } else if (configuration.empty()) {
                    return QMUnexpected(Error::refused("an H.264 or HEVC track needs its parameter sets"));
                } else {
                    track.decoderConfiguration.assign(configuration.begin(), configuration.end());
                }
            }
            const std::int32_t frameScale =
                settings.frameDuration.isNumeric() ? settings.frameDuration.timescale : 600;
            track.timescale =
                settings.mediaTimescale > 0 ? settings.mediaTimescale : scaledTimescale(frameScale);
        } else if (const QMAudioFormat* aac = format.audio();
                   aac && aac->formatID == kQMAudioFormatMPEG4AAC) {
            // The sound description holds the rate as a 16.16 number and the channel count in 16 bits.
            if (aac->channels < 1 || aac->channels > 8 || aac->framesPerPacket != 1024 ||
                !(aac->sampleRate >= 1 && aac->sampleRate <= 65535) ||
                aac->sampleRate != static_cast<double>(static_cast<std::int32_t>(aac->sampleRate)) ||
                aac->decoderConfiguration.empty() || aac->decoderConfiguration.size() > 100 ||
                settings.primingFrames < 0 || settings.primingFrames > 65536) {
                return QMUnexpected(Error::refused(
                    "AAC tracks take 1 to 8 channels of 1024-frame packets with their AudioSpecificConfig"));
            }
            track.kind = QMMovieTrackKind::audio;
            track.sampleEntryType = QMBoxType("mp4a");
            track.timescale = settings.mediaTimescale > 0 ? settings.mediaTimescale
                                                          : static_cast<std::int32_t>(aac->sampleRate);
            const QMMediaTime priming = QMMediaTimeConvertScale(
                QMMediaTime::make(settings.primingFrames, static_cast<std::int32_t>(aac->sampleRate)),
                track.timescale, QMMediaTimeRounding::halfAwayFromZero);
            track.primingTicks = priming.isNumeric() ? priming.value : 0;
        } else if (const QMAudioFormat* audio = format.audio()) {
            if (audio->formatID != kQMAudioFormatLinearPCM || audio->channels < 1 || audio->channels > 64 ||
                audio->bitsPerChannel < 8 || audio->bitsPerChannel > 64 || audio->bitsPerChannel % 8 != 0 ||
                !(audio->sampleRate >= 1 && audio->sampleRate <= 384000) || audio->framesPerPacket != 1) {
                return QMUnexpected(Error::refused("audio tracks take linear PCM of 1 to 64 channels"));
            }
            track.kind = QMMovieTrackKind::audio;
            track.sampleEntryType = QMBoxType("lpcm");
            track.timescale = settings.mediaTimescale > 0 ? settings.mediaTimescale
                                                          : static_cast<std::int32_t>(audio->sampleRate);
        } else if (const QMTimecodeFormat* timecode = format.timecode()) {
            if (!timecode->frameDuration.isNumeric() || timecode->frameDuration.value <= 0 ||
                timecode->frameQuanta == 0 || timecode->frameQuanta > 255) {
                return QMUnexpected(
                    Error::refused("a timecode track needs its frame duration and frame count"));
            }
            track.kind = QMMovieTrackKind::timecode;
            track.sampleEntryType = timecode->format;
            track.timescale = settings.mediaTimescale > 0
                                  ? settings.mediaTimescale
                                  : scaledTimescale(timecode->frameDuration.timescale);
        } else {
            return QMUnexpected(Error::refused("unknown track format"));
        }
        if (auto refused = checkMetadata(settings.metadata); !refused) {
            return QMUnexpected(refused.error());
        }
        track.settings = std::move(settings);
        tracks_.push_back(std::move(track));
        return tracks_.back().id;
    }

    Result<QMMovieTrackID> addChapterTrack(std::string language, std::string name) {
        if (state_ != State::configuring) {
            return QMUnexpected(Error::refused("tracks are added before the movie starts"));
        }
        if (chapterTrack_ != 0) {
            return QMUnexpected(Error::refused("a movie has one chapter track"));
        }
        QMMovieTrack track;
        track.id = static_cast<QMMovieTrackID>(tracks_.size() + 1);
        track.kind = QMMovieTrackKind::chapters;
        track.sampleEntryType = QMBoxType("text");
        track.settings.language = std::move(language);
        track.settings.name = std::move(name);
        tracks_.push_back(std::move(track));
        chapterTrack_ = tracks_.back().id;
        return chapterTrack_;
    }

    Result<void> associate(QMMovieTrackID from, QMMovieTrackID to, QMMovieTrackAssociation association) {
        if (state_ != State::configuring) {
            return QMUnexpected(Error::refused("tracks are associated before the movie starts"));
        }
        QMMovieTrack* source = track(from);
        QMMovieTrack* target = track(to);
        if (source == nullptr || target == nullptr || source == target) {
            return QMUnexpected(Error::refused("unknown track"));
        }
        if (association == QMMovieTrackAssociation::timecode) {
            if (target->kind != QMMovieTrackKind::timecode || source->kind != QMMovieTrackKind::video) {
                return QMUnexpected(
                    Error::refused("a video track refers to a timecode track for its timecode"));
            }
            source->timecodeTargets.push_back(to);
        } else {
            if (target->kind != QMMovieTrackKind::chapters ||
                (source->kind != QMMovieTrackKind::video && source->kind != QMMovieTrackKind::audio)) {
                return QMUnexpected(Error::refused("a video or audio track refers to the chapter track"));
            }
            source->chapterTargets.push_back(to);
        }
        return {};
    }

    Result<void> start(const QMMediaTime& sessionStart) {
        if (state_ != State::configuring) {
            return QMUnexpected(Error{Error::Kind::notWriting, 0, "the movie already started"});
        }
        if (!sessionStart.isNumeric()) {
            return QMUnexpected(Error::refused("the session start must be a numeric time"));
        }
        if (!options_.fragmentInterval.isNumeric() || options_.fragmentInterval <= QMMediaTime::zero() ||
            (options_.initialFragmentInterval.isValid() &&
             (!options_.initialFragmentInterval.isNumeric() ||
              options_.initialFragmentInterval <= QMMediaTime::zero()))) {
            return QMUnexpected(Error::refused("fragment intervals must be positive times"));
        }
        if (auto refused = checkMetadata(options_.metadata); !refused) {
            return refused;
        }
        sessionStart_ = sessionStart;
        movieTimescale_ = options_.movieTimescale > 0 ? options_.movieTimescale : 0;
        for (const auto& track : tracks_) {
            if (movieTimescale_ == 0 && track.kind == QMMovieTrackKind::video) {
                movieTimescale_ = track.timescale;
            }
        }
        if (movieTimescale_ == 0) {
            movieTimescale_ = kSmallestMovieTimescale;
        }
        for (auto& track : tracks_) {
            if (track.kind == QMMovieTrackKind::chapters) {
                track.timescale = movieTimescale_;
            }
        }

        const std::vector<std::uint8_t> fileType = QMBuildFileTypeBox();
        const std::vector<std::uint8_t> header = QMBuildMovieBox(headerContext(false, options_.metadata));
        std::vector<std::uint8_t> bytes = fileType;
        bytes.insert(bytes.end(), header.begin(), header.end());
        if (auto written = file_.writeAt(0, bytes, "write the movie header"); !written) {
            return fail(written.error());
        }
        recordingHeaderOffset_ = fileType.size();
        fileEnd_ = bytes.size();
        state_ = State::writing;
        return {};
    }

    Result<void> append(QMMovieTrackID id, const QMSampleBuffer& samples) {
        if (auto writable = checkWriting(); !writable) {
            return writable;
        }
        QMMovieTrack* target = track(id);
        if (target == nullptr || target->kind == QMMovieTrackKind::chapters) {
            return QMUnexpected(Error::refused("unknown track"));
        }
        QMMovieTrack& track = *target;
        if (samples.sampleCount() == 0) {
            return markEmptyStretch(track, samples);
        }
        if (samples.imageBuffer() || samples.dataBuffer().empty()) {
            return QMUnexpected(Error::refused("samples are appended as encoded block data"));
        }
        if (!samples.formatDescription() ||
            !sameFormat(*samples.formatDescription(), *track.settings.format)) {
            return QMUnexpected(Error::refused("the samples' format differs from the track's"));
        }
        auto planned = plan(track, samples);
        if (!planned) {
            return QMUnexpected(planned.error());
        }
        if (track.kind == QMMovieTrackKind::video && track.sampleEntryType == kQMVideoCodecDNxHR &&
            !track.dnxCompressionID && samples.sampleSize(0) >= 44) {
            const auto bytes = samples.sampleBytes(0);
            track.dnxCompressionID = (static_cast<std::uint32_t>(bytes[40]) << 24) |
                                     (static_cast<std::uint32_t>(bytes[41]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[42]) << 8) | bytes[43];
        }
        for (const PlannedRun& run : *planned) {
            if (auto written = appendRun(track, samples, run); !written) {
                return written;
            }
        }
        return {};
    }

    Result<void> addChapter(QMMovieChapter chapter) {
        if (state_ == State::failed || state_ == State::finished) {
            return checkWriting();
        }
        if (chapterTrack_ == 0) {
            return QMUnexpected(Error::refused("the movie has no chapter track"));
        }
        if (!chapter.start.isNumeric() || chapter.start < QMMediaTime::zero()) {
            return QMUnexpected(Error::refused("a chapter starts at a numeric time from the session start"));
        }
        if (chapter.title.size() > 0xFFFF) {
            return QMUnexpected(Error::refused("a chapter title is at most 65535 bytes"));
        }
        // Kept in time order; a chapter at the same time as an earlier one follows it.
        const auto position = std::upper_bound(
            chapters_.begin(), chapters_.end(), chapter.start,
            [](const QMMediaTime& time, const QMMovieChapter& existing) { return time < existing.start; });
        chapters_.insert(position, std::move(chapter));
        return {};
    }

    Result<void> setMetadata(std::vector<QMMovieMetadataItem> metadata) {
        if (state_ == State::failed || state_ == State::finished) {
            return checkWriting();
        }
        if (auto refused = checkMetadata(metadata); !refused) {
            return refused;
        }
        finalMetadata_ = std::move(metadata);
        return {};
    }

    Result<void> flushFragment() {
        if (auto writable = checkWriting(); !writable) {
            return writable;
        }
        return closeFragment();
    }

    Result<QMMovieFileSummary> finish() {
        if (state_ == State::configuring) {
            return QMUnexpected(Error::refused("the movie was never started"));
        }
        if (auto writable = checkWriting(); !writable) {
            return QMUnexpected(writable.error());
        }
        if (auto closed = closeFragment(); !closed) {
            return QMUnexpected(closed.error());
        }
        return options_.finishInPlace ? finishInPlace() : finishBeside();
    }

    const std::filesystem::path& path() const { return path_; }
    std::uint32_t completedFragments() const { return fragmentsCompleted_; }
    std::optional<Error> failure() const { return failure_; }

private:
    enum class State : std::uint8_t { configuring, writing, failed, finished };

    QMMovieTrack* track(QMMovieTrackID id) {
        return id >= 1 && id <= tracks_.size() ? &tracks_[id - 1] : nullptr;
    }

    QMMovieHeaderContext headerContext(bool complete,
                                       const std::vector<QMMovieMetadataItem>& metadata) const {
        return QMMovieHeaderContext{movieTimescale_, creationTime_, &tracks_, &metadata, complete};
    }

    static Result<void> checkMetadata(const std::vector<QMMovieMetadataItem>& items) {
        for (const auto& item : items) {
            if (item.key.empty()) {
                return QMUnexpected(Error::refused("a metadata item needs a key"));
            }
            if (item.keySpace == QMMovieMetadataItem::KeySpace::quickTimeUserData &&
                (!QMUserDataItemType(item.key) || item.value.type != QMMovieMetadataDataType::utf8 ||
                 item.value.bytes.size() > 0xFFFF)) {
                return QMUnexpected(Error::refused("user data item " + item.key +
                                                   " needs a four-character key and a text value"));
            }
        }
        return {};
    }

    Result<void> checkWriting() const {
        if (state_ == State::writing) {
            return {};
        }
        if (state_ == State::configuring) {
            return QMUnexpected(Error{Error::Kind::notWriting, 0, "the movie has not started"});
        }
        if (state_ == State::finished) {
            return QMUnexpected(Error{Error::Kind::notWriting, 0, "the movie is finished"});
        }
        return QMUnexpected(
            Error{Error::Kind::notWriting, failure_ ? failure_->systemError : 0,
                  "the movie stopped after a failure: " + (failure_ ? failure_->message : "")});
    }

    QMUnexpected<Error> fail(Error error) {
        state_ = State::failed;
        failure_ = error;
        return QMUnexpected(std::move(error));
    }

    Result<void> markEmptyStretch(QMMovieTrack& track, const QMSampleBuffer& samples) {
        const auto timing = samples.sampleTiming(0);
        const auto start = ticksOf(timing.presentationTimeStamp, sessionStart_, track.timescale);
        const auto end = ticksOf(QMMediaTimeAdd(timing.presentationTimeStamp, timing.duration), sessionStart_,
                                 track.timescale, QMMediaTimeRounding::towardPositiveInfinity);
        if (!start || !end || *start < 0 || *end < *start) {
            return QMUnexpected(Error::refused("an empty stretch needs a numeric time within the session"));
        }
        track.presentationEnd = std::max(track.presentationEnd, *end);
        return {};
    }

    // The runs an appended buffer is written as, checked before a byte is written.
    Result<std::vector<PlannedRun>> plan(const QMMovieTrack& track, const QMSampleBuffer& samples) const {
        const std::size_t count = samples.sampleCount();
        if (samples.timingEntries().empty()) {
            return QMUnexpected(Error::refused("samples need timing"));
        }
        std::vector<PlannedRun> runs;
        std::int64_t expected = track.nextPresentation;
        bool first = !track.hasSamples();
        // Only video has samples that are not sync samples.
        const auto flagsOf = [&](std::size_t index) {
            return track.kind == QMMovieTrackKind::video && samples.sampleAttachments(index).notSync
                       ? kQMFragmentSampleNotSync
                       : kQMFragmentSampleSync;
        };
        const auto addSample = [&](std::size_t index, std::int64_t start, std::int64_t end) -> Result<void> {
            start += track.primingTicks;
            end += track.primingTicks;
            // A start a little before the previous end (rounding) joins it; far before is refused.
            if (!first && start < expected) {
                if (expected - start > (end - start) / 2) {
                    return QMUnexpected(Error::refused("samples of a track must follow each other in time"));
                }
                start = expected;
            }
            if (start < 0) {
                return QMUnexpected(Error::refused("samples before the session start are refused"));
            }
            if (end - start < 1 || end - start > 0xFFFFFFFFLL) {
                return QMUnexpected(Error::refused("a sample's duration does not fit the track's timescale"));
            }
            const auto size = samples.sampleSize(index);
            if (size == 0 || size > 0xFFFFFFFFULL) {
                return QMUnexpected(Error::refused("a sample of no bytes or of 4 GiB or more"));
            }
            const QMMovieSampleRun run{1, static_cast<std::uint32_t>(size),
                                       static_cast<std::uint32_t>(end - start), flagsOf(index)};
            const bool joins = !runs.empty() && !track.samplesInStartCodeForm &&
                               runs.back().start + static_cast<std::int64_t>(runs.back().run.count) *
                                                       runs.back().run.duration ==
                                   start &&
                               runs.back().run.size == run.size && runs.back().run.duration == run.duration &&
                               runs.back().run.flags == run.flags;
            if (joins) {
                ++runs.back().run.count;
            } else {
                runs.push_back(PlannedRun{index, start, run});
            }
            expected = start + (end - start);
            first = false;
            return {};
        };

        // Equal samples with one timing entry (audio, timecode): the ticks follow from the first
        // sample's, so a buffer of thousands of audio frames is one run.
        const auto& entries = samples.timingEntries();
        if (track.kind != QMMovieTrackKind::video && entries.size() == 1 && count > 1 &&
            QMMediaTimeIsExactlyRepresentable(entries[0].duration, track.timescale) &&
            QMMediaTimeIsExactlyRepresentable(
                QMMediaTimeSubtract(entries[0].presentationTimeStamp, sessionStart_), track.timescale)) {
            const auto start = ticksOf(entries[0].presentationTimeStamp, sessionStart_, track.timescale);
            const QMMediaTime step = QMMediaTimeConvertScale(entries[0].duration, track.timescale);
            bool uniform = true;
            for (std::size_t index = 1; index < count && uniform; ++index) {
                uniform = samples.sampleSize(index) == samples.sampleSize(0);
            }
            if (start && step.isNumeric() && step.value > 0 && uniform) {
                if (auto added = addSample(0, *start, *start + step.value); !added) {
                    return QMUnexpected(added.error());
                }
                runs.back().run.count = static_cast<std::uint32_t>(count);
                return runs;
            }
        }
        for (std::size_t index = 0; index < count; ++index) {
            const QMSampleTimingInfo timing = samples.sampleTiming(index);
            const auto start = ticksOf(timing.presentationTimeStamp, sessionStart_, track.timescale);
            const auto end = ticksOf(QMMediaTimeAdd(timing.presentationTimeStamp, timing.duration),
                                     sessionStart_, track.timescale);
            if (!start || !end || !timing.duration.isNumeric() || timing.duration <= QMMediaTime::zero()) {
                return QMUnexpected(Error::refused("samples need numeric times and positive durations"));
            }
            if (auto added = addSample(index, *start, *end); !added) {
                return QMUnexpected(added.error());
            }
        }
        return runs;
    }

    Result<void> appendRun(QMMovieTrack& track, const QMSampleBuffer& samples, const PlannedRun& planned) {
        const QMMediaTime startTime = QMMediaTime::make(planned.start, track.timescale);
        const std::uint64_t bytes = static_cast<std::uint64_t>(planned.run.count) * planned.run.size;
        // A fragment ends at its interval, before it would outgrow its offsets, and at a gap in a
        // track it holds (so that each fragment's start time places its samples).
        if (fragmentOpen_) {
            const bool intervalOver = startTime >= fragmentEnd_;
            const bool tooLarge = fileEnd_ + bytes - fragmentDataStart_ > kFragmentPayloadLimit;
            const bool gap = !track.fragmentChunks.empty() && planned.start != track.nextPresentation;
            if (intervalOver || tooLarge || gap) {
                if (auto closed = closeFragment(); !closed) {
                    return closed;
                }
            }
        }
        if (!fragmentOpen_) {
            if (auto opened = openFragment(startTime); !opened) {
                return opened;
            }
        }

        QMMovieSampleRun run = planned.run;
        const std::uint64_t offset = fileEnd_;
        if (track.samplesInStartCodeForm) {
            scratch_.clear();
            QMAppendLengthPrefixedUnits(samples.sampleBytes(planned.firstSample), scratch_);
            if (scratch_.empty() || scratch_.size() > 0xFFFFFFFFULL) {
                return QMUnexpected(Error::refused("a video sample holds no NAL unit"));
            }
            run.size = static_cast<std::uint32_t>(scratch_.size());
            if (auto written = file_.writeAt(offset, scratch_, "write media data"); !written) {
                return fail(written.error());
            }
            fileEnd_ += scratch_.size();
        } else {
            const auto firstBytes = samples.sampleBytes(planned.firstSample);
            const std::span<const std::uint8_t> data(firstBytes.data(), static_cast<std::size_t>(bytes));
            if (auto written = file_.writeAt(offset, data, "write media data"); !written) {
                return fail(written.error());
            }
            fileEnd_ += bytes;
        }
        track.record(planned.start, offset, run);
        return {};
    }

    // The open fragment's data box runs to the end of the file under a neutral type until the
    // fragment is closed, so that a file cut off anywhere in it still parses.
    Result<void> openFragment(const QMMediaTime& startTime) {
        std::uint8_t header[16] = {};
        QMStoreBigEndian32(header + 4, QMBoxType("free"));
        if (auto written = file_.writeAt(fileEnd_, header, "write movie fragment"); !written) {
            return fail(written.error());
        }
        fragmentHeaderOffset_ = fileEnd_;
        fragmentDataStart_ = fileEnd_ + 16;
        fileEnd_ += 16;
        const QMMediaTime interval = fragmentsCompleted_ == 0 && options_.initialFragmentInterval.isNumeric()
                                         ? options_.initialFragmentInterval
                                         : options_.fragmentInterval;
        fragmentEnd_ = QMMediaTimeAdd(startTime, interval);
        fragmentOpen_ = true;
        return {};
    }

    Result<void> closeFragment() {
        if (!fragmentOpen_) {
            return {};
        }
        fragmentOpen_ = false;
        // Each step leaves a file that parses: the 64-bit size first (still inside the box that
        // runs to the end), then the size form, then the type; the fragment header is written
        // as 'free' and retyped once it is whole.
        std::uint8_t word[8];
        QMStoreBigEndian64(word, fileEnd_ - fragmentHeaderOffset_);
        if (auto written =
                file_.writeAt(fragmentHeaderOffset_ + 8, std::span(word, 8), "write movie fragment");
            !written) {
            return fail(written.error());
        }
        QMStoreBigEndian32(word, 1);
        if (auto written = file_.writeAt(fragmentHeaderOffset_, std::span(word, 4), "write movie fragment");
            !written) {
            return fail(written.error());
        }
        QMStoreBigEndian32(word, QMBoxType("mdat"));
        if (auto written =
                file_.writeAt(fragmentHeaderOffset_ + 4, std::span(word, 4), "write movie fragment");
            !written) {
            return fail(written.error());
        }
        std::vector<std::uint8_t> header =
            QMBuildMovieFragmentBox(fragmentsCompleted_ + 1, fragmentDataStart_, tracks_);
        const std::uint64_t headerOffset = fileEnd_;
        QMStoreBigEndian32(header.data() + 4, QMBoxType("free"));
        if (auto written = file_.writeAt(headerOffset, header, "write movie fragment header"); !written) {
            return fail(written.error());
        }
        fileEnd_ += header.size();
        QMStoreBigEndian32(word, QMBoxType("moof"));
        if (auto written = file_.writeAt(headerOffset + 4, std::span(word, 4), "write movie fragment header");
            !written) {
            return fail(written.error());
        }
        fragmentHeaderOffsets_.push_back(headerOffset);
        ++fragmentsCompleted_;
        QMMovieFragmentReport report{fragmentsCompleted_, {}, fileEnd_};
        for (auto& track : tracks_) {
            for (const auto& chunk : track.fragmentChunks) {
                for (const auto& run : chunk.runs) {
                    track.samplesInCompletedFragments += run.count;
                }
            }
            track.fragmentChunks.clear();
            report.samplesPerTrack.push_back(track.samplesInCompletedFragments);
        }
        // A file that lost its last name is being written into nothing: say so now rather than
        // at the finish.
        auto linked = file_.isLinked();
        if (!linked) {
            return fail(linked.error());
        }
        if (!*linked) {
            return fail(Error{Error::Kind::locationMissing, ENOENT,
                              "the movie file was removed while being written"});
        }
        if (options_.fragmentWritten) {
            options_.fragmentWritten(report);
        }
        return {};
    }

    // The chapter track's samples: each chapter until the next, the last until the movie's end.
    Result<void> writeChapterSamples(const QMMovieFileHandle& output, std::uint64_t& end) {
        QMMovieTrack& chapters = tracks_[chapterTrack_ - 1];
        chapters.clearTables();
        std::int64_t movieEnd = 0;
        for (const auto& track : tracks_) {
            if (track.kind != QMMovieTrackKind::chapters) {
                movieEnd = std::max(movieEnd, QMMovieTrackEnd(track, movieTimescale_));
            }
        }
        std::vector<std::pair<std::int64_t, const std::string*>> starts;
        for (const auto& chapter : chapters_) {
            const QMMediaTime converted = QMMediaTimeConvertScale(chapter.start, movieTimescale_);
            if (!converted.isNumeric() || converted.value >= movieEnd) {
                continue;
            }
            if (!starts.empty() && starts.back().first == converted.value) {
                starts.back().second = &chapter.title; // the later of two at one time wins
            } else {
                starts.emplace_back(converted.value, &chapter.title);
            }
        }
        if (starts.empty()) {
            return {};
        }
        QMQuickTimeBoxWriter data;
        data.beginBox(QMBoxType("mdat"));
        const std::uint64_t dataStart = end + 8;
        for (std::size_t index = 0; index < starts.size(); ++index) {
            const std::int64_t chapterEnd = index + 1 < starts.size() ? starts[index + 1].first : movieEnd;
            const std::size_t before = data.position();
            data.u16(static_cast<std::uint16_t>(starts[index].second->size()));
            data.text(*starts[index].second);
            // The text is UTF-8.
            data.beginBox(QMBoxType("encd"));
            data.u32(0x00000100);
            data.endBox();
            const QMMovieSampleRun run{1, static_cast<std::uint32_t>(data.position() - before),
                                       static_cast<std::uint32_t>(chapterEnd - starts[index].first),
                                       kQMFragmentSampleSync};
            chapters.record(starts[index].first, dataStart + before - 8, run);
        }
        data.endBox();
        const std::vector<std::uint8_t> bytes = data.take();
        if (auto written = output.writeAt(end, bytes, "write the chapter samples"); !written) {
            return written;
        }
        end += bytes.size();
        chapters.fragmentChunks.clear();
        return {};
    }

    // The complete movie's own part, written at `end` of `output`: the chapter samples and the
    // complete movie header. Returns the new end.
    Result<std::uint64_t> appendCompleteHeader(const QMMovieFileHandle& output, std::uint64_t end) {
        if (chapterTrack_ != 0) {
            if (auto written = writeChapterSamples(output, end); !written) {
                return QMUnexpected(written.error());
            }
        }
        const std::vector<std::uint8_t> header = QMBuildMovieBox(headerContext(true, finalMetadata_));
        if (auto written = output.writeAt(end, header, "write the complete movie header"); !written) {
            return QMUnexpected(written.error());
        }
        return end + header.size();
    }

    // The fragment headers become free space (their media data boxes stay where the sample
    // tables point), then the recording's header becomes the empty header marker. The marker is
    // typed 'free' rather than 'hoov': demuxers take a 'hoov' holding a movie header for the
    // movie itself, and this one has no samples.
    Result<void> retypeRecordingHeaders(const QMMovieFileHandle& output) {
        std::uint8_t type[4];
        QMStoreBigEndian32(type, QMBoxType("free"));
        for (std::uint64_t offset : fragmentHeaderOffsets_) {
            if (auto written = output.writeAt(offset + 4, type, "write the complete movie"); !written) {
                return written;
            }
        }
        return output.writeAt(recordingHeaderOffset_ + 4, type, "write the complete movie");
    }

    QMMovieFileSummary summaryOfMovie(std::uint64_t fileSize) const {
        QMMovieFileSummary summary;
        summary.fileSize = fileSize;
        std::int64_t duration = 0;
        for (const auto& track : tracks_) {
            duration = std::max(duration, QMMovieTrackEnd(track, movieTimescale_));
            summary.samplesPerTrack.push_back(track.sampleCount);
        }
        summary.duration = QMMediaTime::make(duration, movieTimescale_);
        summary.fragmentCount = fragmentsCompleted_;
        return summary;
    }

    // A copy beside the recording becomes the complete movie and is renamed over it.
    Result<QMMovieFileSummary> finishBeside() {
        const std::filesystem::path temporary =
            path_.parent_path() / ("." + path_.filename().string() + ".finishing-" + randomSuffix());
        bool replaced = false;
        auto completed = writeCompleteCopy(temporary, replaced);
        if (!completed && !replaced) {
            ::unlink(temporary.c_str());
            return QMUnexpected(completed.error());
        }
        // Once renamed, the complete movie is the file (a failing folder sync only leaves the
        // rename's durability in doubt): the recording is over either way.
        file_.close();
        state_ = State::finished;
        return completed;
    }

    Result<QMMovieFileSummary> writeCompleteCopy(const std::filesystem::path& temporary, bool& replaced) {
        auto created = QMMovieFileHandle::createExclusive(temporary);
        if (!created) {
            return QMUnexpected(created.error());
        }
        const QMMovieFileHandle& output = *created;
        if (auto copied = output.copyFrom(file_, fileEnd_); !copied) {
            return QMUnexpected(copied.error());
        }
        if (auto retyped = retypeRecordingHeaders(output); !retyped) {
            return QMUnexpected(retyped.error());
        }
        auto end = appendCompleteHeader(output, fileEnd_);
        if (!end) {
            return QMUnexpected(end.error());
        }
        if (auto synced = output.sync("sync the complete movie"); !synced) {
            return QMUnexpected(synced.error());
        }
        if (::rename(temporary.c_str(), path_.c_str()) != 0) {
            return QMUnexpected(
                Error::fromSystemError(errno, "replace the recording with the complete movie"));
        }
        replaced = true;
        if (auto synced = QMSyncParentFolder(path_); !synced) {
            return QMUnexpected(synced.error());
        }
        return summaryOfMovie(*end);
    }

    // The recording's own file becomes the complete movie: the complete header is appended and
    // synced first (the recording still reads as before: demuxers skip a second movie header),
    // then the recording's headers are retyped and the file synced again.
    Result<QMMovieFileSummary> finishInPlace() {
        auto end = appendCompleteHeader(file_, fileEnd_);
        Result<void> synced = end ? file_.sync("sync the complete movie") : QMUnexpected(end.error());
        if (!synced) {
            // Nothing of the recording was touched: cut the appended part off and keep recording.
            (void)file_.truncate(fileEnd_);
            return QMUnexpected(synced.error());
        }
        if (auto retyped = retypeRecordingHeaders(file_); !retyped) {
            return fail(retyped.error());
        }
        if (auto durable = file_.sync("sync the complete movie"); !durable) {
            return fail(durable.error());
        }
        fileEnd_ = *end;
        file_.close();
        state_ = State::finished;
        return summaryOfMovie(*end);
    }

    std::filesystem::path path_;
    QMMovieFileWriterOptions options_;
    QMMovieFileHandle file_;
    State state_ = State::configuring;
    std::optional<Error> failure_;
    std::vector<QMMovieTrack> tracks_;
    QMMovieTrackID chapterTrack_ = 0;
    std::vector<QMMovieChapter> chapters_;
    std::vector<QMMovieMetadataItem> finalMetadata_;
    std::uint64_t creationTime_ = 0;
    std::int32_t movieTimescale_ = kSmallestMovieTimescale;
    QMMediaTime sessionStart_;

    std::uint64_t fileEnd_ = 0;
    std::uint64_t recordingHeaderOffset_ = 0;
    bool fragmentOpen_ = false;
    std::uint64_t fragmentHeaderOffset_ = 0;
    std::uint64_t fragmentDataStart_ = 0;
    QMMediaTime fragmentEnd_;
    std::uint32_t fragmentsCompleted_ = 0;
    std::vector<std::uint64_t> fragmentHeaderOffsets_;
    std::vector<std::uint8_t> scratch_;
};

QMExpected<std::unique_ptr<QMMovieFileWriter>, QMMovieFileError>
QMMovieFileWriter::create(const std::filesystem::path& path, QMMovieFileWriterOptions options) {
    auto file = QMMovieFileHandle::createExclusive(path);
    if (!file) {
        return QMUnexpected(file.error());
    }
    return std::unique_ptr<QMMovieFileWriter>(new QMMovieFileWriter(
        std::make_unique<Implementation>(path, std::move(options), std::move(file).value())));
}

QMMovieFileWriter::QMMovieFileWriter(std::unique_ptr<Implementation> implementation)
    : implementation_(std::move(implementation)) {}
QMMovieFileWriter::~QMMovieFileWriter() = default;

QMExpected<QMMovieTrackID, QMMovieFileError> QMMovieFileWriter::addTrack(QMMovieTrackSettings settings) {
    return implementation_->addTrack(std::move(settings));
}
QMExpected<QMMovieTrackID, QMMovieFileError> QMMovieFileWriter::addChapterTrack(std::string language,
                                                                                std::string name) {
    return implementation_->addChapterTrack(std::move(language), std::move(name));
}
QMExpected<void, QMMovieFileError> QMMovieFileWriter::associate(QMMovieTrackID track, QMMovieTrackID target,
                                                                QMMovieTrackAssociation association) {
    return implementation_->associate(track, target, association);
}
QMExpected<void, QMMovieFileError> QMMovieFileWriter::start(const QMMediaTime& sessionStart) {
    return implementation_->start(sessionStart);
}
QMExpected<void, QMMovieFileError> QMMovieFileWriter::append(QMMovieTrackID track,
                                                             const QMSampleBuffer& samples) {
    return implementation_->append(track, samples);
}
QMExpected<void, QMMovieFileError> QMMovieFileWriter::addChapter(QMMovieChapter chapter) {
    return implementation_->addChapter(std::move(chapter));
}
QMExpected<void, QMMovieFileError> QMMovieFileWriter::setMetadata(std::vector<QMMovieMetadataItem> metadata) {
    return implementation_->setMetadata(std::move(metadata));
}
QMExpected<void, QMMovieFileError> QMMovieFileWriter::flushFragment() {
    return implementation_->flushFragment();
}
QMExpected<QMMovieFileSummary, QMMovieFileError> QMMovieFileWriter::finish() {
    return implementation_->finish();
}
const std::filesystem::path& QMMovieFileWriter::path() const {
    return implementation_->path();
}
std::uint32_t QMMovieFileWriter::completedFragmentCount() const {
    return implementation_->completedFragments();
}
std::optional<QMMovieFileError> QMMovieFileWriter::failure() const {
    return implementation_->failure();
}
