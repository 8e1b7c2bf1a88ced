#include "LookPresetTestSupport.h"
#include "RecordingPreset/RecordingPresetJSON.h"
#include "RecordingPreset/StoreFileSystem.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStore.h>
#include <QMSettings/Shared/QMExclusiveRename.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pthread.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Store = RecordingConfigurationPresetStore;
using Document = RecordingConfigurationPresetDocument;
using Kind = RecordingConfigurationPresetError::Kind;

const QMUUID presetA = *QMUUID::fromString("a1b2c3d4-0000-4000-8000-0000000000a1");
const QMUUID presetB = *QMUUID::fromString("b1b2c3d4-0000-4000-8000-0000000000b1");
const QMUUID destinationID = *QMUUID::fromString("0D000000-0000-4000-8000-00000000000D");

Document document(const QMUUID& id, std::string name = "Stage", double createdAt = 700'000'000.0) {
    const Destination destination({.id = destinationID, .name = "Main", .folderPath = "/media/takes"});
    auto captured =
        Document::capture(name, {}, {destination}, id, QMDate::fromSecondsSinceReferenceDate(createdAt));
    EXPECT_TRUE(captured.hasValue());
    return std::move(captured).value();
}

std::string encodedText(const Document& value) {
    const auto bytes = RecordingConfigurationPresetCodec::encode(value);
    EXPECT_TRUE(bytes.hasValue());
    return std::string(bytes->begin(), bytes->end());
}

// The preset error inside a store error, or a failure of the test.
template <class T> RecordingConfigurationPresetError presetErrorOf(const Store::Result<T>& result) {
    if (result.hasValue()) {
        ADD_FAILURE() << "expected a refusal";
        return RecordingConfigurationPresetError::invalidPreview();
    }
    const auto* error = result.error().presetError();
    if (error == nullptr) {
        ADD_FAILURE() << "not a preset error: " << result.error().errorDescription();
        return RecordingConfigurationPresetError::invalidPreview();
    }
    return *error;
}

std::set<std::string> entries(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

mode_t permissions(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class PresetStoreTest : public ::testing::Test {
protected:
    look_test::TemporaryFolder root{"qm-preset-store"};
    fs::path directory = root.path() / "Recording Presets";
    Store store{directory};

    fs::path fileOf(const QMUUID& id) const { return directory / Store::fileName(id); }
};

} // namespace

TEST_F(PresetStoreTest, FileNameIsTheUpperCaseIdentifierWithThePresetExtension) {
    EXPECT_EQ(Store::fileName(presetA), "A1B2C3D4-0000-4000-8000-0000000000A1.qmrecordpreset");
    EXPECT_EQ(store.directoryURL(), directory);
    EXPECT_FALSE(fs::exists(directory));
}

TEST_F(PresetStoreTest, SaveLoadListAndDelete) {
    const auto listedEmpty = store.list();
    ASSERT_TRUE(listedEmpty.hasValue());
    EXPECT_TRUE(listedEmpty->empty());
    EXPECT_FALSE(fs::exists(directory)) << "listing must not create the folder";

    const Document saved = document(presetA);
    const auto url = store.save(saved);
    ASSERT_TRUE(url.hasValue()) << url.error().errorDescription();
    EXPECT_EQ(*url, fs::weakly_canonical(directory) / Store::fileName(presetA));
    EXPECT_EQ(permissions(directory), 0700u);
    EXPECT_EQ(permissions(fileOf(presetA)), 0600u);
    EXPECT_EQ(look_test::readFile(fileOf(presetA)), encodedText(saved));
    EXPECT_EQ(entries(directory), std::set<std::string>{Store::fileName(presetA)});

    const auto loaded = store.load(presetA);
    ASSERT_TRUE(loaded.hasValue()) << loaded.error().errorDescription();
    EXPECT_EQ(*loaded, saved);

    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue());
    EXPECT_EQ(*listed, std::vector<Document>{saved});

    ASSERT_TRUE(store.delete_(presetA).hasValue());
    EXPECT_FALSE(fs::exists(fileOf(presetA)));
    EXPECT_EQ(presetErrorOf(store.load(presetA)), RecordingConfigurationPresetError::presetNotFound(presetA));
    EXPECT_EQ(presetErrorOf(store.delete_(presetA)),
              RecordingConfigurationPresetError::presetNotFound(presetA));
}

TEST_F(PresetStoreTest, AbsentFolderOrFileIsPresetNotFound) {
    EXPECT_EQ(presetErrorOf(store.load(presetA)), RecordingConfigurationPresetError::presetNotFound(presetA));
    EXPECT_EQ(presetErrorOf(store.delete_(presetB)),
              RecordingConfigurationPresetError::presetNotFound(presetB));
    EXPECT_FALSE(fs::exists(directory));
    ASSERT_TRUE(store.save(document(presetA)).hasValue());
    EXPECT_EQ(presetErrorOf(store.load(presetB)), RecordingConfigurationPresetError::presetNotFound(presetB));
    EXPECT_EQ(presetErrorOf(store.delete_(presetB)),
              RecordingConfigurationPresetError::presetNotFound(presetB));
}

TEST_F(PresetStoreTest, FolderPermissionsAreMadePrivateOnEveryOpening) {
    ASSERT_TRUE(store.save(document(presetA)).hasValue());
    fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(store.list().hasValue());
    EXPECT_EQ(permissions(directory), 0700u);
}

TEST_F(PresetStoreTest, FolderThatIsALinkOrAFileIsRefusedByEveryOperation) {
    const fs::path real = root.path() / "real";
    fs::create_directory(real);
    const Store realStore(real);
    ASSERT_TRUE(realStore.save(document(presetA)).hasValue());
    const fs::path regular = root.path() / "regular";
    look_test::writeFile(regular, "not a folder");

    fs::create_directory_symlink(real, directory);
    // A trailing separator or "." would make the system resolve the link before it is inspected.
    const fs::path withSeparator = directory.string() + "/";
    const fs::path withDot = directory.string() + "/.";
    for (const fs::path& folder : {directory, withSeparator, withDot, regular}) {
        const Store refused(folder);
        const auto expected = RecordingConfigurationPresetError::unsafeStorage(
            "preset directory is a symbolic link or special file");
        EXPECT_EQ(presetErrorOf(refused.save(document(presetB))), expected) << folder;
        EXPECT_EQ(presetErrorOf(refused.load(presetA)), expected) << folder;
        EXPECT_EQ(presetErrorOf(refused.list()), expected) << folder;
        EXPECT_EQ(presetErrorOf(refused.delete_(presetA)), expected) << folder;
    }
    EXPECT_EQ(entries(real), std::set<std::string>{Store::fileName(presetA)});
}

TEST_F(PresetStoreTest, LinkHardLinkAndSpecialFileUnderThePresetNameAreNeverFollowedReplacedOrRemoved) {
    ASSERT_TRUE(store.save(document(presetB)).hasValue());
    const fs::path victim = root.path() / "victim.qmrecordpreset";
    const std::string victimText = encodedText(document(presetA, "Victim"));

    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"symbolic link",
         [&] {
             look_test::writeFile(victim, victimText);
             fs::create_symlink(victim, fileOf(presetA));
         }},
        {"hard link",
         [&] {
             look_test::writeFile(victim, victimText);
             fs::create_hard_link(victim, fileOf(presetA));
         }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(fileOf(presetA).c_str(), 0600), 0); }},
        {"directory", [&] { fs::create_directory(fileOf(presetA)); }},
    };
    const auto expected = RecordingConfigurationPresetError::unsafeStorage(
        Store::fileName(presetA) + " is a symbolic link, hard link, or special file");
    for (const auto& testCase : cases) {
        testCase.make();
        EXPECT_EQ(presetErrorOf(store.load(presetA)), expected) << testCase.name;
        EXPECT_EQ(presetErrorOf(store.save(document(presetA))), expected) << testCase.name;
        EXPECT_EQ(presetErrorOf(store.saveNew(document(presetA))), expected) << testCase.name;
        EXPECT_EQ(presetErrorOf(store.delete_(presetA)), expected) << testCase.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(fileOf(presetA)))) << testCase.name;
        const auto listed = store.list();
        ASSERT_TRUE(listed.hasValue()) << testCase.name;
        EXPECT_EQ(listed->size(), 1u) << testCase.name;
        EXPECT_EQ(entries(directory),
                  (std::set<std::string>{Store::fileName(presetA), Store::fileName(presetB)}))
            << testCase.name << ": no temporary file is left behind";
        std::error_code ignored;
        fs::remove(fileOf(presetA), ignored);
        if (fs::exists(victim)) {
            EXPECT_EQ(look_test::readFile(victim), victimText) << testCase.name;
            fs::remove(victim);
        }
    }
}

TEST_F(PresetStoreTest, FilesUpToOneMebibyteAreReadAndLargerOnesRefused) {
    const Document saved = document(presetA);
    ASSERT_TRUE(store.save(saved).hasValue());
    std::string text = encodedText(saved);
    ASSERT_LT(text.size(), static_cast<std::size_t>(Store::maximumFileBytes));
    text.append(static_cast<std::size_t>(Store::maximumFileBytes) - text.size(), ' ');
    look_test::writeFile(fileOf(presetA), text);
    const auto loaded = store.load(presetA);
    ASSERT_TRUE(loaded.hasValue()) << loaded.error().errorDescription();
    EXPECT_EQ(*loaded, saved);

    text.push_back(' ');
    look_test::writeFile(fileOf(presetA), text);
    EXPECT_EQ(presetErrorOf(store.load(presetA)),
              RecordingConfigurationPresetError::documentTooLarge(Store::maximumFileBytes + 1));
    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue());
    EXPECT_TRUE(listed->empty());
    EXPECT_EQ(look_test::readFile(fileOf(presetA)).size(), text.size()) << "an oversized file is left alone";
}

TEST_F(PresetStoreTest, FileWhoseIdentityDiffersFromItsNameIsRefusedAndNotListed) {
    ASSERT_TRUE(store.save(document(presetA)).hasValue());
    look_test::writeFile(fileOf(presetB), encodedText(document(presetA, "Impostor")));
    EXPECT_EQ(presetErrorOf(store.load(presetB)),
              RecordingConfigurationPresetError::invalidDocument(
                  "preset identity does not match the file it was loaded from"));
    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().id(), presetA);
}

TEST_F(PresetStoreTest, SaveNewNeverReplacesAndSaveDoes) {
    const Document original = document(presetA, "Original");
    ASSERT_TRUE(store.saveNew(original).hasValue());
    const std::string before = look_test::readFile(fileOf(presetA));

    const Document replacement = document(presetA, "Replacement");
    const auto refused = presetErrorOf(store.saveNew(replacement));
    EXPECT_EQ(refused.kind(), Kind::storageFailure);
    EXPECT_EQ(refused.reason(), std::string("publish atomic preset: ") + std::strerror(EEXIST));
    EXPECT_EQ(look_test::readFile(fileOf(presetA)), before);
    EXPECT_EQ(entries(directory), std::set<std::string>{Store::fileName(presetA)});

    ASSERT_TRUE(store.save(replacement).hasValue());
    const auto loaded = store.load(presetA);
    ASSERT_TRUE(loaded.hasValue());
    EXPECT_EQ(loaded->name(), "Replacement");
    EXPECT_EQ(entries(directory), std::set<std::string>{Store::fileName(presetA)});
}

TEST_F(PresetStoreTest, ConcurrentNewOnlySavesOfOneIdentifierPublishExactlyOnce) {
    ASSERT_TRUE(store.list().hasValue());
    std::atomic<int> published = 0;
    std::atomic<int> refusedAtPublication = 0;
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&, index] {
            const auto result = store.saveNew(document(presetA, "Writer " + std::to_string(index)));
            if (result.hasValue()) {
                ++published;
            } else if (const auto* error = result.error().presetError();
                       error && error->reason().value_or("").starts_with("publish atomic preset: ")) {
                ++refusedAtPublication;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(published.load(), 1);
    EXPECT_EQ(refusedAtPublication.load(), 7);
    EXPECT_EQ(entries(directory), std::set<std::string>{Store::fileName(presetA)});
}

TEST_F(PresetStoreTest, ListSkipsEverythingThatIsNotALoadablePresetAndLeavesItUntouched) {
    const Document good = document(presetA, "Good");
    ASSERT_TRUE(store.save(good).hasValue());
    const std::string damaged = "{\"schemaVersion\": 3, \"id\": \"";
    const std::string newer = [&] {
        auto json = QMJSON::parse(encodedText(document(presetB, "Future")));
        json["schemaVersion"] = 4;
        return json.dump();
    }();
    const std::map<std::string, std::string> others = {
        {"notes.txt", "hello"},
        {"." + QMUUID::random().uuidString() + ".tmp", encodedText(good).substr(0, 40)},
        {"not-a-uuid.qmrecordpreset", encodedText(good)},
        {"C1B2C3D4-0000-4000-8000-0000000000C1.qmrecordpreset", damaged},
        {Store::fileName(presetB), newer},
        {".qmrecordpreset", encodedText(good)},
    };
    for (const auto& [name, text] : others) {
        look_test::writeFile(directory / name, text);
    }
    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue()) << listed.error().errorDescription();
    EXPECT_EQ(*listed, std::vector<Document>{good});
    for (const auto& [name, text] : others) {
        EXPECT_EQ(look_test::readFile(directory / name), text) << name;
    }
    const auto newerLoad = store.load(presetB);
    ASSERT_FALSE(newerLoad.hasValue());
    const auto damagedLoad = store.load(*QMUUID::fromString("C1B2C3D4-0000-4000-8000-0000000000C1"));
    ASSERT_FALSE(damagedLoad.hasValue());
}

TEST_F(PresetStoreTest, ListSortsNamesNaturallyAndEqualNamesNewestFirst) {
    struct Entry {
        const char* id;
        const char* name;
        double createdAt;
    };
    const Entry saved[] = {
        {"00000000-0000-4000-8000-000000000001", "Take 10", 100},
        {"00000000-0000-4000-8000-000000000002", "Take 2", 100},
        {"00000000-0000-4000-8000-000000000003", "beta", 100},
        {"00000000-0000-4000-8000-000000000004", "Alpha", 100},
        {"00000000-0000-4000-8000-000000000005", "Take 2", 300},
        {"00000000-0000-4000-8000-000000000006", "Take 2", 200},
    };
    for (const auto& entry : saved) {
        ASSERT_TRUE(
            store.save(document(*QMUUID::fromString(entry.id), entry.name, entry.createdAt)).hasValue());
    }
    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue());
    std::vector<std::pair<std::string, double>> order;
    for (const auto& value : *listed) {
        order.emplace_back(value.name(), value.createdAt().secondsSinceReferenceDate());
    }
    EXPECT_EQ(order, (std::vector<std::pair<std::string, double>>{{"Alpha", 100},
                                                                  {"beta", 100},
                                                                  {"Take 2", 300},
                                                                  {"Take 2", 200},
                                                                  {"Take 2", 100},
                                                                  {"Take 10", 100}}));
}

TEST_F(PresetStoreTest, HalfWrittenTemporaryFileIsNeverListedOrLoaded) {
    ASSERT_TRUE(store.save(document(presetA)).hasValue());
    const std::string temporary = "." + presetB.uuidString() + ".tmp";
    look_test::writeFile(directory / temporary, encodedText(document(presetB)));
    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().id(), presetA);
    EXPECT_EQ(presetErrorOf(store.load(presetB)), RecordingConfigurationPresetError::presetNotFound(presetB));
    EXPECT_TRUE(fs::exists(directory / temporary))
        << "the store never cleans up another writer's temporary file";
}

TEST_F(PresetStoreTest, SaveCreatesMissingParentFolders) {
    const Store nested(root.path() / "a" / "b" / "Recording Presets");
    ASSERT_TRUE(nested.save(document(presetA)).hasValue());
    EXPECT_EQ(permissions(nested.directoryURL()), 0700u);
    EXPECT_TRUE(nested.load(presetA).hasValue());
}

TEST_F(PresetStoreTest, FolderGivenWithATrailingSeparatorIsTheSameFolder) {
    const Store withSeparator(directory.string() + "/");
    ASSERT_TRUE(withSeparator.save(document(presetA)).hasValue());
    EXPECT_EQ(permissions(directory), 0700u);
    EXPECT_TRUE(store.load(presetA).hasValue());
    const auto listed = withSeparator.list();
    ASSERT_TRUE(listed.hasValue());
    EXPECT_EQ(listed->size(), 1u);
    ASSERT_TRUE(withSeparator.delete_(presetA).hasValue());
    EXPECT_FALSE(fs::exists(fileOf(presetA)));
}

TEST_F(PresetStoreTest, FolderPathBelowAFileFailsItsInspection) {
    const fs::path blocker = root.path() / "blocker";
    look_test::writeFile(blocker, "x");
    const Store blocked(blocker / "Recording Presets");
    const auto expected = RecordingConfigurationPresetError::storageFailure(
        std::string("inspect preset directory: ") + std::strerror(ENOTDIR));
    EXPECT_EQ(presetErrorOf(blocked.save(document(presetA))), expected);
    EXPECT_EQ(presetErrorOf(blocked.list()), expected);
}

TEST_F(PresetStoreTest, FolderThatCannotBeCreatedPassesTheFileSystemErrorThrough) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const fs::path locked = root.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const Store blocked(locked / "Recording Presets");
    const auto saved = blocked.save(document(presetA));
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_FALSE(saved.hasValue());
    ASSERT_NE(saved.error().fileSystemError(), nullptr) << saved.error().errorDescription();
    EXPECT_EQ(*saved.error().fileSystemError(), std::errc::permission_denied);
}

namespace {

std::atomic<int> interruptions = 0;
void countInterruption(int) {
    ++interruptions;
}

} // namespace

TEST(PresetStoreWrite, WritesInterruptedBySignalsAreRetriedUntilEveryByteIsWritten) {
    int pipeFDs[2];
    ASSERT_EQ(::pipe2(pipeFDs, O_CLOEXEC), 0);
    const int readEnd = pipeFDs[0];
    const int writeEnd = pipeFDs[1];

    // Fill the pipe so that the next write blocks until the reader drains it.
    ASSERT_EQ(::fcntl(writeEnd, F_SETFL, O_NONBLOCK), 0);
    std::size_t prefilled = 0;
    const std::vector<std::uint8_t> filler(4096, 'f');
    while (true) {
        const ssize_t written = ::write(writeEnd, filler.data(), filler.size());
        if (written <= 0) {
            break;
        }
        prefilled += static_cast<std::size_t>(written);
    }
    ASSERT_EQ(::fcntl(writeEnd, F_SETFL, 0), 0);

    // No automatic restart: a blocked write returns EINTR (or a short count) on each signal.
    struct sigaction action {};
    action.sa_handler = countInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    std::vector<std::uint8_t> payload(300'000);
    for (std::size_t index = 0; index < payload.size(); ++index) {
        payload[index] = static_cast<std::uint8_t>(index * 7);
    }
    std::atomic<bool> finished = false;
    bool wroteAll = false;
    std::thread writer([&] {
        wroteAll = preset_store::writeAll(payload, writeEnd);
        finished = true;
    });
    for (int attempt = 0; attempt < 20 && !finished; ++attempt) {
        ::pthread_kill(writer.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::vector<std::uint8_t> received;
    std::vector<std::uint8_t> buffer(65'536);
    while (received.size() < prefilled + payload.size()) {
        const ssize_t count = ::read(readEnd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        ASSERT_GT(count, 0);
        received.insert(received.end(), buffer.begin(), buffer.begin() + count);
    }
    writer.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    ::close(readEnd);
    ::close(writeEnd);

    EXPECT_TRUE(wroteAll);
    EXPECT_GT(interruptions.load(), 0);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(),
                           received.begin() + static_cast<std::ptrdiff_t>(prefilled)));
}

TEST(PresetStoreWrite, AnEmptyBufferWritesNothingAndAFailedWriteReportsIt) {
    int pipeFDs[2];
    ASSERT_EQ(::pipe2(pipeFDs, O_CLOEXEC), 0);
    EXPECT_TRUE(preset_store::writeAll({}, pipeFDs[1]));
    ::close(pipeFDs[0]);
    ::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::uint8_t> bytes(16, 'x');
    errno = 0;
    EXPECT_FALSE(preset_store::writeAll(bytes, pipeFDs[1]));
    EXPECT_EQ(errno, EPIPE);
    ::close(pipeFDs[1]);
}

TEST(QMExclusiveRename, RenamesOnlyOntoAFreeName) {
    look_test::TemporaryFolder folder("qm-exclusive-rename");
    look_test::writeFile(folder.path() / "source", "new");
    look_test::writeFile(folder.path() / "taken", "old");
    const int directoryFD = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directoryFD, 0);

    errno = 0;
    EXPECT_EQ(QMExclusiveRename::renameAt(directoryFD, "source", directoryFD, "taken"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(look_test::readFile(folder.path() / "source"), "new");
    EXPECT_EQ(look_test::readFile(folder.path() / "taken"), "old");

    EXPECT_EQ(QMExclusiveRename::renameAt(directoryFD, "source", directoryFD, "free"), 0);
    EXPECT_FALSE(fs::exists(folder.path() / "source"));
    EXPECT_EQ(look_test::readFile(folder.path() / "free"), "new");

    errno = 0;
    EXPECT_EQ(QMExclusiveRename::renameAt(directoryFD, "missing", directoryFD, "other"), -1);
    EXPECT_EQ(errno, ENOENT);
    ::close(directoryFD);
}
