// A writer killed at arbitrary points of repeated replacements never leaves a torn target: the
// reader finds one complete version, and leftover temporary siblings are never the target.

#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace qm_bounded_file_io_test;

constexpr std::int64_t kLimit = 1 << 20;

// A version's document: its header names the version and the full length, the rest is one letter
// that depends on the version, so any mix of two versions or a cut-off document is recognised.
std::string documentOfVersion(std::uint64_t version) {
    const std::size_t length = 20000 + static_cast<std::size_t>((version * 7919) % 400000);
    std::string document = "version=" + std::to_string(version) + ";length=" + std::to_string(length) + ";";
    document.append(length - document.size(), static_cast<char>('a' + version % 26));
    return document;
}

// The version a document holds when it is complete and consistent.
std::optional<std::uint64_t> versionOfDocument(const std::string& document) {
    std::uint64_t version = 0;
    std::size_t length = 0;
    if (std::sscanf(document.c_str(), "version=%lu;length=%zu;", &version, &length) != 2) {
        return std::nullopt;
    }
    if (document != documentOfVersion(version) || document.size() != length) {
        return std::nullopt;
    }
    return version;
}

TEST(AtomicWriteKilled, TheTargetIsAlwaysOneWholeVersion) {
    TemporaryFolder folder;
    const auto target = folder / "journal.json";
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(documentOfVersion(0), target, kLimit));

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    const std::regex leftoverPattern = temporaryNamePattern("journal.json");
    std::uint64_t lastSeen = 0;
    int roundsWithLeftovers = 0;

    for (int round = 1; round <= 40; ++round) {
        const std::uint64_t firstVersion = static_cast<std::uint64_t>(round) * 1000000;
        const pid_t writer = startChild([&] {
            for (std::uint64_t version = firstVersion;; ++version) {
                if (!QMBoundedFileIO::writeAtomically(documentOfVersion(version), target, kLimit)) {
                    return 1;
                }
            }
        });
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        const int status = waitForChild(writer);
        ASSERT_TRUE(killedBy(status, SIGKILL)) << "the writer stopped on its own: " << status;

        auto bytes = QMBoundedFileIO::readRegularFile(target, kLimit);
        ASSERT_TRUE(bytes) << "round " << round;
        const auto version = versionOfDocument(text(*bytes));
        ASSERT_TRUE(version.has_value()) << "round " << round << ": torn document";
        // Either the last complete version before this round or one written in it.
        EXPECT_TRUE(*version == lastSeen || *version >= firstVersion) << *version;
        lastSeen = *version;

        bool leftovers = false;
        for (const auto& name : folderEntries(folder.path())) {
            if (name != "journal.json") {
                EXPECT_TRUE(std::regex_match(name, leftoverPattern)) << name;
                leftovers = true;
            }
        }
        roundsWithLeftovers += leftovers ? 1 : 0;
    }

    // Leftovers of killed writers do not stand in the way of the next replacement, which clears them
    // away.
    ASSERT_TRUE(QMBoundedFileIO::writeAtomically(documentOfVersion(7), target, kLimit));
    auto bytes = QMBoundedFileIO::readRegularFile(target, kLimit);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(versionOfDocument(text(*bytes)), std::optional<std::uint64_t>(7));
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"journal.json"});
    RecordProperty("RoundsWithLeftoverTemporaries", roundsWithLeftovers);
}

} // namespace
