#include <QMSettings/RecordingPreset/PresetError.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using Error = RecordingConfigurationPresetError;

TEST(PresetError, DescribesEveryCase) {
    const QMUUID id = *QMUUID::fromString("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    const struct {
        Error error;
        std::string description;
    } cases[] = {
        {Error::unsupportedSchema(4),
         "Recording preset schema 4 is not supported by this version of Mirelvast."},
        {Error::documentTooLarge(2097153), "Recording preset is too large (2097153 bytes)."},
        {Error::invalidDocument("audio track is malformed"),
         "Recording preset is invalid: audio track is malformed"},
        {Error::presetNotFound(id), "Recording preset 0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D was not found."},
        {Error::unsafeStorage("folder is a link"), "Recording preset storage is unsafe: folder is a link"},
        {Error::storageFailure("disk full"), "Recording preset storage failed: disk full"},
        {Error::invalidPreview(), "Recording preset preview contains blocking issues."},
        {Error::stalePreview(),
         "Sources or destinations changed after the preset preview. Preview it again before applying."},
        {Error::recordingInProgress(),
         "Recording preset cannot be applied while recording or finalization is active."},
    };
    for (const auto& entry : cases) {
        ASSERT_TRUE(entry.error.errorDescription().has_value());
        EXPECT_EQ(*entry.error.errorDescription(), entry.description);
    }
}

TEST(PresetError, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(Error::invalidDocument("a"), Error::invalidDocument("a"));
    EXPECT_NE(Error::invalidDocument("a"), Error::invalidDocument("b"));
    EXPECT_NE(Error::unsafeStorage("a"), Error::storageFailure("a"));
    EXPECT_NE(Error::unsupportedSchema(3), Error::documentTooLarge(3));
    EXPECT_EQ(Error::stalePreview().kind(), Error::Kind::stalePreview);
    EXPECT_EQ(Error::unsupportedSchema(-2).number(), -2);
    EXPECT_EQ(Error::storageFailure("x").reason(), "x");
    EXPECT_FALSE(Error::invalidPreview().reason().has_value());
}

TEST(PresetError, CountsUserPerceivedCharacters) {
    std::string emoji;
    for (int index = 0; index < 128; ++index) {
        emoji += "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // thumbs up with a skin tone: one character
    }
    EXPECT_EQ(recording_preset_text::characterCount(emoji), 128U);
    EXPECT_EQ(recording_preset_text::characterCount("e\xCC\x81"), 1U);
    EXPECT_EQ(recording_preset_text::characterCount(""), 0U);
}

} // namespace
