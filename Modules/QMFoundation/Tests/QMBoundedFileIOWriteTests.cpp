#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <signal.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qm_bounded_file_io_test;
using Error = QMBoundedFileIOError;

mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

ino_t inodeOf(const std::filesystem::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_ino;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(AtomicWrite, CreatesANewFileWithTheDefaultModeWhateverTheMask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}, mode_t{0777}}) {
        TemporaryFolder folder;
        ScopedUmask scopedMask(mask);
        auto written =
            QMBoundedFileIO::writeAtomically(std::string_view("{\"a\":1}"), folder / "store.json", 64);
        ASSERT_TRUE(written) << "mask " << mask;
        EXPECT_EQ(readFile(folder / "store.json"), "{\"a\":1}");
        EXPECT_EQ(modeOf(folder / "store.json"), 0600u) << "mask " << mask;
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"store.json"});
    }
}

TEST(AtomicWrite, GivesTheRequestedMode) {
    TemporaryFolder folder;
    ScopedUmask scopedMask(077);
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("x"), folder / "shared.txt", 8,
                                                 {.permissions = 0644, .requireExistingSingleLink = true}));
    EXPECT_EQ(modeOf(folder / "shared.txt"), 0644u);
}

TEST(AtomicWrite, EmptyDataMakesAnEmptyFileWithTheMode) {
    TemporaryFolder folder;
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::vector<std::uint8_t>{}, folder / "empty", 0,
                                                 {.permissions = 0640, .requireExistingSingleLink = true}));
    EXPECT_EQ(readFile(folder / "empty"), "");
    EXPECT_EQ(std::filesystem::file_size(folder / "empty"), 0u);
    EXPECT_EQ(modeOf(folder / "empty"), 0640u);
}

TEST(AtomicWrite, ReplacesAnExistingFileWithANewOne) {
    TemporaryFolder folder;
    const auto target = folder / "presets.json";
    writeFile(target, "old content that is longer");
    const ino_t oldInode = inodeOf(target);

    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("new"), target, 64));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_NE(inodeOf(target), oldInode);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"presets.json"});
    auto readBack = QMBoundedFileIO::readRegularFile(target, 3);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(text(*readBack), "new");
}

TEST(AtomicWrite, AcceptsARelativeTargetAndDotComponentsInTheParent) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "sub");
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("one"),
                                                 folder.path() / "sub" / ".." / "./a.json", 8));
    EXPECT_EQ(readFile(folder / "a.json"), "one");

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    auto relative = QMBoundedFileIO::writeAtomically(std::string_view("two"), "b.json", 8);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(relative);
    EXPECT_EQ(readFile(folder / "b.json"), "two");
}

// Refusals that must leave the folder exactly as it was.
struct RefusalCase {
    const char* name;
    std::function<std::filesystem::path(const TemporaryFolder&)> prepare;
    std::string data;
    std::int64_t limit;
    QMBoundedFileIOWriteOptions options;
    Error expected;
};

void PrintTo(const RefusalCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class AtomicWriteRefusals : public testing::TestWithParam<RefusalCase> {};

std::vector<std::pair<std::string, std::string>> snapshotFolder(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string content;
        if (entry.is_symlink()) {
            content = "link:" + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            content = "file:" + readFile(entry.path());
        } else {
            content = "other";
        }
        entries.emplace_back(std::filesystem::relative(entry.path(), folder).string(), content);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_P(AtomicWriteRefusals, TouchNothing) {
    const RefusalCase& testCase = GetParam();
    TemporaryFolder folder;
    writeFile(folder / "keep", "kept");
    const auto target = testCase.prepare(folder);
    const auto before = snapshotFolder(folder.path());

    auto written = QMBoundedFileIO::writeAtomically(std::string_view(testCase.data), target, testCase.limit,
                                                    testCase.options);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), testCase.expected);
    EXPECT_EQ(snapshotFolder(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteRefusals,
    testing::Values(RefusalCase{"NegativeLimit",
                                [](const TemporaryFolder& f) { return f / "t"; },
                                "x",
                                -1,
                                {},
                                Error::invalidLimit()},
                    RefusalCase{"DataOverTheLimit",
                                [](const TemporaryFolder& f) { return f / "keep"; },
                                "12345",
                                4,
                                {},
                                Error::documentTooLarge(4)},
                    RefusalCase{"LastComponentDotDot",
                                [](const TemporaryFolder& f) { return f.path() / "sub" / ".."; },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"LastComponentDot",
                                [](const TemporaryFolder& f) { return f.path() / "."; },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"TrailingSeparator",
                                [](const TemporaryFolder& f) { return f.path() / "keep" / ""; },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"ExistingSymbolicLink",
                                [](const TemporaryFolder& f) {
                                    std::filesystem::create_symlink(f / "keep", f / "link");
                                    return f / "link";
                                },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"ExistingDirectory",
                                [](const TemporaryFolder& f) {
                                    std::filesystem::create_directory(f / "dir");
                                    return f / "dir";
                                },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"ExistingFileWithTwoLinks",
                                [](const TemporaryFolder& f) {
                                    std::filesystem::create_hard_link(f / "keep", f / "second");
                                    return f / "second";
                                },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"ParentEndsInASymbolicLink",
                                [](const TemporaryFolder& f) {
                                    std::filesystem::create_directory(f / "real");
                                    std::filesystem::create_directory_symlink(f / "real", f / "alias");
                                    return f / "alias" / "t";
                                },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"ParentIsAFile",
                                [](const TemporaryFolder& f) { return f / "keep" / "t"; },
                                "x",
                                8,
                                {},
                                Error::unsafeFile()},
                    RefusalCase{"MissingParent",
                                [](const TemporaryFolder& f) { return f / "missing" / "t"; },
                                "x",
                                8,
                                {},
                                Error::system(ENOENT)}),
    [](const testing::TestParamInfo<RefusalCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(AtomicWrite, ReplacesAFileWithTwoLinksWhenOneLinkIsNotRequired) {
    TemporaryFolder folder;
    writeFile(folder / "first", "old");
    std::filesystem::create_hard_link(folder / "first", folder / "second");

    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("new"), folder / "second", 8,
                                                 {.permissions = 0600, .requireExistingSingleLink = false}));
    EXPECT_EQ(readFile(folder / "second"), "new");
    EXPECT_EQ(readFile(folder / "first"), "old");
    EXPECT_EQ(std::filesystem::hard_link_count(folder / "second"), 1u);
}

// The temporary sibling is seen through the folder's change events: created under its private
// name, then renamed to the target.
TEST(AtomicWrite, WritesThroughAFreshlyNamedTemporarySibling) {
    TemporaryFolder folder;
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, folder.path().c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);

    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("first"), folder / "a.json", 16));
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("second"), folder / "a.json", 16));

    std::vector<std::pair<std::uint32_t, std::string>> seen;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = ::read(events, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (char* cursor = buffer; cursor < buffer + length;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(cursor);
            seen.emplace_back(event->mask & (IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), event->name);
            cursor += sizeof(struct inotify_event) + event->len;
        }
    }
    ::close(events);

    ASSERT_EQ(seen.size(), 6u);
    const std::regex pattern = temporaryNamePattern("a.json");
    for (std::size_t write = 0; write < 2; ++write) {
        const auto& created = seen[write * 3];
        EXPECT_EQ(created.first, static_cast<std::uint32_t>(IN_CREATE));
        EXPECT_TRUE(std::regex_match(created.second, pattern)) << created.second;
        EXPECT_EQ(seen[write * 3 + 1],
                  std::make_pair(static_cast<std::uint32_t>(IN_MOVED_FROM), created.second));
        EXPECT_EQ(seen[write * 3 + 2],
                  std::make_pair(static_cast<std::uint32_t>(IN_MOVED_TO), std::string("a.json")));
    }
    EXPECT_NE(seen[0].second, seen[3].second);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"a.json"});
}

// A write that fails after the temporary file exists (here the file-size limit stops the data)
// removes it and leaves the target as it was.
TEST(AtomicWrite, AFailedWriteRemovesItsTemporaryFile) {
    TemporaryFolder folder;
    writeFile(folder / "store", "original");
    const int status = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small {};
        small.rlim_cur = small.rlim_max = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
            return 10;
        }
        auto written = QMBoundedFileIO::writeAtomically(std::string(100000, 'z'), folder / "store", 200000);
        if (written) {
            return 11;
        }
        return written.error() == Error::system(EFBIG) ? 0 : 12;
    });
    EXPECT_TRUE(exitedWith(status, 0)) << status;
    EXPECT_EQ(readFile(folder / "store"), "original");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"store"});
}

} // namespace
