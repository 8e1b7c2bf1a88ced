#include "QMUserDefaultsTestSupport.h"

#include <QMFoundation/QMUserDefaultsLocation.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <gtest/gtest.h>
#include <unistd.h>

using qm_test::ScopedEnvironmentVariable;

namespace {

// The application identifier is a build setting of the library; its standard suite is named by it.
std::string applicationIdentifier() {
    ScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", "/srv/config");
    auto standard = QMUserDefaultsLocation::standard();
    return standard ? standard->suiteName : std::string();
}

const std::string kIdentifier = applicationIdentifier();

} // namespace

TEST(QMUserDefaultsLocation, TheApplicationIdentifierNamesTheStandardSuite) {
    EXPECT_FALSE(kIdentifier.empty());
    EXPECT_TRUE(QMUserDefaultsIsValidSuiteName(kIdentifier));
}

TEST(QMUserDefaultsLocation, StandardSuiteLivesUnderTheConfigurationHome) {
    struct Row {
        const char* name;
        const char* xdgConfigHome;
        const char* home;
        std::optional<std::filesystem::path> expectedFolder;
    };
    const std::vector<Row> rows = {
        {"XDG_CONFIG_HOME", "/srv/config", "/home/op", std::filesystem::path("/srv/config") / kIdentifier},
        {"relative XDG_CONFIG_HOME is ignored", "relative/config", "/home/op",
         std::filesystem::path("/home/op/.config") / kIdentifier},
        {"empty XDG_CONFIG_HOME", "", "/home/op", std::filesystem::path("/home/op/.config") / kIdentifier},
        {"no XDG_CONFIG_HOME", nullptr, "/home/op", std::filesystem::path("/home/op/.config") / kIdentifier},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", row.xdgConfigHome);
        ScopedEnvironmentVariable home("HOME", row.home);
        auto standard = QMUserDefaultsLocation::standard();
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->suiteName, kIdentifier);
        EXPECT_EQ(standard->file, *row.expectedFolder / "defaults.json");

        auto named = QMUserDefaultsLocation::suite("com.example.shared");
        ASSERT_TRUE(named);
        EXPECT_EQ(named->suiteName, "com.example.shared");
        EXPECT_EQ(named->file, *row.expectedFolder / "com.example.shared.json");
    }
}

TEST(QMUserDefaultsLocation, WithoutHomeTheAccountsHomeFolderIsUsed) {
    ScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironmentVariable home("HOME", nullptr);
    auto standard = QMUserDefaultsLocation::standard();
    // Every account of a test machine has a home folder entry.
    ASSERT_TRUE(standard);
    EXPECT_TRUE(standard->file->is_absolute());
    EXPECT_EQ(standard->file->parent_path().filename(), kIdentifier);
    EXPECT_EQ(standard->file->parent_path().parent_path().filename(), ".config");
}

TEST(QMUserDefaultsLocation, SuiteNamesMustBePlainFileNames) {
    struct Row {
        std::string name;
        bool valid;
    };
    const std::vector<Row> rows = {
        {"com.example.suite", true},
        {"a", true},
        {std::string(200, 'x'), true},
        {"", false},
        {std::string(201, 'x'), false},
        {".hidden", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"../escape", false},
        {std::string("nul\0byte", 8), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMUserDefaultsIsValidSuiteName(row.name), row.valid);
        auto located = QMUserDefaultsLocation::suite(row.name, "/tmp/folder");
        EXPECT_EQ(located.hasValue(), row.valid);
        if (!row.valid) {
            EXPECT_EQ(located.error().kind, QMUserDefaultsError::Kind::invalidSuiteName);
        }
    }
    // Names that would alias the standard suite are refused too.
    EXPECT_FALSE(QMUserDefaultsLocation::suite(kIdentifier, "/tmp/folder"));
    EXPECT_FALSE(QMUserDefaultsLocation::suite("defaults", "/tmp/folder"));
}

TEST(QMUserDefaultsLocation, HostedTestSuiteIsPrivateToTheProcess) {
    auto hosted = QMUserDefaultsLocation::hostedTestSuite();
    ASSERT_TRUE(hosted);
    const std::string expectedName = kIdentifier + ".UnitTests." + std::to_string(::getpid());
    EXPECT_EQ(hosted->suiteName, expectedName);
    EXPECT_EQ(hosted->file->filename(), expectedName + ".json");
    const auto temporary = std::filesystem::temp_directory_path();
    EXPECT_EQ(hosted->file->parent_path().parent_path(), temporary);
    EXPECT_EQ(hosted->file->parent_path().filename(),
              kIdentifier + ".UnitTests.uid" + std::to_string(::geteuid()));
}

TEST(QMUserDefaultsLocation, HostedTestDetectionFollowsTheEnvironment) {
    struct Row {
        const char* value;
        bool hosted;
    };
    const std::vector<Row> rows = {{"1", true}, {"yes", true}, {"0", false}, {"", false}, {nullptr, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        ScopedEnvironmentVariable hosted("QM_TEST_HOSTED", row.value);
        EXPECT_EQ(QMUserDefaultsIsHostedTestProcess(), row.hosted);
    }
}
