#include "QMConfigurationTestSupport.h"

#include <QMSettings/Configuration/NamedConfigurationStorage.h>
#include <QMSettings/Configuration/SessionAutosave.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Storage = QMNamedConfigurationStorage;
using Error = QMConfigurationStorageError;
constexpr std::string_view reserved = CaptureViewModelAutoConfigName;

using qm_test::TemporaryFolder;

// The operations refuse the main thread, where the test body runs.
template <class F> auto offMain(F operation) {
    return std::async(std::launch::async, std::move(operation)).get();
}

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

QMConfiguration namedDocument(const std::string& name) {
    auto document = qm_configuration_test::decoded(qm_configuration_test::minimalDocument());
    document.name = name;
    return document;
}

QMConfigurationPersistenceJob jobFor(const fs::path& folder, const std::string& name) {
    return QMConfigurationPersistenceJob{folder, folder / (name + ".json"), namedDocument(name)};
}

std::optional<Error> readError(const QMNamedConfigurationReadResult& result) {
    EXPECT_FALSE(result.value().hasValue());
    return result.storageError();
}

TEST(NamedConfigurationStorage, TargetsReservedAutosaveByNameAndByFile) {
    TemporaryFolder folder;
    struct Case {
        std::string name;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"__autosave__", true},    {"__AUTOSAVE__", true},    {"__AutoSave__", true},
        {"__autosave__ 2", false}, {"a/__autosave__", false}, {"Stage", false},
    };
    for (const bool withFile : {false, true}) {
        if (withFile) {
            writeText(folder.path() / "__autosave__.json", "{}");
        }
        for (const auto& c : cases) {
            EXPECT_EQ(
                offMain([&] { return Storage::targetsReservedAutosave(c.name, folder.path(), reserved); }),
                c.expected)
                << c.name << " file:" << withFile;
        }
    }
}

TEST(NamedConfigurationStorage, HardLinkToAutosaveCountsAsAutosave) {
    TemporaryFolder folder;
    writeText(folder.path() / "__autosave__.json", "{}");
    fs::create_hard_link(folder.path() / "__autosave__.json", folder.path() / "Alias.json");
    writeText(folder.path() / "Other.json", "{}");
    EXPECT_TRUE(offMain([&] { return Storage::targetsReservedAutosave("Alias", folder.path(), reserved); }));
    EXPECT_FALSE(offMain([&] { return Storage::targetsReservedAutosave("Other", folder.path(), reserved); }));
    // Not in the listing, and a multi-link file is never deleted, protected or not.
    EXPECT_EQ(offMain([&] { return Storage::list(folder.path(), reserved); }),
              (std::vector<std::string>{"Other"}));
    for (const bool isProtected : {true, false}) {
        offMain([&] { Storage::remove("Alias", folder.path(), reserved, isProtected); });
        EXPECT_TRUE(fs::exists(folder.path() / "Alias.json")) << isProtected;
        EXPECT_TRUE(fs::exists(folder.path() / "__autosave__.json")) << isProtected;
    }
}

TEST(NamedConfigurationStorage, ProtectedSaveOfAutosaveWritesNothing) {
    TemporaryFolder folder;
    const auto autosave = folder.path() / "__autosave__.json";
    for (const std::string name : {"__autosave__", "__AUTOSAVE__"}) {
        auto job = jobFor(folder.path(), name);
        job.fileURL = autosave;
        EXPECT_FALSE(offMain([&] { return Storage::save(job, true, reserved); }).has_value()) << name;
        EXPECT_FALSE(fs::exists(autosave)) << name;
    }
    const auto written =
        offMain([&] { return Storage::save(jobFor(folder.path(), "__autosave__"), false, reserved); });
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->hasValue());
    EXPECT_TRUE(fs::exists(autosave));
}

TEST(NamedConfigurationStorage, SaveListReadRemoveRoundTrip) {
    TemporaryFolder folder;
    const fs::path configurations = folder.path() / "Mirelvast" / "Configurations";
    for (const std::string name : {"b", "A"}) {
        const auto saved =
            offMain([&] { return Storage::save(jobFor(configurations, name), true, reserved); });
        ASSERT_TRUE(saved.has_value() && saved->hasValue()) << name;
    }
    ASSERT_TRUE(
        offMain([&] { return Storage::save(jobFor(configurations, "__autosave__"), false, reserved); }));
    writeText(configurations / "notes.txt", "not a configuration");

    EXPECT_EQ(offMain([&] { return Storage::list(configurations, reserved); }),
              (std::vector<std::string>{"A", "b"}));

    const auto result =
        offMain([&] { return Storage::read("A", configurations, folder.path() / "Fallback"); });
    ASSERT_TRUE(result.value().hasValue());
    EXPECT_EQ(result.value()->first, namedDocument("A"));
    EXPECT_TRUE(result.value()->second.empty());

    offMain([&] { Storage::remove("A", configurations, reserved, true); });
    EXPECT_FALSE(fs::exists(configurations / "A.json"));
    EXPECT_EQ(offMain([&] { return Storage::list(configurations, reserved); }),
              (std::vector<std::string>{"b"}));
    EXPECT_EQ(readError(offMain([&] { return Storage::read("A", configurations, folder.path()); })),
              Error::invalidFile());
}

TEST(NamedConfigurationStorage, ListOfMissingFolderCreatesIt) {
    TemporaryFolder folder;
    const fs::path missing = folder.path() / "deep" / "Configurations";
    EXPECT_TRUE(offMain([&] { return Storage::list(missing, reserved); }).empty());
    EXPECT_TRUE(fs::is_directory(missing));
}

TEST(NamedConfigurationStorage, RemoveHonoursProtectionAndIgnoresMissingFiles) {
    TemporaryFolder folder;
    const auto autosave = folder.path() / "__autosave__.json";
    writeText(autosave, "{}");
    offMain([&] { Storage::remove("__autosave__", folder.path(), reserved, true); });
    offMain([&] { Storage::remove("__AutoSave__", folder.path(), reserved, true); });
    EXPECT_TRUE(fs::exists(autosave));
    offMain([&] { Storage::remove("Nothing here", folder.path(), reserved, true); });
    offMain([&] { Storage::remove("bad/name", folder.path(), reserved, false); });
    EXPECT_TRUE(fs::exists(autosave));
    offMain([&] { Storage::remove("__autosave__", folder.path(), reserved, false); });
    EXPECT_FALSE(fs::exists(autosave));
}

TEST(NamedConfigurationStorage, DamagedAndNewerFilesAreReportedAndLeftUntouched) {
    TemporaryFolder folder;
    struct Case {
        std::string name;
        std::string text;
        std::optional<Error> expected; // nothing: a JSON or decoding error
    };
    const std::vector<Case> cases = {
        {"Newer", R"({"schemaVersion": 10, "sources": "not even a list"})",
         Error::unsupportedSchemaVersion(10)},
        {"Broken", R"({"schemaVersion": 9, "name": )", std::nullopt},
        {"WrongShape", R"({"schemaVersion": 9, "name": 12})", std::nullopt},
        // The version is read before the body: nesting beyond the depth limit does not hide it.
        {"NewerAndDeep", qm_configuration_test::fixtureText("configuration-v12-deep.json"),
         Error::unsupportedSchemaVersion(12)},
        {"Deep", R"({"schemaVersion": 9, "name": )" + std::string(100, '[') + std::string(100, ']') + "}",
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto file = folder.path() / (c.name + ".json");
        writeText(file, c.text);
        const auto result = offMain([&] { return Storage::read(c.name, folder.path(), folder.path()); });
        EXPECT_FALSE(result.value().hasValue()) << c.name;
        EXPECT_EQ(result.storageError(), c.expected) << c.name;
        EXPECT_EQ(readText(file), c.text) << c.name;
    }
    EXPECT_EQ(readError(offMain([&] { return Storage::read("bad/name", folder.path(), folder.path()); })),
              Error::invalidName());
}

TEST(NamedConfigurationStorage, ReadMigratesVersionThreeAndResolvesEveryDestination) {
    TemporaryFolder folder;
    auto json = qm_configuration_test::fixture("configuration-v3.json");
    ASSERT_TRUE(json.is_object());
    writeText(folder.path() / "Stage.json", json.dump());
    const fs::path fallback = folder.path() / "Fallback";

    const auto result = offMain([&] { return Storage::read("Stage", folder.path(), fallback); });
    ASSERT_TRUE(result.value().hasValue());
    const auto& [document, resolutions] = *result.value();
    EXPECT_EQ(document.schemaVersion, 9);
    ASSERT_EQ(resolutions.size(), document.destinations.size());
    for (const auto& destination : document.destinations) {
        const auto& resolution = resolutions.at(destination.id);
        EXPECT_EQ(resolution.folderPath, fallback.string());
        EXPECT_EQ(resolution.offlineOriginalFolderPath, destination.folderPath);
        ASSERT_TRUE(resolution.warningMessage.has_value());
        EXPECT_NE(resolution.warningMessage->find("Recording folder is offline: " + destination.folderPath),
                  std::string::npos);
    }
}

// A version 1 file whose naming tokens the current version would refuse is read, saved as the
// current version, and read again.
TEST(NamedConfigurationStorage, LegacyNamingTokensReadBackAfterSaving) {
    TemporaryFolder folder;
    writeText(folder.path() / "Legacy.json",
              qm_configuration_test::fixtureText("configuration-v1-unrestorable-naming.json"));
    const auto first = offMain([&] { return Storage::read("Legacy", folder.path(), folder.path()); });
    ASSERT_TRUE(first.value().hasValue());
    const QMConfiguration& migrated = first.value()->first;

    const QMConfigurationPersistenceJob job{folder.path(), folder.path() / "Legacy.json", migrated};
    const auto saved = offMain([&] { return Storage::save(job, true, reserved); });
    ASSERT_TRUE(saved.has_value() && saved->hasValue());
    EXPECT_NE(readText(folder.path() / "Legacy.json").find(R"("schemaVersion": 9)"), std::string::npos);

    const auto again = offMain([&] { return Storage::read("Legacy", folder.path(), folder.path()); });
    ASSERT_TRUE(again.value().hasValue())
        << (again.storageError() ? again.storageError()->description() : "");
    EXPECT_EQ(*toJSON(again.value()->first), *toJSON(migrated));
}

TEST(NamedConfigurationStorage, PreflightOutcomes) {
    TemporaryFolder folder;
    auto document = qm_configuration_test::decoded(qm_configuration_test::fixture("configuration-v9.json"));
    ASSERT_GE(document.destinations.size(), 3u);
    const std::vector<std::uint8_t> bookmark{1, 2, 3};
    document.destinations[0].folderPath = "/Volumes/Unmounted/Card";
    document.destinations[0].folderBookmarkData = bookmark;
    document.destinations[1].folderPath = "";
    document.destinations[2].folderPath = folder.path().string();
    document.destinations[2].folderBookmarkData = bookmark;
    const fs::path fallback = "/home/operator/Movies/Mirelvast";
    const auto localize = [](std::string_view key) { return std::string(key) + " <%@>"; };

    const auto map =
        offMain([&] { return Storage::preflightDestinations(document, fallback, {}, localize); });

    const auto& offline = map.at(document.destinations[0].id);
    EXPECT_EQ(offline, (QMNamedConfigurationDestinationResolution{
                           fallback.string(), bookmark, "/Volumes/Unmounted/Card",
                           "log.record.folder_offline </Volumes/Unmounted/Card>"}));
    EXPECT_EQ(map.at(document.destinations[1].id),
              (QMNamedConfigurationDestinationResolution{"", document.destinations[1].folderBookmarkData,
                                                         std::nullopt, std::nullopt}));
    EXPECT_EQ(map.at(document.destinations[2].id),
              (QMNamedConfigurationDestinationResolution{folder.path().string(), bookmark, std::nullopt,
                                                         std::nullopt}));
}

TEST(NamedConfigurationStorage, PreflightStopsWhenCancelled) {
    auto document = qm_configuration_test::decoded(qm_configuration_test::fixture("configuration-v9.json"));
    ASSERT_GE(document.destinations.size(), 2u);
    int checks = 0;
    const auto map = offMain(
        [&] { return Storage::preflightDestinations(document, "/fallback", [&] { return ++checks > 1; }); });
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(checks, 2);
}

TEST(SessionAutosave, ConfigurationDirectoryFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/op", fs::path("/data/Mirelvast/Configurations")},
        {"relative", "/home/op", fs::path("/home/op/.local/share/Mirelvast/Configurations")},
        {std::nullopt, "/home/op", fs::path("/home/op/.local/share/Mirelvast/Configurations")},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto directory = SessionAutosaveConfigurationDirectory([&](std::string_view name) {
            return name == "XDG_DATA_HOME" ? c.dataHome : name == "HOME" ? c.home : std::nullopt;
        });
        EXPECT_EQ(directory, c.expected);
    }
    EXPECT_EQ(CaptureViewModelAutoConfigName, "__autosave__");
}

} // namespace
