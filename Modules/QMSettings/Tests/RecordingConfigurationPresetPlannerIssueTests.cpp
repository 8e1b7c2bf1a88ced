#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPreview.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

using Code = RecordingConfigurationPresetIssue::Code;
using Scope = RecordingConfigurationPresetChange::Scope;

struct CodeCase {
    Code code;
    const char* rawValue;
    const char* localizationKey;
};

TEST(RecordingConfigurationPresetIssueCode, RawValuesAreTheCaseNamesAndKeysFollowThem) {
    const CodeCase cases[] = {
        {Code::recordingActive, "recordingActive", "record.preset.issue.recordingActive"},
        {Code::sourceMissing, "sourceMissing", "record.preset.issue.sourceMissing"},
        {Code::sourceAmbiguous, "sourceAmbiguous", "record.preset.issue.sourceAmbiguous"},
        {Code::destinationMissing, "destinationMissing", "record.preset.issue.destinationMissing_recovery"},
        {Code::destinationAmbiguous, "destinationAmbiguous", "record.preset.issue.destinationAmbiguous"},
        {Code::unsupportedSourceSetting, "unsupportedSourceSetting",
         "record.preset.issue.unsupportedSourceSetting"},
    };
    ASSERT_EQ(std::size(cases), Code::allCases().size());
    for (const CodeCase& entry : cases) {
        SCOPED_TRACE(entry.rawValue);
        EXPECT_EQ(entry.code.rawValue(), entry.rawValue);
        EXPECT_EQ(entry.code.localizationKey(), entry.localizationKey);
        EXPECT_EQ(Code::fromRawValue(entry.rawValue), entry.code);
    }
}

TEST(RecordingConfigurationPresetIssueCode, OtherTextsNameNoCode) {
    for (const char* text :
         {"", "SourceMissing", "sourcemissing", "sourceMissing ", "destinationMissing_recovery", "warning"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Code::fromRawValue(text), std::nullopt);
    }
}

TEST(RecordingConfigurationPresetIssueCode, CodesHashApart) {
    std::unordered_set<Code> codes;
    for (const Code code : Code::allCases()) {
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 6u);
}

TEST(RecordingConfigurationPresetIssue, EqualityCoversEveryField) {
    const RecordingConfigurationPresetIssue base{.code = Code::destinationMissing,
                                                 .message = "m",
                                                 .subjectDisplayName = "Main",
                                                 .subjectIdentifier = "ID"};
    EXPECT_EQ(base, base);
    auto other = base;
    other.code = Code::destinationAmbiguous;
    EXPECT_NE(base, other);
    other = base;
    other.message = "n";
    EXPECT_NE(base, other);
    other = base;
    other.subjectDisplayName.reset();
    EXPECT_NE(base, other);
    other = base;
    other.subjectIdentifier = "OTHER";
    EXPECT_NE(base, other);
}

TEST(RecordingConfigurationPresetChangeScope, RawValuesRoundTripAndNothingElseParses) {
    EXPECT_EQ(Scope(Scope::source).rawValue(), "source");
    EXPECT_EQ(Scope(Scope::destination).rawValue(), "destination");
    EXPECT_EQ(Scope::fromRawValue("source"), Scope::source);
    EXPECT_EQ(Scope::fromRawValue("destination"), Scope::destination);
    for (const char* text : {"", "Source", "destinations", "sources"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Scope::fromRawValue(text), std::nullopt);
    }
}

TEST(RecordingConfigurationPresetChange, EqualityCoversEveryField) {
    const RecordingConfigurationPresetChange base{
        .scope = Scope::source, .identifier = "000000000000002a", .displayName = "Cam A", .changedGroups = 2};
    auto other = base;
    EXPECT_EQ(base, other);
    other.scope = Scope::destination;
    EXPECT_NE(base, other);
    other = base;
    other.identifier = "000000000000002b";
    EXPECT_NE(base, other);
    other = base;
    other.displayName = "Cam B";
    EXPECT_NE(base, other);
    other = base;
    other.changedGroups = 3;
    EXPECT_NE(base, other);
}

} // namespace
