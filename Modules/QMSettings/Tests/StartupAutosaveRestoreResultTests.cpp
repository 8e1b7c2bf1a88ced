#include <QMSettings/Application/AppSettingsResetScope.h>
#include <QMSettings/Configuration/StartupAutosaveRestoreResult.h>
#include <QMSettings/Naming/FolderNamingPersistenceSnapshot.h>
#include <gtest/gtest.h>
#include <memory>
#include <unordered_set>

namespace {

struct FakeConfiguration {
    int version = 0;
};

using Result = StartupAutosaveRestoreResult<FakeConfiguration>;

TEST(StartupAutosaveRestoreResult, CarriesItsOutcome) {
    const auto unsupported = std::make_shared<const Result>(Result::UnsupportedSchema{7});
    ASSERT_TRUE(std::holds_alternative<Result::UnsupportedSchema>(unsupported->outcome()));
    EXPECT_EQ(std::get<Result::UnsupportedSchema>(unsupported->outcome()).version, 7);

    Result::DestinationResolution fallback{"/fallback", std::vector<std::uint8_t>{1}, "/Volumes/Gone",
                                           "offline"};
    const Result loaded(Result::Loaded{FakeConfiguration{3}, {{"DEST-1", fallback}}});
    const auto& payload = std::get<Result::Loaded>(loaded.outcome());
    EXPECT_EQ(payload.configuration.version, 3);
    EXPECT_EQ(payload.destinationResolutions.at("DEST-1"), fallback);

    EXPECT_EQ(std::get<Result::Failed>(Result(Result::Failed{"bad"}).outcome()).description, "bad");
    EXPECT_TRUE(std::holds_alternative<Result::Missing>(Result(Result::Missing{}).outcome()));
    EXPECT_TRUE(std::holds_alternative<Result::Superseded>(Result(Result::Superseded{}).outcome()));
}

TEST(StartupAutosaveRestoreResult, DestinationResolutionEquality) {
    Result::DestinationResolution a{"/a", std::nullopt, std::nullopt, std::nullopt};
    Result::DestinationResolution b = a;
    EXPECT_EQ(a, b);
    b.warningMessage = "w";
    EXPECT_NE(a, b);
}

TEST(AppSettingsResetScope, RawValues) {
    const std::pair<const char*, std::optional<AppSettingsResetScope>> cases[] = {
        {"layout", AppSettingsResetScope::layout},
        {"slate", AppSettingsResetScope::slate},
        {"all", AppSettingsResetScope::all},
        {"Layout", std::nullopt},
        {"ALL", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(AppSettingsResetScope::fromRawValue(raw), expected) << raw;
        if (expected) {
            EXPECT_EQ(expected->rawValue(), raw);
        }
    }
    std::unordered_set<AppSettingsResetScope> all(AppSettingsResetScope::allCases().begin(),
                                                  AppSettingsResetScope::allCases().end());
    EXPECT_EQ(all.size(), 3u);
}

TEST(FolderNamingPersistenceSnapshot, KeepsTheFormatsUnchanged) {
    FolderNamingPersistenceSnapshot::Formats formats{
        {SlateMode::drama, {NamingToken::year(), NamingToken::month()}},
        {SlateMode::standard, {}},
    };
    const FolderNamingPersistenceSnapshot snapshot(formats);
    EXPECT_EQ(snapshot.formats, formats);
    EXPECT_EQ(snapshot.formats.at(SlateMode::drama).front(), NamingToken::year());
    EXPECT_NE(snapshot, FolderNamingPersistenceSnapshot());
}

} // namespace
