#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace qm_bounded_file_io_test;
using Error = QMBoundedFileIOError;

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

struct LimitCase {
    const char* name;
    std::string content;
    std::int64_t limit;
    std::optional<Error> expectedError;
};

void PrintTo(const LimitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class BoundedReadLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(BoundedReadLimits, AcceptsUpToTheLimitAndRefusesBeyondIt) {
    const LimitCase& testCase = GetParam();
    TemporaryFolder folder;
    const auto path = folder / "document.json";
    writeFile(path, testCase.content);

    auto snapshot = QMBoundedFileIO::readRegularFileSnapshot(path, testCase.limit);
    auto bytes = QMBoundedFileIO::readRegularFile(path, testCase.limit);
    auto identity = QMBoundedFileIO::identityNoFollow(path, testCase.limit);
    if (testCase.expectedError) {
        ASSERT_FALSE(snapshot);
        EXPECT_EQ(snapshot.error(), *testCase.expectedError);
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error(), *testCase.expectedError);
        ASSERT_FALSE(identity);
        EXPECT_EQ(identity.error(), *testCase.expectedError);
        return;
    }
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(text(snapshot->data), testCase.content);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text(*bytes), testCase.content);
    ASSERT_TRUE(identity);
    EXPECT_EQ(*identity, snapshot->identity);
    EXPECT_EQ(snapshot->identity.byteCount, static_cast<std::int64_t>(testCase.content.size()));
    EXPECT_EQ(snapshot->identity.linkCount, 1u);
    EXPECT_EQ(snapshot->identity.ownerUID, ::getuid());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedReadLimits,
    testing::Values(LimitCase{"EmptyFileWithLimitZero", "", 0, std::nullopt},
                    LimitCase{"LimitEqualToSize", "hello", 5, std::nullopt},
                    LimitCase{"OneByteUnderTheSize", "hello", 4, Error::documentTooLarge(4)},
                    LimitCase{"NegativeLimit", "hello", -1, Error::invalidLimit()},
                    LimitCase{"SeveralChunks", std::string(200000, 'x') + "end", 200003, std::nullopt},
                    LimitCase{"SeveralChunksOneOver", std::string(200000, 'x') + "end", 200002,
                              Error::documentTooLarge(200002)}),
    [](const testing::TestParamInfo<LimitCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Everything that is not a plain regular file reached directly is refused, each with its own error.
struct UnsafePathCase {
    const char* name;
    std::function<std::filesystem::path(const TemporaryFolder&)> make;
    QMBoundedFileIOReadOptions options;
    Error readError;
    Error identityError;
};

void PrintTo(const UnsafePathCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class BoundedReadUnsafePaths : public testing::TestWithParam<UnsafePathCase> {};

TEST_P(BoundedReadUnsafePaths, AreRefusedWithoutLeavingADescriptorOpen) {
    const UnsafePathCase& testCase = GetParam();
    TemporaryFolder folder;
    const auto path = testCase.make(folder);
    const std::size_t descriptorsBefore = openDescriptorCount();

    auto bytes = QMBoundedFileIO::readRegularFile(path, 1024, testCase.options);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error(), testCase.readError);
    auto identity = QMBoundedFileIO::identityNoFollow(path, 1024, testCase.options);
    ASSERT_FALSE(identity);
    EXPECT_EQ(identity.error(), testCase.identityError);
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

std::filesystem::path makeRegular(const TemporaryFolder& folder) {
    writeFile(folder / "plain", "plain text");
    return folder / "plain";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedReadUnsafePaths,
    testing::Values(UnsafePathCase{"SymbolicLink",
                                   [](const TemporaryFolder& folder) {
                                       std::filesystem::create_symlink(makeRegular(folder), folder / "link");
                                       return folder / "link";
                                   },
                                   {},
                                   Error::system(ELOOP),
                                   Error::unsafeFile()},
                    UnsafePathCase{"NamedPipe",
                                   [](const TemporaryFolder& folder) {
                                       ::mkfifo((folder / "pipe").c_str(), 0600);
                                       return folder / "pipe";
                                   },
                                   {},
                                   Error::unsafeFile(),
                                   Error::unsafeFile()},
                    UnsafePathCase{"Directory",
                                   [](const TemporaryFolder& folder) {
                                       std::filesystem::create_directory(folder / "sub");
                                       return folder / "sub";
                                   },
                                   {},
                                   Error::unsafeFile(),
                                   Error::unsafeFile()},
                    UnsafePathCase{"SecondHardLink",
                                   [](const TemporaryFolder& folder) {
                                       std::filesystem::create_hard_link(makeRegular(folder),
                                                                         folder / "second");
                                       return folder / "second";
                                   },
                                   {},
                                   Error::unsafeFile(),
                                   Error::unsafeFile()},
                    UnsafePathCase{"OtherOwner",
                                   makeRegular,
                                   {.requireSingleLink = true, .requiredOwnerUID = ::getuid() + 1},
                                   Error::unsafeFile(),
                                   Error::unsafeFile()},
                    UnsafePathCase{"Missing",
                                   [](const TemporaryFolder& folder) { return folder / "missing"; },
                                   {},
                                   Error::system(ENOENT),
                                   Error::system(ENOENT)}),
    [](const testing::TestParamInfo<UnsafePathCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(BoundedRead, ReadsAFileWithTwoLinksWhenOneLinkIsNotRequired) {
    TemporaryFolder folder;
    writeFile(folder / "first", "shared");
    std::filesystem::create_hard_link(folder / "first", folder / "second");

    auto snapshot = QMBoundedFileIO::readRegularFileSnapshot(
        folder / "second", 64, {.requireSingleLink = false, .requiredOwnerUID = std::nullopt});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(text(snapshot->data), "shared");
    EXPECT_EQ(snapshot->identity.linkCount, 2u);
    auto identity = QMBoundedFileIO::identityNoFollow(
        folder / "second", 64, {.requireSingleLink = false, .requiredOwnerUID = std::nullopt});
    ASSERT_TRUE(identity);
    EXPECT_EQ(*identity, snapshot->identity);
}

TEST(BoundedRead, AcceptsTheRequiredOwner) {
    TemporaryFolder folder;
    writeFile(folder / "mine", "owned");
    auto bytes = QMBoundedFileIO::readRegularFile(
        folder / "mine", 64, {.requireSingleLink = true, .requiredOwnerUID = ::getuid()});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text(*bytes), "owned");
}

TEST(BoundedRead, StatusNoFollowDescribesTheLinkItself) {
    TemporaryFolder folder;
    std::filesystem::create_symlink(makeRegular(folder), folder / "link");
    auto status = QMBoundedFileIO::statusNoFollow(folder / "link");
    ASSERT_TRUE(status);
    EXPECT_TRUE(S_ISLNK(status->st_mode));
    EXPECT_FALSE(QMBoundedFileIO::isRegularFile(*status, false));
    EXPECT_FALSE(QMBoundedFileIO::isDirectory(*status));

    auto directory = QMBoundedFileIO::statusNoFollow(folder.path());
    ASSERT_TRUE(directory);
    EXPECT_TRUE(QMBoundedFileIO::isDirectory(*directory));
}

// Changes made by another writer while the read is under way, injected from the cancellation check:
// its second call comes after the open and the first status, its last call after the last chunk.
struct ReadStopped {
    int call = 0;
    friend bool operator==(const ReadStopped&, const ReadStopped&) = default;
};

struct ChangeCase {
    const char* name;
    int atCall;
    std::function<void(const std::filesystem::path&)> change;
    QMBoundedFileIOReadOptions options;
    Error expected;
};

void PrintTo(const ChangeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class BoundedReadChanges : public testing::TestWithParam<ChangeCase> {};

void appendTo(const std::filesystem::path& path, const std::string& more) {
    std::ofstream stream(path, std::ios::binary | std::ios::app);
    stream << more;
}

TEST_P(BoundedReadChanges, AreRefused) {
    const ChangeCase& testCase = GetParam();
    TemporaryFolder folder;
    const auto path = folder / "journal";
    writeFile(path, std::string(1000, 'j'));
    const std::size_t descriptorsBefore = openDescriptorCount();

    int calls = 0;
    QMBoundedFileIO::CancellationCheck<ReadStopped> check = [&]() -> QMExpected<void, ReadStopped> {
        if (++calls == testCase.atCall) {
            testCase.change(path);
        }
        return {};
    };
    auto snapshot = QMBoundedFileIO::readRegularFileSnapshot(path, 10000, testCase.options, check);
    ASSERT_FALSE(snapshot);
    ASSERT_EQ(snapshot.error().index(), 0u);
    EXPECT_EQ(std::get<0>(snapshot.error()), testCase.expected);
    EXPECT_GE(calls, testCase.atCall);
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

// For a file of one chunk the check runs before the open, before the chunk, before the end-of-file
// read and after it.
constexpr int kBeforeFirstChunk = 2;
constexpr int kAfterLastChunk = 4;

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedReadChanges,
    testing::Values(
        ChangeCase{"AppendedBeforeTheFirstChunk",
                   kBeforeFirstChunk,
                   [](const std::filesystem::path& path) { appendTo(path, "more"); },
                   {},
                   Error::changedDuringRead()},
        ChangeCase{"AppendedAfterTheLastChunk",
                   kAfterLastChunk,
                   [](const std::filesystem::path& path) { appendTo(path, "more"); },
                   {},
                   Error::changedDuringRead()},
        ChangeCase{"Truncated",
                   kBeforeFirstChunk,
                   [](const std::filesystem::path& path) { std::filesystem::resize_file(path, 10); },
                   {},
                   Error::changedDuringRead()},
        ChangeCase{"ReplacedByARename",
                   kBeforeFirstChunk,
                   [](const std::filesystem::path& path) {
                       writeFile(path.string() + ".new", std::string(1000, 'n'));
                       std::filesystem::rename(path.string() + ".new", path);
                   },
                   {},
                   Error::changedDuringRead()},
        ChangeCase{"Deleted",
                   kBeforeFirstChunk,
                   [](const std::filesystem::path& path) { std::filesystem::remove(path); },
                   {},
                   Error::changedDuringRead()},
        ChangeCase{"DeletedWithoutTheOneLinkRule",
                   kAfterLastChunk,
                   [](const std::filesystem::path& path) { std::filesystem::remove(path); },
                   {.requireSingleLink = false, .requiredOwnerUID = std::nullopt},
                   Error::changedDuringRead()},
        ChangeCase{"ModificationTimeChangedWithTheSameSize",
                   kAfterLastChunk,
                   [](const std::filesystem::path& path) {
                       const int descriptor = ::open(path.c_str(), O_WRONLY);
                       const struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
                       ::futimens(descriptor, later);
                       ::close(descriptor);
                   },
                   {},
                   Error::changedDuringRead()},
        ChangeCase{"GrowingPastTheLimitIsTooLargeFirst",
                   kBeforeFirstChunk,
                   [](const std::filesystem::path& path) { appendTo(path, std::string(20000, 'g')); },
                   {},
                   Error::documentTooLarge(10000)}),
    [](const testing::TestParamInfo<ChangeCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Whether the thread is asleep in the kernel, as its current system call shows.
// A same-size rewrite in place has written its first half when the read begins, and writes its
// second half a moment later. The status before and after a quick read are equal, as no write lands
// between them, yet such a read would hold half new and half old bytes. The second half is written
// from inside the read, at each of the points where the read calls the caller's check in turn (before
// the open, while it waits for the file to settle, before and after its chunks), so it always lands
// while the read is under way, however the threads are scheduled: the read must give the one whole
// new version or refuse, never the mix.
TEST(BoundedRead, AnInPlaceRewriteUnderWayIsNeverReadHalfDone) {
    TemporaryFolder folder;
    const auto path = folder / "document.json";
    constexpr std::size_t kHalf = 4096;
    const std::string oldText(2 * kHalf, 'o');
    const std::string newText(2 * kHalf, 'n');
    for (int writeAtCall = 1;; ++writeAtCall) {
        writeFile(path, oldText);
        const int rewriter = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(rewriter, 0);
        ASSERT_EQ(::pwrite(rewriter, newText.data(), kHalf, 0), static_cast<ssize_t>(kHalf));

        int calls = 0;
        const QMBoundedFileIO::CancellationCheck<ReadStopped> secondHalf =
            [&]() -> QMExpected<void, ReadStopped> {
            if (++calls == writeAtCall) {
                EXPECT_EQ(::pwrite(rewriter, newText.data() + kHalf, kHalf, kHalf),
                          static_cast<ssize_t>(kHalf));
            }
            return {};
        };
        auto bytes = QMBoundedFileIO::readRegularFile(path, 1 << 20, {}, secondHalf);
        ::close(rewriter);
        if (calls < writeAtCall) {
            break; // Every point of the read has been tried.
        }
        if (bytes) {
            EXPECT_EQ(text(*bytes), newText) << "second half written at check " << writeAtCall;
        } else {
            EXPECT_EQ(std::get<QMBoundedFileIOError>(bytes.error()), Error::changedDuringRead())
                << "second half written at check " << writeAtCall;
        }
    }
}

TEST(BoundedRead, ACancellationCheckRefusalPassesThroughUnchanged) {
    TemporaryFolder folder;
    writeFile(folder / "long", std::string(300000, 'l'));
    const std::size_t descriptorsBefore = openDescriptorCount();

    for (int stopAt = 1; stopAt <= 6; ++stopAt) {
        int calls = 0;
        QMBoundedFileIO::CancellationCheck<ReadStopped> check = [&]() -> QMExpected<void, ReadStopped> {
            if (++calls == stopAt) {
                return QMUnexpected(ReadStopped{calls});
            }
            return {};
        };
        auto bytes = QMBoundedFileIO::readRegularFile(folder / "long", 300000, {}, check);
        ASSERT_FALSE(bytes) << stopAt;
        ASSERT_EQ(bytes.error().index(), 1u) << stopAt;
        EXPECT_EQ(std::get<1>(bytes.error()), ReadStopped{stopAt});
        EXPECT_EQ(calls, stopAt);
    }
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

TEST(BoundedRead, ACheckThatNeverRefusesRunsBeforeTheOpenEachChunkAndAfterTheLast) {
    TemporaryFolder folder;
    writeFile(folder / "long", std::string(65536 * 2 + 1, 'l'));
    int calls = 0;
    QMBoundedFileIO::CancellationCheck<ReadStopped> check = [&]() -> QMExpected<void, ReadStopped> {
        ++calls;
        return {};
    };
    auto snapshot = QMBoundedFileIO::readRegularFileSnapshot(folder / "long", 1 << 20, {}, check);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->data.size(), 65536u * 2 + 1);
    // Before the open, before three chunks and the end-of-file read, after the last.
    EXPECT_EQ(calls, 1 + 4 + 1);
}

// A large file written a moment ago makes the read wait for it to settle, for longer than one
// check interval; the caller can stop the read during that wait.
TEST(BoundedRead, TheWaitForAChangedFileToSettleCanBeCancelled) {
    TemporaryFolder folder;
    writeFile(folder / "large", std::string(16 << 20, 'l'));
    int calls = 0;
    QMBoundedFileIO::CancellationCheck<ReadStopped> check = [&]() -> QMExpected<void, ReadStopped> {
        if (++calls == 2) {
            return QMUnexpected(ReadStopped{calls});
        }
        return {};
    };
    auto bytes = QMBoundedFileIO::readRegularFile(folder / "large", 32 << 20, {}, check);
    ASSERT_FALSE(bytes);
    ASSERT_EQ(bytes.error().index(), 1u);
    EXPECT_EQ(std::get<1>(bytes.error()), ReadStopped{2});
}

TEST(BoundedRead, ACheckIsNotCalledForANegativeLimit) {
    int calls = 0;
    QMBoundedFileIO::CancellationCheck<ReadStopped> check = [&]() -> QMExpected<void, ReadStopped> {
        ++calls;
        return {};
    };
    auto bytes = QMBoundedFileIO::readRegularFile("/nonexistent", -5, {}, check);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(std::get<0>(bytes.error()), Error::invalidLimit());
    EXPECT_EQ(calls, 0);
}

} // namespace
