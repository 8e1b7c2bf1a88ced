// A movie whose writing process is killed keeps every fragment completed before the kill, and a
// volume that fills up stops the writer with a disk-full error while what was written stays
// readable; a finish that does not fit leaves the recording as it was and can be retried.

#include "QMMovieReadBack.h"
#include "QMMovieTestTakes.h"

#include <QMCodec/QuickTime/QMMovieFileWriter.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace qm_movie_test;
using Kind = QMMovieFileError::Kind;

constexpr int kSkipExit = 77;

pid_t startChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit noCore {};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::_exit(body());
    }
    return child;
}

int waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string readAll(int descriptor) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        text.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    return text;
}

// A take of synthetic ProRes frames with one PCM buffer per frame.
struct Take {
    std::unique_ptr<QMMovieFileWriter> writer;
    QMFormatDescriptionRef frames = syntheticProResFormat();
    QMFormatDescriptionRef audio = pcmFormat(2, {QMAudioChannelLayout::stereo, {}});
    QMMovieTrackID videoTrack = 0;
    QMMovieTrackID audioTrack = 0;

    static std::optional<Take> open(const std::filesystem::path& path, QMMovieFileWriterOptions options) {
        Take take;
        auto writer = QMMovieFileWriter::create(path, std::move(options));
        if (!writer) {
            return std::nullopt;
        }
        take.writer = std::move(writer).value();
        QMMovieTrackSettings video;
        video.format = take.frames;
        video.frameDuration = kFrameDuration;
        QMMovieTrackSettings sound;
        sound.format = take.audio;
        auto videoTrack = take.writer->addTrack(video);
        auto audioTrack = take.writer->addTrack(sound);
        if (!videoTrack || !audioTrack || !take.writer->start(QMMediaTime::zero())) {
            return std::nullopt;
        }
        take.videoTrack = *videoTrack;
        take.audioTrack = *audioTrack;
        return take;
    }

    // Frame `index` and its 1601 or 1602 audio frames (48 kHz at 30000/1001 frames a second).
    QMExpected<void, QMMovieFileError> append(int index) {
        if (auto appended = writer->append(videoTrack, syntheticFrame(frames, index)); !appended) {
            return appended;
        }
        const std::int64_t first = static_cast<std::int64_t>(index) * 48048 / 30;
        const std::int64_t next = static_cast<std::int64_t>(index + 1) * 48048 / 30;
        return writer->append(audioTrack, pcmBuffer(audio, first, static_cast<std::size_t>(next - first)));
    }
};

// Every video packet is the synthetic frame of its index, and there are at least `frames`.
::testing::AssertionResult holdsFrames(const std::filesystem::path& path, std::uint64_t frames,
                                       std::uint64_t audioFrames) {
    const auto movie = readMovie(path, false);
    if (!movie) {
        return ::testing::AssertionFailure() << "the demuxer cannot open " << path;
    }
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    const Stream* sound = movie->firstOf(AVMEDIA_TYPE_AUDIO);
    if (picture == nullptr || sound == nullptr) {
        return ::testing::AssertionFailure() << "tracks missing";
    }
    if (picture->packets.size() < frames) {
        return ::testing::AssertionFailure()
               << picture->packets.size() << " frames, " << frames << " reported";
    }
    for (std::size_t index = 0; index < picture->packets.size(); ++index) {
        if (!isSyntheticFrame(picture->packets[index].data, static_cast<int>(index))) {
            return ::testing::AssertionFailure() << "frame " << index << " differs";
        }
    }
    std::uint64_t audioBytes = 0;
    for (const auto& packet : sound->packets) {
        audioBytes += packet.data.size();
    }
    if (audioBytes / 6 < audioFrames) {
        return ::testing::AssertionFailure()
               << audioBytes / 6 << " audio frames, " << audioFrames << " reported";
    }
    return ::testing::AssertionSuccess();
}

// Long enough that most kills land while recording, some during the finish.
constexpr int kKillTakeFrames = 300;

TEST(QMMovieFileKillTests, EveryFragmentCompletedBeforeTheKillReads) {
    qm_test::TemporaryFolder folder("qm-movie-kill");
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    int roundsKilledWhileRecording = 0;

    for (int round = 1; round <= 36; ++round) {
        const auto path = folder / ("take-" + std::to_string(round) + ".mov");
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t writer = startChild([&] {
            ::close(channel[0]);
            // The child says what each completed fragment holds: "<video> <audio>".
            QMMovieFileWriterOptions options;
            options.fragmentInterval = QMMediaTimeMultiplyByRatio(kFrameDuration, 6, 1);
            options.fragmentWritten = [&](const QMMovieFragmentReport& report) {
                const std::string line = std::to_string(report.samplesPerTrack[0]) + " " +
                                         std::to_string(report.samplesPerTrack[1]) + "\n";
                (void)!::write(channel[1], line.data(), line.size());
            };
            auto take = Take::open(path, options);
            if (!take) {
                return 1;
            }
            (void)!::write(channel[1], "open\n", 5);
            for (int index = 0; index < kKillTakeFrames; ++index) {
                if (!take->append(index)) {
                    return 2;
                }
            }
            if (!take->writer->finish()) {
                return 3;
            }
            (void)!::write(channel[1], "finished\n", 9);
            return 0;
        });
        ASSERT_GT(writer, 0);
        ::close(channel[1]);
        // The kill lands at a random point after the take is open.
        char opened[5] = {};
        const bool wasOpened = ::read(channel[0], opened, sizeof opened) == 5;
        ASSERT_TRUE(wasOpened) << "round " << round << ": the take did not open";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(writer, SIGKILL);
        const int status = waitForChild(writer);
        const std::string reports = readAll(channel[0]);
        ::close(channel[0]);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "round " << round << ": the writer failed on its own: " << status;

        std::uint64_t video = 0;
        std::uint64_t audio = 0;
        const bool finished = reports.find("finished") != std::string::npos;
        for (std::size_t start = 0; start < reports.size();) {
            const std::size_t end = reports.find('\n', start);
            unsigned long long reportedVideo = 0;
            unsigned long long reportedAudio = 0;
            if (std::sscanf(reports.c_str() + start, "%llu %llu", &reportedVideo, &reportedAudio) == 2) {
                video = reportedVideo;
                audio = reportedAudio;
            }
            start = end == std::string::npos ? reports.size() : end + 1;
        }
        roundsKilledWhileRecording += finished ? 0 : 1;
        // The file parses to its end, whatever the moment of the kill.
        const auto file = readFile(path);
        const auto boxes = topLevelBoxes(file);
        ASSERT_FALSE(boxes.empty()) << "round " << round;
        EXPECT_EQ(boxes.back().end, file.size()) << "round " << round;
        EXPECT_TRUE(holdsFrames(path, finished ? kKillTakeFrames : video,
                                finished ? kKillTakeFrames * 48048 / 30 : audio))
            << "round " << round << (finished ? " (finished)" : " (killed)");
    }
    EXPECT_GT(roundsKilledWhileRecording, 0);
}

// Runs `body` in a child with a private tmpfs of `kilobytes` mounted on `folder`; the child's
// exit status is the result (kSkipExit when no mount namespace can be made here).
int runOnTinyVolume(const std::filesystem::path& folder, int kilobytes, const std::function<int()>& body) {
    const pid_t child = startChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return kSkipExit;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return kSkipExit;
        }
        return body();
    });
    const int status = waitForChild(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

#define QM_CHILD_CHECK(condition, code)                                                                      \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "child check failed: %s\n", #condition);                                    \
            return code;                                                                                     \
        }                                                                                                    \
    } while (false)

TEST(QMMovieFileFullDiskTests, AFullVolumeStopsTheWriterAndKeepsTheCompletedFragments) {
    qm_test::TemporaryFolder folder("qm-movie-full");
    const int result = runOnTinyVolume(folder.path(), 256, [&] {
        std::uint64_t video = 0;
        std::uint64_t audio = 0;
        QMMovieFileWriterOptions options;
        options.fragmentInterval = QMMediaTimeMultiplyByRatio(kFrameDuration, 2, 1);
        options.fragmentWritten = [&](const QMMovieFragmentReport& report) {
            video = report.samplesPerTrack[0];
            audio = report.samplesPerTrack[1];
        };
        const auto path = folder / "take.mov";
        auto take = Take::open(path, options);
        QM_CHILD_CHECK(take, 1);
        QMExpected<void, QMMovieFileError> appended;
        int index = 0;
        for (; index < 10000 && appended; ++index) {
            appended = take->append(index);
        }
        QM_CHILD_CHECK(!appended, 2);
        std::fprintf(stderr, "stopped after %d frames: %s\n", index, appended.error().message.c_str());
        QM_CHILD_CHECK(appended.error().kind == Kind::diskFull, 3);
        QM_CHILD_CHECK(appended.error().systemError == ENOSPC, 4);
        QM_CHILD_CHECK(take->writer->failure().has_value(), 5);
        QM_CHILD_CHECK(!take->append(index), 6);
        QM_CHILD_CHECK(video > 0, 7);
        QM_CHILD_CHECK(holdsFrames(path, video, audio), 8);
        const auto finished = take->writer->finish();
        QM_CHILD_CHECK(!finished && finished.error().kind == Kind::notWriting, 9);
        QM_CHILD_CHECK(holdsFrames(path, video, audio), 10);
        return 0;
    });
    if (result == kSkipExit) {
        GTEST_SKIP() << "no private mount namespace for a tmpfs here";
    }
    EXPECT_EQ(result, 0);
}

TEST(QMMovieFileFullDiskTests, AFinishThatDoesNotFitLeavesTheRecordingAndCanBeRetried) {
    qm_test::TemporaryFolder folder("qm-movie-full");
    const int result = runOnTinyVolume(folder.path(), 1024, [&] {
        const auto path = folder / "take.mov";
        const auto filler = folder / "filler";
        QMMovieFileWriterOptions options;
        options.fragmentInterval = QMMediaTimeMultiplyByRatio(kFrameDuration, 4, 1);
        auto take = Take::open(path, options);
        QM_CHILD_CHECK(take, 1);
        constexpr int kFrames = 30;
        for (int index = 0; index < kFrames; ++index) {
            QM_CHILD_CHECK(take->append(index), 2);
        }
        QM_CHILD_CHECK(take->writer->flushFragment(), 3);
        // Fill the volume so that the copy of the recording does not fit.
        {
            const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QM_CHILD_CHECK(descriptor >= 0, 4);
            std::vector<char> block(4096, 'x');
            while (::write(descriptor, block.data(), block.size()) > 0) {
            }
            ::close(descriptor);
        }
        const auto refused = take->writer->finish();
        QM_CHILD_CHECK(!refused, 5);
        std::fprintf(stderr, "finish refused: %s\n", refused.error().message.c_str());
        QM_CHILD_CHECK(refused.error().kind == Kind::diskFull, 6);
        QM_CHILD_CHECK(holdsFrames(path, kFrames, kFrames * 48048 / 30), 7);
        // Nothing but the recording and the filler is left in the folder.
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            ++entries;
        }
        QM_CHILD_CHECK(entries == 2, 8);

        std::filesystem::remove(filler);
        const auto finished = take->writer->finish();
        if (!finished) {
            std::fprintf(stderr, "retried finish: %s\n", finished.error().message.c_str());
        }
        QM_CHILD_CHECK(finished, 9);
        QM_CHILD_CHECK(holdsFrames(path, kFrames, kFrames * 48048 / 30), 10);
        expectCompleteMovieLayout(readFile(path), kFrames);
        QM_CHILD_CHECK(!::testing::Test::HasFailure(), 11);
        return 0;
    });
    if (result == kSkipExit) {
        GTEST_SKIP() << "no private mount namespace for a tmpfs here";
    }
    EXPECT_EQ(result, 0);
}

TEST(QMMovieFileFullDiskTests, AnInPlaceFinishThatDoesNotFitCutsItsPartOffAndCanBeRetried) {
    qm_test::TemporaryFolder folder("qm-movie-full");
    const int result = runOnTinyVolume(folder.path(), 512, [&] {
        const auto path = folder / "take.mov";
        const auto filler = folder / "filler";
        QMMovieFileWriterOptions options;
        options.fragmentInterval = QMMediaTimeMultiplyByRatio(kFrameDuration, 4, 1);
        options.finishInPlace = true;
        auto take = Take::open(path, options);
        QM_CHILD_CHECK(take, 1);
        constexpr int kFrames = 30;
        for (int index = 0; index < kFrames; ++index) {
            QM_CHILD_CHECK(take->append(index), 2);
        }
        QM_CHILD_CHECK(take->writer->flushFragment(), 3);
        const auto recordingSize = std::filesystem::file_size(path);
        {
            const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QM_CHILD_CHECK(descriptor >= 0, 4);
            std::vector<char> block(512, 'x');
            while (::write(descriptor, block.data(), block.size()) > 0) {
            }
            ::close(descriptor);
        }
        const auto refused = take->writer->finish();
        QM_CHILD_CHECK(!refused, 5);
        std::fprintf(stderr, "finish refused: %s\n", refused.error().message.c_str());
        QM_CHILD_CHECK(refused.error().kind == Kind::diskFull, 6);
        QM_CHILD_CHECK(std::filesystem::file_size(path) == recordingSize, 7);
        QM_CHILD_CHECK(holdsFrames(path, kFrames, kFrames * 48048 / 30), 8);

        std::filesystem::remove(filler);
        const auto finished = take->writer->finish();
        QM_CHILD_CHECK(finished, 9);
        QM_CHILD_CHECK(holdsFrames(path, kFrames, kFrames * 48048 / 30), 10);
        expectCompleteMovieLayout(readFile(path), kFrames);
        QM_CHILD_CHECK(!::testing::Test::HasFailure(), 11);
        return 0;
    });
    if (result == kSkipExit) {
        GTEST_SKIP() << "no private mount namespace for a tmpfs here";
    }
    EXPECT_EQ(result, 0);
}

} // namespace

namespace {

struct SystemErrorCase {
    int systemError;
    QMMovieFileError::Kind kind;
};

TEST(QMMovieFileErrorTests, SystemErrorsSortIntoTheKindsTheAssetWriterTellsApart) {
    const SystemErrorCase cases[] = {
        {ENOSPC, Kind::diskFull},         {EDQUOT, Kind::diskFull},     {ENOENT, Kind::locationMissing},
        {ENOTDIR, Kind::locationMissing}, {EACCES, Kind::noPermission}, {EROFS, Kind::noPermission},
        {EEXIST, Kind::fileExists},       {EFBIG, Kind::fileTooLarge},  {EIO, Kind::ioFailure},
    };
    for (const auto& tested : cases) {
        const QMMovieFileError error =
            QMMovieFileError::fromSystemError(tested.systemError, "write media data");
        EXPECT_EQ(error.kind, tested.kind) << tested.systemError;
        EXPECT_EQ(error.systemError, tested.systemError);
        EXPECT_EQ(error.message, std::string("write media data: ") + std::strerror(tested.systemError));
    }
}

} // namespace
