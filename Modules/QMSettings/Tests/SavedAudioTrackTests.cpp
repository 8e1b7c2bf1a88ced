#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/SavedAudioTrack.h>
#include <gtest/gtest.h>

TEST(SavedAudioTrack, RoundTripsEveryMemberUnchanged) {
    const SavedAudioTrack track{"2C1A", "Boom", 3, {4, 0, 99}, {100, 250, -3}, "ko"};
    const QMJSON json = toJSON(track);
    EXPECT_EQ(
        json.dump(),
        R"({"channels":3,"gainsHundredths":[100,250,-3],"id":"2C1A","inputChannels":[4,0,99],"languageCode":"ko","name":"Boom"})");
    const auto decoded = fromJSON<SavedAudioTrack>(json);
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(*decoded, track) << "stored values are kept, not normalised";
}

TEST(SavedAudioTrack, EveryMemberIsRequiredAndTyped) {
    using Kind = SavedRecordDecodingError::Kind;
    const QMJSON full = toJSON(SavedAudioTrack{"I", "N", 1, {0}, {100}, ""});
    for (const char* key : {"id", "name", "channels", "inputChannels", "gainsHundredths", "languageCode"}) {
        QMJSON missing = full;
        missing.erase(key);
        const auto result = fromJSON<SavedAudioTrack>(missing, "audioTracks[1]");
        ASSERT_FALSE(result.hasValue()) << key;
        EXPECT_EQ(result.error(),
                  (SavedRecordDecodingError{Kind::keyNotFound, std::string("audioTracks[1].") + key}));
    }
    struct Case {
        const char* key;
        QMJSON value;
        SavedRecordDecodingError expected;
    };
    const Case cases[] = {
        {"channels", "2", {Kind::typeMismatch, "channels"}},
        {"channels", 2.5, {Kind::dataCorrupted, "channels"}},
        {"inputChannels", QMJSON::parse("[0,null]"), {Kind::valueNotFound, "inputChannels[1]"}},
        {"gainsHundredths", QMJSON::parse(R"(["x"])"), {Kind::typeMismatch, "gainsHundredths[0]"}},
        {"languageCode", nullptr, {Kind::valueNotFound, "languageCode"}},
        {"id", QMJSON::object(), {Kind::typeMismatch, "id"}},
    };
    for (const Case& c : cases) {
        QMJSON json = full;
        json[c.key] = c.value;
        const auto result = fromJSON<SavedAudioTrack>(json);
        ASSERT_FALSE(result.hasValue()) << json.dump();
        EXPECT_EQ(result.error(), c.expected) << json.dump();
    }
    EXPECT_FALSE(fromJSON<SavedAudioTrack>(QMJSON::array()).hasValue());
}

TEST(SavedAudioTrack, FromLiveTrack) {
    const AudioTrackConfig live(QMUUID::random(), "Mix", 2,
                                {AudioChannelMap(3, 0.5), AudioChannelMap(4, 1.25)}, "fr");
    const SavedAudioTrack saved = SavedAudioTrack::from(live);
    EXPECT_EQ(saved.id, live.id.uuidString());
    EXPECT_EQ(saved.name, "Mix");
    EXPECT_EQ(saved.channels, 2);
    EXPECT_EQ(saved.inputChannels, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(saved.gainsHundredths, (std::vector<std::int64_t>{50, 125}));
    EXPECT_EQ(saved.languageCode, "fr");
}
