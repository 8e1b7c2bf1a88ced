#include <QMTimecode/QMMockAssetStartTimecode.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// 'vide', a sample of another media subtype that can sit in front of the timecode samples.
constexpr std::uint32_t kVideoSubtype = 0x76696465;

// What a fake reader saw of its use, shared with the test after the reader is gone.
struct ReaderLog {
    int samplesCopied = 0;
    int cancellations = 0;
};

class FakeTrackReader final : public QMTimecodeTrackReader {
public:
    FakeTrackReader(std::vector<QMTimecodeSampleBuffer> samples, std::shared_ptr<ReaderLog> log)
        : samples_(std::move(samples)), log_(std::move(log)) {}

    std::optional<QMTimecodeSampleBuffer> copyNextSampleBuffer() override {
        if (next_ == samples_.size() || log_->cancellations > 0) {
            return std::nullopt;
        }
        ++log_->samplesCopied;
        return samples_[next_++];
    }

    void cancelReading() override { ++log_->cancellations; }

private:
    std::vector<QMTimecodeSampleBuffer> samples_;
    std::size_t next_ = 0;
    std::shared_ptr<ReaderLog> log_;
};

class FakeMovieAsset final : public QMTimecodeMovieAsset {
public:
    std::optional<std::int32_t> timecodeTrack = 2;
    std::optional<QMTimecodeTrackReaderError> readerError;
    std::vector<QMTimecodeSampleBuffer> samples;
    std::shared_ptr<ReaderLog> log = std::make_shared<ReaderLog>();
    mutable std::optional<std::int32_t> requestedTrack;

    std::optional<std::int32_t> firstTimecodeTrackID() const override { return timecodeTrack; }

    QMExpected<std::unique_ptr<QMTimecodeTrackReader>, QMTimecodeTrackReaderError>
    startReadingTrack(std::int32_t trackID) const override {
        requestedTrack = trackID;
        if (readerError) {
            return QMUnexpected(*readerError);
        }
        return std::unique_ptr<QMTimecodeTrackReader>(std::make_unique<FakeTrackReader>(samples, log));
    }
};

QMTimecodeSampleBuffer timecodeSample(std::vector<std::uint8_t> bytes, std::uint32_t frameQuanta = 30,
                                      std::uint32_t flags = 0) {
    return {std::move(bytes), QMTimecodeSampleFormat{kQMTimecodeMediaSubtype, frameQuanta, flags}};
}

TEST(QMMockAssetStartTimecode, ReadsTheFirstTimecodeSample) {
    FakeMovieAsset asset;
    asset.samples = {timecodeSample({0x00, 0x00, 0x01, 0x2C}, 25),
                     timecodeSample({0x00, 0x00, 0x02, 0x00}, 25)};
    const QMMockAssetStartTimecode start = QMProbeMockAssetStartTimecode(asset);
    EXPECT_EQ(start, (QMMockAssetStartTimecode{true, 300, 25, false}));
    EXPECT_EQ(asset.requestedTrack, 2);
    EXPECT_EQ(asset.log->samplesCopied, 1);
    EXPECT_EQ(asset.log->cancellations, 1);
}

TEST(QMMockAssetStartTimecode, FrameNumberAndFormatFields) {
    struct Case {
        const char* name;
        QMTimecodeSampleBuffer sample;
        QMMockAssetStartTimecode expected;
    };
    const Case cases[] = {
        // 10:00:00;00 at 29.97 drop-frame.
        {"drop-frame flag",
         timecodeSample({0x00, 0x10, 0x76, 0x88}, 30, kQMTimecodeFormatFlagDropFrame),
         {true, 1078920, 30, true}},
        {"other flags are not drop-frame",
         timecodeSample({0x00, 0x00, 0x00, 0x01}, 24, 0x0E),
         {true, 1, 24, false}},
        {"signed frame number", timecodeSample({0xFF, 0xFF, 0xFF, 0xFF}, 24), {true, -1, 24, false}},
        {"largest frame number", timecodeSample({0x7F, 0xFF, 0xFF, 0xFF}, 60), {true, 2147483647, 60, false}},
        {"bytes past the first four are ignored",
         timecodeSample({0x00, 0x00, 0x00, 0x05, 0xAA, 0xBB}, 25),
         {true, 5, 25, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMovieAsset asset;
        asset.samples = {c.sample};
        EXPECT_EQ(QMProbeMockAssetStartTimecode(asset), c.expected);
        EXPECT_EQ(asset.log->cancellations, 1);
    }
}

TEST(QMMockAssetStartTimecode, SkipsSamplesItCannotRead) {
    FakeMovieAsset asset;
    asset.samples = {
        QMTimecodeSampleBuffer{std::nullopt, QMTimecodeSampleFormat{kQMTimecodeMediaSubtype, 30, 0}},
        QMTimecodeSampleBuffer{std::vector<std::uint8_t>{0, 0, 0, 9},
                               QMTimecodeSampleFormat{kVideoSubtype, 0, 0}},
        QMTimecodeSampleBuffer{std::vector<std::uint8_t>{0, 0, 0, 8}, std::nullopt},
        timecodeSample({0x00, 0x00, 0x01}),
        timecodeSample({0x00, 0x00, 0x01, 0x2C}, 30, kQMTimecodeFormatFlagDropFrame),
    };
    EXPECT_EQ(QMProbeMockAssetStartTimecode(asset), (QMMockAssetStartTimecode{true, 300, 30, true}));
    EXPECT_EQ(asset.log->samplesCopied, 5);
    EXPECT_EQ(asset.log->cancellations, 1);
}

TEST(QMMockAssetStartTimecode, NotFoundWhenNoSampleQualifies) {
    FakeMovieAsset asset;
    asset.samples = {
        QMTimecodeSampleBuffer{std::nullopt, QMTimecodeSampleFormat{kQMTimecodeMediaSubtype, 30, 0}},
        timecodeSample({}),
    };
    EXPECT_EQ(QMProbeMockAssetStartTimecode(asset), QMMockAssetStartTimecode{});
    EXPECT_EQ(asset.log->samplesCopied, 2);
    EXPECT_EQ(asset.log->cancellations, 1);

    FakeMovieAsset empty;
    EXPECT_EQ(QMProbeMockAssetStartTimecode(empty), QMMockAssetStartTimecode{});
    EXPECT_EQ(empty.log->cancellations, 1);
}

TEST(QMMockAssetStartTimecode, NotFoundWithoutATimecodeTrack) {
    FakeMovieAsset asset;
    asset.timecodeTrack = std::nullopt;
    asset.samples = {timecodeSample({0x00, 0x00, 0x01, 0x2C})};
    EXPECT_EQ(QMProbeMockAssetStartTimecode(asset), QMMockAssetStartTimecode{});
    EXPECT_FALSE(asset.requestedTrack);
    EXPECT_EQ(asset.log->samplesCopied, 0);
}

TEST(QMMockAssetStartTimecode, NotFoundWhenTheTrackCannotBeRead) {
    for (const QMTimecodeTrackReaderError error :
         {QMTimecodeTrackReaderError::readerUnavailable, QMTimecodeTrackReaderError::outputNotAdded,
          QMTimecodeTrackReaderError::readingNotStarted}) {
        SCOPED_TRACE(static_cast<int>(error));
        FakeMovieAsset asset;
        asset.readerError = error;
        asset.samples = {timecodeSample({0x00, 0x00, 0x01, 0x2C})};
        EXPECT_EQ(QMProbeMockAssetStartTimecode(asset), QMMockAssetStartTimecode{});
        EXPECT_EQ(asset.requestedTrack, 2);
        EXPECT_EQ(asset.log->samplesCopied, 0);
    }
}

// An asset that hands out no reader at all is treated like one that cannot be read.
TEST(QMMockAssetStartTimecode, NullReaderIsNotFound) {
    class NullReaderAsset final : public QMTimecodeMovieAsset {
    public:
        std::optional<std::int32_t> firstTimecodeTrackID() const override { return 1; }
        QMExpected<std::unique_ptr<QMTimecodeTrackReader>, QMTimecodeTrackReaderError>
        startReadingTrack(std::int32_t) const override {
            return std::unique_ptr<QMTimecodeTrackReader>();
        }
    };
    EXPECT_EQ(QMProbeMockAssetStartTimecode(NullReaderAsset{}), QMMockAssetStartTimecode{});
}

} // namespace
