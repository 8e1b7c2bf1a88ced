#include "Configuration/ConfigurationJSON.h"
#include "SavedSourceTestSupport.h"

#include <QMSettings/Configuration/ConfigurationPersistenceJob.h>
#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMSettings/Configuration/QMConfiguration.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Policy = QMConfigurationStoragePolicy;
using Error = QMConfigurationStorageError;

const char* const kDestinationID = "6F1C2D4E-0A1B-4C5D-8E9F-0123456789AB";
const char* const kTrackID = "0F4B2C3A-1111-4222-8333-444455556666";

SavedDestination destination(const std::string& id = kDestinationID) {
    SavedDestinationArguments arguments;
    arguments.id = id;
    arguments.name = "Main";
    arguments.folderPath = "/recordings";
    return SavedDestination(arguments);
}

SavedAudioTrack track(std::int64_t channels) {
    SavedAudioTrack audio;
    audio.id = kTrackID;
    audio.name = "Mix";
    audio.channels = channels;
    audio.inputChannels.assign(static_cast<std::size_t>(channels), 0);
    audio.gainsHundredths.assign(static_cast<std::size_t>(channels), 100);
    return audio;
}

// One source that lists the one destination: valid as it stands.
QMConfiguration validDocument() {
    QMConfiguration configuration;
    configuration.name = "Day 1";
    configuration.destinations.push_back(destination());
    configuration.sources.push_back(saved_source_test_support::decodedWith(QMJSON::object()));
    return configuration;
}

TEST(ConfigurationStorageValidation, AcceptsAValidDocument) {
    EXPECT_TRUE(Policy::validate(QMConfiguration()));
    EXPECT_TRUE(Policy::validate(validDocument()));
}

TEST(ConfigurationStorageValidation, RefusesEachBrokenLimit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(QMConfiguration&)> breakIt;
        Error error;
    };
    const std::vector<Case> cases = {
        {"newer schema", [](QMConfiguration& c) { c.schemaVersion = 10; },
         Error::unsupportedSchemaVersion(10)},
        {"saved at NaN", [&](QMConfiguration& c) { c.savedAt = QMDate::fromSecondsSinceReferenceDate(nan); },
         Error::invalidDocument()},
        {"destination id", [](QMConfiguration& c) { c.destinations[0].id = "nope"; },
         Error::invalidDocument()},
        {"duplicate destination", [](QMConfiguration& c) { c.destinations.push_back(destination()); },
         Error::invalidDocument()},
        {"loop free space", [&](QMConfiguration& c) { c.destinations[0].loopMinFreeGB = nan; },
         Error::invalidDocument()},
        {"audio codec", [](QMConfiguration& c) { c.destinations[0].audioCodec = "mp3"; },
         Error::invalidDocument()},
        {"track channels", [](QMConfiguration& c) { c.destinations[0].audioTracks = {track(9)}; },
         Error::invalidDocument()},
        {"aac stereo limit",
         [](QMConfiguration& c) {
             c.destinations[0].audioCodec = "aac";
             c.destinations[0].audioTracks = {track(3)};
         },
         Error::invalidDocument()},
        {"aac 320 needs stereo",
         [](QMConfiguration& c) {
             c.destinations[0].audioCodec = "aac";
             c.destinations[0].audioBitrateKbps = 320;
             c.destinations[0].audioTracks = {track(1)};
         },
         Error::invalidDocument()},
        {"unknown destination", [](QMConfiguration& c) { c.destinations.clear(); }, Error::invalidDocument()},
        {"device hex", [](QMConfiguration& c) { c.sources[0].deviceIDHex = "xyz"; },
         Error::invalidDocument()},
        {"odd audio map",
         [](QMConfiguration& c) {
             c.sources[0].audioChannelMapFlat = {1, 100, 2};
         },
         Error::invalidDocument()},
        {"audio map channel",
         [](QMConfiguration& c) {
             c.sources[0].audioChannelMapFlat = {16, 100};
         },
         Error::invalidDocument()},
        {"partial ROI", [](QMConfiguration& c) { c.sources[0].hudRecROILeft = 0.1; },
         Error::invalidDocument()},
        {"mask rotation", [&](QMConfiguration& c) { c.sources[0].maskRotation = nan; },
         Error::invalidDocument()},
        {"lut strength", [](QMConfiguration& c) { c.sources[0].lutStrength = 1.5; },
         Error::invalidDocument()},
        {"cdl slope entries",
         [](QMConfiguration& c) {
             c.sources[0].cdlSlope = {1.0, 1.0};
         },
         Error::invalidDocument()},
        {"cdl power range",
         [](QMConfiguration& c) {
             c.sources[0].cdlPower = {0.0, 1.0, 1.0};
         },
         Error::invalidDocument()},
        {"too many sources",
         [](QMConfiguration& c) { c.sources.resize(Policy::maximumSourceCount + 1, c.sources[0]); },
         Error::invalidDocument()},
    };
    for (const Case& testCase : cases) {
        QMConfiguration configuration = validDocument();
        testCase.breakIt(configuration);
        const auto checked = Policy::validate(configuration);
        ASSERT_FALSE(checked) << testCase.name;
        EXPECT_EQ(std::get<Error>(checked.error()), testCase.error) << testCase.name;
    }
}

class ConfigurationPersistenceJobTest : public testing::Test {
protected:
    qm_test::TemporaryFolder temporary{"qm-config-job"};
    const fs::path root = temporary.path();
    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
};

TEST_F(ConfigurationPersistenceJobTest, WritesAValidDocumentThatReadsBackEqual) {
    const fs::path folder = root / "Mirelvast" / "Configurations";
    const QMConfiguration document = validDocument();
    QMConfigurationPersistenceLane lane;
    const auto result = lane.performOrderedAndWait({folder, folder / "Day 1.json", document});
    ASSERT_TRUE(result);
    const auto bytes = Policy::read(folder / "Day 1.json");
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(Policy::validateSupportedSchema(*bytes));
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_NE(text.find("\n  \"destinations\""), std::string::npos);
    auto json = qm_settings_json::parse(text);
    ASSERT_TRUE(json);
    const auto decoded = fromJSON<QMConfiguration>(*json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, document);
}

TEST_F(ConfigurationPersistenceJobTest, InvalidDocumentIsNeitherWrittenNorAllowedToReplaceTheOldFile) {
    const fs::path file = root / "Day 1.json";
    { std::ofstream(file) << "previous"; }
    QMConfiguration invalid = validDocument();
    invalid.sources[0].lutStrength = -1.0;
    const auto result = QMConfigurationPersistenceJob{root, file, invalid}.perform();
    ASSERT_FALSE(result);
    EXPECT_EQ(std::get<Error>(result.error()), Error::invalidDocument());
    EXPECT_EQ(readText(file), "previous");
}

TEST_F(ConfigurationPersistenceJobTest, TextThatIsNotUTF8IsRefusedAndTheOldFileKept) {
    struct Case {
        const char* name;
        std::function<void(QMConfiguration&)> breakIt;
        const char* codingPath;
    };
    // Linux paths are bytes; a Latin-1 folder name is not UTF-8.
    const std::string latin1Path = "/media/caf\xE9/look.cube";
    const std::vector<Case> cases = {
        {"master LUT path", [&](QMConfiguration& c) { c.masterLUTPath = latin1Path; }, "masterLUTPath"},
        {"source LUT path", [&](QMConfiguration& c) { c.sources[0].lutPath = latin1Path; },
         "sources[0].lutPath"},
        {"name", [](QMConfiguration& c) { c.name = "Day \xFF"; }, "name"},
    };
    const fs::path file = root / "Day 1.json";
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        { std::ofstream(file) << "previous"; }
        QMConfiguration document = validDocument();
        testCase.breakIt(document);
        const auto result = QMConfigurationPersistenceJob{root, file, document}.perform();
        ASSERT_FALSE(result);
        const SavedRecordEncodingError expected{testCase.codingPath,
                                                SavedRecordEncodingError::Kind::invalidText};
        EXPECT_EQ(std::get<SavedRecordEncodingError>(result.error()), expected);
        EXPECT_EQ(readText(file), "previous");
    }
    EXPECT_EQ(SavedRecordEncodingError({"masterLUTPath", SavedRecordEncodingError::Kind::invalidText})
                  .description(),
              "A text that is not valid UTF-8 cannot be written at \"masterLUTPath\".");

    // The same path as UTF-8 is written and reads back byte for byte.
    QMConfiguration document = validDocument();
    document.masterLUTPath = "/media/caf\xC3\xA9/look.cube";
    ASSERT_TRUE((QMConfigurationPersistenceJob{root, file, document}.perform()));
    const auto bytes = Policy::read(file);
    ASSERT_TRUE(bytes);
    auto json = qm_settings_json::parse(std::string(bytes->begin(), bytes->end()));
    ASSERT_TRUE(json);
    EXPECT_EQ(fromJSON<QMConfiguration>(*json).value().masterLUTPath, document.masterLUTPath);
}

TEST_F(ConfigurationPersistenceJobTest, FolderThatCannotBeCreatedFailsWithTheFileSystemError) {
    const fs::path blocker = root / "file";
    { std::ofstream(blocker) << "x"; }
    const auto failed = QMConfigurationPersistenceJob{blocker / "Configurations",
                                                      blocker / "Configurations" / "a.json", validDocument()}
                            .perform();
    ASSERT_FALSE(failed);
    EXPECT_TRUE(std::holds_alternative<std::error_code>(failed.error()));
    const auto next = QMConfigurationPersistenceJob{root, root / "a.json", validDocument()}.perform();
    EXPECT_TRUE(next);
    EXPECT_TRUE(fs::is_regular_file(root / "a.json"));
}

} // namespace
