#include "Shared/SettingsJSON.h"

#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Policy = QMConfigurationStoragePolicy;
using Error = QMConfigurationStorageError;

using qm_test::TemporaryFolder;

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(QMConfigurationStorageErrorTests, DescriptionsAreFixedEnglishTexts) {
    struct Case {
        Error error;
        const char* description;
    };
    for (const Case& testCase : {
             Case{Error::documentTooLarge(16777216), "Configuration exceeds its 16777216-byte safety limit."},
             Case{Error::unsupportedSchemaVersion(10),
                  "Configuration schema 10 requires a newer version of Mirelvast."},
             Case{Error::schemaVersionBelowReadableFloor(0),
                  "Configuration schema 0 is not a version Mirelvast ever wrote."},
             Case{Error::invalidName(), "Configuration name is invalid."},
             Case{Error::invalidFile(), "Configuration must be a regular app-owned file."},
             Case{Error::invalidDocument(), "Configuration contains invalid or unbounded values."},
         }) {
        EXPECT_EQ(testCase.error.description(), testCase.description);
    }
}

TEST(ConfigurationStoragePolicyNames, BaseNameRule) {
    struct Case {
        std::string name;
        bool valid;
    };
    for (const Case& testCase : {
             Case{"Day 1", true},
             Case{"scene.v2", true},
             Case{"촬영 설정", true},
             Case{".hidden", true},
             Case{std::string(200, 'a'), true},
             Case{"", false},
             Case{".", false},
             Case{"..", false},
             Case{std::string(201, 'a'), false},
             Case{std::string(67, 'a') + "촬영" + std::string(128, 'a'), false},
             Case{"a/b", false},
             Case{"tab\there", false},
             Case{"del\x7f", false},
             Case{"zero\xe2\x80\x8bwidth", false}, // U+200B, a format character
             Case{"bad\xff", false},
         }) {
        EXPECT_EQ(Policy::isValidBaseName(testCase.name), testCase.valid) << testCase.name;
    }
}

TEST(ConfigurationStoragePolicyNames, FileURLStaysDirectlyInsideTheFolder) {
    const auto url = Policy::fileURL("/data/Mirelvast/./Configurations/", "Day 1");
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, fs::path("/data/Mirelvast/Configurations/Day 1.json"));
    for (const std::string name : {"..", "", "a/b", "x\ny"}) {
        const auto refused = Policy::fileURL("/data/Configurations", name);
        ASSERT_FALSE(refused) << name;
        EXPECT_EQ(refused.error(), Error::invalidName());
    }
}

class ConfigurationStoragePolicyFiles : public testing::Test {
protected:
    TemporaryFolder folder;
    fs::path file(const std::string& name) const { return folder.path() / name; }
};

TEST_F(ConfigurationStoragePolicyFiles, WriteThenReadReturnsTheBytesWithPrivateMode) {
    const fs::path target = file("Day 1.json");
    ASSERT_TRUE(Policy::write(std::string_view(R"({"schemaVersion":9})"), target));
    EXPECT_EQ(statusOf(target).st_mode & 0777, 0600u);
    const auto bytes = Policy::read(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"schemaVersion":9})");
    // Replacing leaves no temporary sibling behind.
    ASSERT_TRUE(Policy::write(std::string_view(R"({"schemaVersion":8})"), target));
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"Day 1.json"});
    EXPECT_EQ(readText(target), R"({"schemaVersion":8})");
}

// Each refused file stays exactly as it was: same kind, same identity, same bytes.
TEST_F(ConfigurationStoragePolicyFiles, ReadAndWriteRefuseUntrustedFilesAndLeaveThemUntouched) {
    const fs::path original = file("original.json");
    writeText(original, R"({"schemaVersion":9})");

    const fs::path link = file("link.json");
    fs::create_symlink(original, link);
    const fs::path fifo = file("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path directory = file("folder.json");
    fs::create_directory(directory);
    const fs::path hardLinked = file("hard.json");
    writeText(hardLinked, "{}");
    fs::create_hard_link(hardLinked, file("hard-twin.json"));
    const fs::path huge = file("huge.json");
    writeText(huge, "{}");
    fs::resize_file(huge, static_cast<std::uintmax_t>(Policy::maximumDocumentBytes) + 1);
    const fs::path badName = file("bad\x01name.json");
    writeText(badName, "{}");
    const fs::path wrongExtension = file("notes.JSON");
    writeText(wrongExtension, "{}");

    struct Case {
        fs::path path;
        Error readError;
        // None: the file may be replaced (a regular file is replaced whatever its size).
        std::optional<Error> writeError;
    };
    const std::vector<Case> cases = {
        {link, Error::invalidFile(), Error::invalidFile()},
        {fifo, Error::invalidFile(), Error::invalidFile()},
        {directory, Error::invalidFile(), Error::invalidFile()},
        {hardLinked, Error::invalidFile(), Error::invalidFile()},
        {huge, Error::documentTooLarge(16777216), std::nullopt},
        {badName, Error::invalidName(), Error::invalidName()},
        {wrongExtension, Error::invalidName(), Error::invalidName()},
    };
    for (const Case& testCase : cases) {
        const struct stat before = statusOf(testCase.path);
        const std::string bytesBefore = S_ISREG(before.st_mode) ? readText(testCase.path) : "";

        const auto read = Policy::read(testCase.path);
        ASSERT_FALSE(read) << testCase.path;
        EXPECT_EQ(read.error(), testCase.readError) << testCase.path;
        if (testCase.writeError) {
            const auto written =
                Policy::write(std::string_view(R"({"schemaVersion":9,"new":true})"), testCase.path);
            ASSERT_FALSE(written) << testCase.path;
            EXPECT_EQ(written.error(), *testCase.writeError) << testCase.path;
        }

        const struct stat after = statusOf(testCase.path);
        EXPECT_EQ(after.st_ino, before.st_ino) << testCase.path;
        EXPECT_EQ(after.st_mode, before.st_mode) << testCase.path;
        EXPECT_EQ(after.st_size, before.st_size) << testCase.path;
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(readText(testCase.path), bytesBefore) << testCase.path;
        }
    }
    EXPECT_EQ(readText(original), R"({"schemaVersion":9})");
    // No temporary sibling survives a refused write.
    for (const std::string& name : entriesOf(folder.path())) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

TEST_F(ConfigurationStoragePolicyFiles, FolderReachedThroughALinkIsRefused) {
    const fs::path real = file("real");
    fs::create_directory(real);
    writeText(real / "a.json", "{}");
    const fs::path linked = file("linked");
    fs::create_directory_symlink(real, linked);
    EXPECT_EQ(Policy::read(linked / "a.json").error(), Error::invalidFile());
    EXPECT_EQ(Policy::write(std::string_view("{}"), linked / "b.json").error(), Error::invalidFile());
    EXPECT_EQ(Policy::listBaseNames(linked).error(), Error::invalidFile());
    EXPECT_FALSE(fs::exists(real / "b.json"));
    EXPECT_EQ(readText(real / "a.json"), "{}");
}

TEST_F(ConfigurationStoragePolicyFiles, OversizedWriteIsRefusedBeforeTouchingTheFile) {
    const fs::path target = file("big.json");
    writeText(target, "old");
    const std::string bytes(static_cast<std::size_t>(Policy::maximumDocumentBytes) + 1, ' ');
    const auto written = Policy::write(std::string_view(bytes), target);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), Error::documentTooLarge(16777216));
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"big.json"});
}

TEST_F(ConfigurationStoragePolicyFiles, RemoveDeletesOnlyRegularSingleLinkFiles) {
    EXPECT_TRUE(Policy::remove(file("missing.json")));
    const fs::path target = file("gone.json");
    writeText(target, "{}");
    EXPECT_TRUE(Policy::remove(target));
    EXPECT_FALSE(fs::exists(target));

    const fs::path original = file("kept.json");
    writeText(original, "{}");
    const fs::path link = file("link.json");
    fs::create_symlink(original, link);
    const auto refused = Policy::remove(link);
    ASSERT_FALSE(refused);
    EXPECT_EQ(std::get<Error>(refused.error()), Error::invalidFile());
    EXPECT_TRUE(fs::is_symlink(link));
    const auto badName = Policy::remove(file("kept.txt"));
    ASSERT_FALSE(badName);
    EXPECT_EQ(std::get<Error>(badName.error()), Error::invalidName());
}

TEST_F(ConfigurationStoragePolicyFiles, ListingKeepsOnlyVisibleRegularConfigurationsSorted) {
    for (const std::string name :
         {"b.json", "A.json", "a.json", "Évian.json", ".hidden.json", "notes.txt", "upper.JSON"}) {
        writeText(file(name), "{}");
    }
    fs::create_directory(file("folder.json"));
    fs::create_symlink(file("a.json"), file("link.json"));
    fs::create_hard_link(file("b.json"), file("twin.json"));
    writeText(file("single.json"), "{}");
    const auto names = Policy::listBaseNames(folder.path());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"A", "Évian", "a", "single"}));
    EXPECT_EQ(Policy::listBaseNames(file("single.json")).error(), Error::invalidFile());
}

TEST(ConfigurationStoragePolicySchema, HeaderIsCheckedBeforeTheDocument) {
    using Decoding = Policy::SchemaDecodingError;
    struct Case {
        std::string text;
        std::optional<Policy::SchemaError> error;
    };
    const std::vector<Case> cases = {
        {R"({"schemaVersion":9,"sources":"not read here"})", std::nullopt},
        {R"({"schemaVersion":1})", std::nullopt},
        {R"({"schemaVersion":0})", std::nullopt},
        {R"({"schemaVersion":null})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"schemaVersion":10})", Policy::SchemaError(Error::unsupportedSchemaVersion(10))},
        {R"({"schemaVersion":4000000000})", Policy::SchemaError(Error::unsupportedSchemaVersion(4000000000))},
        {R"({"schemaVersion":"9"})", Policy::SchemaError(Decoding::versionNotInteger)},
        {R"({"schemaVersion":9.5})", Policy::SchemaError(Decoding::versionNotInteger)},
        {R"({"schemaVersion":{"major":10}})", Policy::SchemaError(Decoding::versionNotInteger)},
        {R"({"schemaVersion":12.0})", Policy::SchemaError(Error::unsupportedSchemaVersion(12))},
        {R"({"nested":{"schemaVersion":12}})", std::nullopt},
        // The first version member decides.
        {R"({"schemaVersion":10,"schemaVersion":1})",
         Policy::SchemaError(Error::unsupportedSchemaVersion(10))},
        {R"([{"schemaVersion":9}])", Policy::SchemaError(Decoding::notAnObject)},
        {R"("schemaVersion")", Policy::SchemaError(Decoding::notAnObject)},
        {std::string(100, '[') + std::string(100, ']'), Policy::SchemaError(Decoding::notAnObject)},
        {R"({"name":"cut short",)", Policy::SchemaError(Decoding::notJSON)},
        {R"({"name":, "schemaVersion":12})", Policy::SchemaError(Decoding::notJSON)},
        {"", Policy::SchemaError(Decoding::notJSON)},
        // Nothing after the version is read: the body, damaged or not, is the full read's business.
        {R"({"schemaVersion":9,)", std::nullopt},
        {R"({"schemaVersion":12,"sources":)" + std::string(100'000, '['),
         Policy::SchemaError(Error::unsupportedSchemaVersion(12))},
        // Nesting deeper than a document may hold does not hide a version that follows it.
        {R"({"padding":)" + std::string(100'000, '[') + std::string(100'000, ']') + R"(,"schemaVersion":12})",
         Policy::SchemaError(Error::unsupportedSchemaVersion(12))},
    };
    for (const Case& testCase : cases) {
        const auto checked = Policy::validateSupportedSchema(std::string_view(testCase.text));
        if (testCase.error) {
            ASSERT_FALSE(checked) << testCase.text;
            EXPECT_EQ(checked.error(), *testCase.error) << testCase.text;
        } else {
            EXPECT_TRUE(checked) << testCase.text;
        }
    }
}

TEST_F(ConfigurationStoragePolicyFiles, NewerOrDamagedDocumentIsReportedAndLeftInPlace) {
    for (const std::string text :
         {R"({"schemaVersion":10,"name":"future"})", R"({"name":"damaged","schemaVersion":)"}) {
        const fs::path target = file("doc.json");
        writeText(target, text);
        const auto bytes = Policy::read(target);
        ASSERT_TRUE(bytes);
        EXPECT_FALSE(Policy::validateSupportedSchema(*bytes));
        EXPECT_EQ(readText(target), text);
        EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"doc.json"});
    }
}

TEST(ConfigurationStoragePolicyDestinations, RetainsLiveUniqueIDsInOrder) {
    const std::string a = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    const std::string b = "0F4B2C3A-1111-4222-8333-444455556666";
    const std::string aLower = "e621e1f8-c36c-495a-93fc-0c247a3e6e5f";
    const std::string gone = "11111111-2222-4333-8444-555555555555";
    const std::unordered_set<QMUUID> live = {*QMUUID::fromString(a), *QMUUID::fromString(b)};
    const std::vector<std::string> ids = {b, "not a uuid", gone, aLower, a, b};
    EXPECT_EQ(Policy::retainedDestinationIDs(ids, live), (std::vector<std::string>{b, aLower}));
    EXPECT_EQ(Policy::retainedDestinationIDSet(ids, live), live);
    EXPECT_TRUE(Policy::retainedDestinationIDs(ids, {}).empty());
}

// A document whose every byte is implied by its generation, so a torn file cannot pass as whole.
std::string documentFor(int generation) {
    QMJSON document = {{"schemaVersion", 9},
                       {"generation", generation},
                       {"payload", std::string(64 * 1024, static_cast<char>('a' + generation % 26))}};
    return qm_settings_json::dumpIndented(document).value();
}

TEST_F(ConfigurationStoragePolicyFiles, KilledWriterLeavesACompleteOldOrNewDocument) {
    const fs::path target = file("__autosave__.json");
    ASSERT_TRUE(Policy::write(std::string_view(documentFor(0)), target));
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);
    int lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        const int firstGeneration = lastSeen + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = firstGeneration;; ++generation) {
                if (!Policy::write(std::string_view(documentFor(generation)), target)) {
                    ::_exit(3);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own in round " << round;

        const auto bytes = Policy::read(target);
        ASSERT_TRUE(bytes) << "round " << round;
        const std::string text(bytes->begin(), bytes->end());
        auto parsed = qm_settings_json::parse(text);
        ASSERT_TRUE(parsed) << "round " << round;
        const auto generation = qm_settings_json::readInt64(*parsed, "generation");
        ASSERT_TRUE(generation) << "round " << round;
        ASSERT_EQ(text, documentFor(static_cast<int>(*generation))) << "round " << round;
        ASSERT_GE(*generation, lastSeen) << "round " << round;
        lastSeen = static_cast<int>(*generation);
    }
    // Writers killed mid-write leave hidden temporary siblings behind; the listing never shows them.
    int interruptedWrites = 0;
    for (const std::string& name : entriesOf(folder.path())) {
        interruptedWrites += name.ends_with(".tmp") ? 1 : 0;
    }
    RecordProperty("interruptedWrites", interruptedWrites);
    RecordProperty("lastGeneration", lastSeen);
    const auto names = Policy::listBaseNames(folder.path());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, std::vector<std::string>{"__autosave__"});
}

} // namespace
