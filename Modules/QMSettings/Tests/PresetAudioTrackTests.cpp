#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using Track = RecordingConfigurationPresetAudioTrack;
using Route = RecordingConfigurationPresetAudioTrack::Route;
using Kind = SavedRecordDecodingError::Kind;

Track stereoTrack() {
    Track track;
    track.id = *QMUUID::fromString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    track.name = "Boom";
    track.channels = 2;
    track.routes = {Route{0, 1.0}, Route{3, 0.5}};
    track.languageCode = "en-GB";
    return track;
}

TEST(PresetAudioTrack, RoundTripsThroughJSONWithCanonicalKeys) {
    const Track track = stereoTrack();
    const QMJSON json = toJSON(track);
    EXPECT_EQ(
        json.dump(),
        R"({"channels":2,"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","languageCode":"en-GB","name":"Boom",)"
        R"("routes":[{"gain":1.0,"inputChannel":0},{"gain":0.5,"inputChannel":3}]})");
    const auto decoded = fromJSON<Track>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, track);
}

TEST(PresetAudioTrack, ReadingRefusesMissingOrMistypedKeys) {
    const QMJSON full = toJSON(stereoTrack());
    for (const char* key : {"channels", "id", "languageCode", "name", "routes"}) {
        QMJSON json = full;
        json.erase(key);
        const auto decoded = fromJSON<Track>(json);
        ASSERT_FALSE(decoded) << key;
        EXPECT_EQ(decoded.error().kind, Kind::keyNotFound) << key;
    }
    QMJSON badID = full;
    badID["id"] = "not-a-uuid";
    EXPECT_FALSE(fromJSON<Track>(badID));
    QMJSON badRoute = full;
    badRoute["routes"][1].erase("gain");
    ASSERT_FALSE(fromJSON<Track>(badRoute));
    EXPECT_EQ(fromJSON<Track>(badRoute).error().kind, Kind::keyNotFound);
    QMJSON routeNotObject = full;
    routeNotObject["routes"] = QMJSON::array({1});
    EXPECT_FALSE(fromJSON<Track>(routeNotObject));
    // Reading does not validate: 9 channels read fine and fail only validation.
    QMJSON nine = full;
    nine["channels"] = 9;
    ASSERT_TRUE(fromJSON<Track>(nine));
    EXPECT_FALSE(fromJSON<Track>(nine)->validate());
}

TEST(PresetAudioTrack, ValidationRules) {
    const struct {
        const char* name;
        void (*change)(Track&);
        bool passes;
    } cases[] = {
        {"as made", [](Track&) {}, true},
        {"8 channels 8 routes",
         [](Track& t) {
             t.channels = 8, t.routes.assign(8, Route{1, 1.0});
         },
         true},
        {"9 channels",
         [](Track& t) {
             t.channels = 9, t.routes.assign(9, Route{1, 1.0});
         },
         false},
        {"0 channels", [](Track& t) { t.channels = 0, t.routes.clear(); }, false},
        {"2 channels 1 route", [](Track& t) { t.routes.pop_back(); }, false},
        {"input 15", [](Track& t) { t.routes[0].inputChannel = 15; }, true},
        {"input 16", [](Track& t) { t.routes[0].inputChannel = 16; }, false},
        {"input -1", [](Track& t) { t.routes[0].inputChannel = -1; }, false},
        {"gain 0", [](Track& t) { t.routes[0].gain = 0.0; }, true},
        {"gain 2", [](Track& t) { t.routes[0].gain = 2.0; }, true},
        {"gain 2.01", [](Track& t) { t.routes[0].gain = 2.01; }, false},
        {"gain -0.01", [](Track& t) { t.routes[0].gain = -0.01; }, false},
        {"gain NaN", [](Track& t) { t.routes[0].gain = std::nan(""); }, false},
        {"empty language", [](Track& t) { t.languageCode.clear(); }, true},
        {"language 65", [](Track& t) { t.languageCode = "en-" + std::string(62, 'a'); }, false},
        {"language malformed", [](Track& t) { t.languageCode = "e"; }, false},
        {"empty name", [](Track& t) { t.name.clear(); }, true},
        {"name with NUL", [](Track& t) { t.name = std::string("a\0b", 3); }, false},
        {"name 513", [](Track& t) { t.name = std::string(513, 'n'); }, false},
    };
    for (const auto& entry : cases) {
        Track track = stereoTrack();
        entry.change(track);
        const auto result = track.validate();
        EXPECT_EQ(result.hasValue(), entry.passes) << entry.name;
        if (!result) {
            EXPECT_EQ(result.error(),
                      RecordingConfigurationPresetError::invalidDocument("audio track is malformed"))
                << entry.name;
        }
    }
}

TEST(PresetAudioTrack, CaptureNormalisesTheLiveMap) {
    const QMUUID id = QMUUID::random();
    const AudioTrackConfig live(
        id, "Mix", 3, {AudioChannelMap(20, 2.5), AudioChannelMap(1, std::nan("")), AudioChannelMap(2, 1.234)},
        "de");
    const Track track(live);
    EXPECT_EQ(track.id, id);
    EXPECT_EQ(track.name, "Mix");
    EXPECT_EQ(track.channels, 3);
    EXPECT_EQ(track.languageCode, "de");
    ASSERT_EQ(track.routes.size(), 3U);
    EXPECT_EQ(track.routes[0], (Route{15, 2.0}));
    EXPECT_EQ(track.routes[1], (Route{1, 1.0}));
    EXPECT_EQ(track.routes[2], (Route{2, 1.23}));
    EXPECT_TRUE(track.validate());
}

TEST(PresetAudioTrack, ApplicationTakesTheGivenIdentifierAndBoundsGains) {
    Track track = stereoTrack();
    track.routes[1].gain = 1.234;
    const QMUUID fresh = QMUUID::random();
    const AudioTrackConfig live = track.asAudioTrackConfig(fresh);
    EXPECT_EQ(live.id, fresh);
    EXPECT_EQ(live.name, "Boom");
    EXPECT_EQ(live.channels, 2);
    EXPECT_EQ(live.languageCode, "en-GB");
    ASSERT_EQ(live.map.size(), 2U);
    EXPECT_EQ(live.map[1].inputChannel(), 3);
    EXPECT_DOUBLE_EQ(live.map[1].gain(), 1.23);
    EXPECT_EQ(Track(live).routes[0], track.routes[0]);
}

} // namespace
