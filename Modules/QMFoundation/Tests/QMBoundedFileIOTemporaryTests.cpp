// Temporary siblings left by writers that died before their rename are cleared away by the next
// replacement in the same folder, and only those: a live writer's temporary file, and anything that
// is not a plain temporary file of ours, stay.

#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundationKit/QMUUID.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qm_bounded_file_io_test;

constexpr std::int64_t kLimit = 1 << 20;

std::string temporaryNameFor(const std::string& name) {
    return "." + name + "." + QMUUID::random().uuidString() + ".tmp";
}

std::vector<std::string> temporariesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& name : folderEntries(folder)) {
        if (name.ends_with(".tmp")) {
            names.push_back(name);
        }
    }
    return names;
}

// Stops the child inside its write: the file-size limit cuts the data short, and the signal that
// follows either ends the child there (the default action) or parks it in a handler that never
// returns, so that it stays a live writer for as long as the test wants.
void limitFileSizeTo(rlim_t bytes) {
    struct rlimit small {};
    small.rlim_cur = small.rlim_max = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
}

TEST(AtomicWriteTemporaries, LeftoversOfKilledWritersAreRemovedByTheNextWrite) {
    TemporaryFolder folder;
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("kept"), folder / "journal.json", kLimit));
    // Each writer dies in the middle of its data and leaves its temporary file; the next one, whatever
    // its target, clears away the one before.
    for (const char* name : {"journal.json", "journal.json", "other.json"}) {
        const int status = runInChild([&] {
            limitFileSizeTo(65536);
            QMBoundedFileIO::writeAtomically(std::string(200000, 'k'), folder / name, kLimit);
            return 1;
        });
        ASSERT_TRUE(killedBy(status, SIGXFSZ)) << status;
        const auto left = temporariesIn(folder.path());
        ASSERT_EQ(left.size(), 1u) << name;
        EXPECT_TRUE(std::regex_match(left.front(), temporaryNamePattern(name))) << left.front();
    }

    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("third"), folder / "third.json", kLimit));
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"journal.json", "third.json"}));
    EXPECT_EQ(readFile(folder / "journal.json"), "kept");
}

// One byte through a pipe: the child tells the parent that it is parked inside its write.
class Pipe {
public:
    Pipe() {
        if (::pipe(ends_) != 0) {
            ADD_FAILURE() << "pipe failed";
        }
    }
    ~Pipe() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int writeEnd() const { return ends_[1]; }
    char wait() const {
        char value = 0;
        return ::read(ends_[0], &value, 1) == 1 ? value : '\0';
    }

private:
    int ends_[2] = {-1, -1};
};

int qmParkedNotice = -1;

void parkForever(int) {
    const char parked = 'p';
    [[maybe_unused]] const auto written = ::write(qmParkedNotice, &parked, 1);
    for (;;) {
        ::pause();
    }
}

TEST(AtomicWriteTemporaries, ALiveWritersTemporaryIsKeptUntilItsWriterIsGone) {
    TemporaryFolder folder;
    Pipe parked;
    const pid_t writer = startChild([&] {
        qmParkedNotice = parked.writeEnd();
        ::signal(SIGXFSZ, parkForever);
        limitFileSizeTo(65536);
        QMBoundedFileIO::writeAtomically(std::string(200000, 'w'), folder / "journal.json", kLimit);
        return 1;
    });
    ASSERT_EQ(parked.wait(), 'p');
    const auto live = temporariesIn(folder.path());
    ASSERT_EQ(live.size(), 1u);

    // Writes next to the live writer, to other targets and to its own, leave its file alone.
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("a"), folder / "other.json", kLimit));
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("b"), folder / "journal.json", kLimit));
    EXPECT_EQ(temporariesIn(folder.path()), live);

    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    ASSERT_TRUE(killedBy(waitForChild(writer), SIGKILL));
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("c"), folder / "other.json", kLimit));
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"journal.json", "other.json"}));
    EXPECT_EQ(readFile(folder / "journal.json"), "b");
}

// Whatever is not a plain, private temporary file of this writer's naming stays where it is.
struct KeptCase {
    const char* name;
    std::function<void(const TemporaryFolder&)> make;
};

void PrintTo(const KeptCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class AtomicWriteTemporariesKept : public testing::TestWithParam<KeptCase> {};

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST_P(AtomicWriteTemporariesKept, AreLeftAlone) {
    const KeptCase& testCase = GetParam();
    TemporaryFolder folder;
    testCase.make(folder);
    const auto before = folderEntries(folder.path());
    ASSERT_FALSE(before.empty());
    // A stale temporary of ours beside them is removed by the same write.
    writeFile(folder / temporaryNameFor("store.json"), "stale");

    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("new"), folder / "store.json", kLimit));
    auto expected = before;
    expected.push_back("store.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteTemporariesKept,
    testing::Values(
        KeptCase{"NoIdentifier", [](const auto& f) { writeFile(f / ".store.json.tmp", "x"); }},
        KeptCase{"LowerCaseIdentifier",
                 [](const auto& f) { writeFile(f / lowerCased(temporaryNameFor("store.json")), "x"); }},
        KeptCase{"NoLeadingDot",
                 [](const auto& f) { writeFile(f / temporaryNameFor("store.json").substr(1), "x"); }},
        KeptCase{"IdentifierWithoutAName",
                 [](const auto& f) { writeFile(f / ("." + QMUUID::random().uuidString() + ".tmp"), "x"); }},
        KeptCase{"SomethingAfterTheSuffix",
                 [](const auto& f) { writeFile(f / (temporaryNameFor("store.json") + ".keep"), "x"); }},
        KeptCase{"SymbolicLink",
                 [](const auto& f) {
                     writeFile(f / "target", "x");
                     std::filesystem::create_symlink(f / "target", f / temporaryNameFor("store.json"));
                 }},
        KeptCase{
            "Directory",
            [](const auto& f) { std::filesystem::create_directory(f / temporaryNameFor("store.json")); }},
        KeptCase{"NamedPipe",
                 [](const auto& f) { ::mkfifo((f / temporaryNameFor("store.json")).c_str(), 0600); }},
        KeptCase{"SecondHardLink",
                 [](const auto& f) {
                     writeFile(f / "original", "x");
                     std::filesystem::create_hard_link(f / "original", f / temporaryNameFor("store.json"));
                 }}),
    [](const testing::TestParamInfo<KeptCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(AtomicWriteTemporaries, AnotherUsersFileIsLeftAlone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to give a file to another user";
    }
    TemporaryFolder folder;
    const auto foreign = folder / temporaryNameFor("store.json");
    writeFile(foreign, "theirs");
    ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);

    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(std::string_view("new"), folder / "store.json", kLimit));
    EXPECT_EQ(readFile(foreign), "theirs");
}

} // namespace
