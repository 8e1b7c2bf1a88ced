#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/SavedDestination.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

QMJSON minimal() {
    return QMJSON::parse(R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","name":"A","folderPath":"/rec",
        "preset":"ProRes 422 HQ","nameFormat":[{"kind":"scene"},{"kind":"takeNumber","counterFormat":"01"}],
        "isEnabled":true})");
}

SavedDestination decoded(const QMJSON& json) {
    auto result =
        fromJSON<SavedDestination>(json, [](std::string_view key) { return "<" + std::string(key) + ">"; });
    EXPECT_TRUE(result.hasValue()) << (result.hasValue() ? "" : result.error().description());
    return result.hasValue() ? *result : SavedDestination({});
}

QMJSON with(QMJSON json, const char* patch) {
    json.update(QMJSON::parse(patch));
    return json;
}

SavedAudioTrack track(std::int64_t channels) {
    SavedAudioTrack t{"T", "Stereo", channels, {}, {}, ""};
    for (std::int64_t i = 0; i < channels; ++i) {
        t.inputChannels.push_back(i);
        t.gainsHundredths.push_back(100);
    }
    return t;
}

} // namespace

TEST(SavedDestination, MinimalDocumentTakesEveryDefaultAndOneMonoTrack) {
    const SavedDestination d = decoded(minimal());
    EXPECT_EQ(d.id, "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(d.nameFormat.size(), 2u);
    EXPECT_EQ(d.filenameRule, "slateMode");
    EXPECT_EQ(d.fixedNameFormat, std::nullopt);
    EXPECT_EQ(d.folderBookmarkData, std::nullopt);
    EXPECT_FALSE(d.eraseExisting);
    EXPECT_EQ(d.rotation, 0);
    EXPECT_EQ(d.editWhileIngest, "None");
    EXPECT_EQ(d.fileTypeOverrideValue(), "auto");
    EXPECT_TRUE(d.writeTC);
    EXPECT_FALSE(d.writeCCValue());
    EXPECT_EQ(d.autoSplit, "off");
    EXPECT_EQ(d.autoSplitCustomMinutes, 60);
    EXPECT_EQ(d.classicDuration, 3600);
    EXPECT_TRUE(d.classicCreateNewFileAtDuration);
    EXPECT_TRUE(d.classicUpdateMovieDurationOnStop);
    EXPECT_DOUBLE_EQ(d.loopMinFreeGB, 50.0);
    EXPECT_EQ(d.postProcessScriptPath, "");
    EXPECT_EQ(d.audioCodec, "lpcm24");
    EXPECT_EQ(d.audioSampleRate, 48000);
    EXPECT_EQ(d.audioBitrateKbps, 256);
    ASSERT_EQ(d.audioTracks.size(), 1u);
    const SavedAudioTrack& mono = d.audioTracks[0];
    EXPECT_EQ(mono.name, "<dest.audio.default_mono>");
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.inputChannels, std::vector<std::int64_t>{0});
    EXPECT_EQ(mono.gainsHundredths, std::vector<std::int64_t>{100});
    EXPECT_EQ(mono.languageCode, "");
    EXPECT_TRUE(QMUUID::fromString(mono.id).has_value()) << mono.id;
    EXPECT_EQ(d.colorSpace, "rec709");
    EXPECT_FALSE(d.colorSpaceFieldPresent);
    EXPECT_EQ(d.recordResolution, "auto");
    EXPECT_EQ(d.h264Profile, "highAuto");
    EXPECT_EQ(d.bitrateMode, "auto");
    EXPECT_EQ(d.manualBitrateMbps, 50);
    EXPECT_TRUE(d.userSetupTokensByMode.empty());

    const SavedDestination withoutLookup = *fromJSON<SavedDestination>(minimal());
    EXPECT_EQ(withoutLookup.audioTracks.at(0).name, "dest.audio.default_mono");
}

TEST(SavedDestination, AudioTracksWithoutEncodingTakeTheDefaults) {
    EXPECT_EQ(decoded(with(minimal(), R"({"audioTracks":[]})")).audioTracks.size(), 1u);
    const SavedDestination stereo = decoded(with(
        minimal(),
        R"({"audioTracks":[{"id":"X","name":"S","channels":2,"inputChannels":[0,1],"gainsHundredths":[100,50],"languageCode":"en"}]})"));
    ASSERT_EQ(stereo.audioTracks.size(), 1u);
    EXPECT_EQ(stereo.audioTracks[0], (SavedAudioTrack{"X", "S", 2, {0, 1}, {100, 50}, "en"}));
    EXPECT_EQ(stereo.audioCodec, "lpcm24");
    EXPECT_EQ(stereo.audioSampleRate, 48000);
    EXPECT_EQ(stereo.audioBitrateKbps, 256);
}

TEST(SavedDestination, AudioEncodingRefusalsAndAACBitrate) {
    struct Refusal {
        const char* patch;
        const char* message;
    };
    const Refusal refusals[] = {
        {R"({"audioCodec":"aac"})", SavedDestinationDecodingError::partialAudioEncodingMessage},
        {R"({"audioCodec":"aac","audioSampleRate":48000})",
         SavedDestinationDecodingError::partialAudioEncodingMessage},
        {R"({"audioBitrateKbps":256})", SavedDestinationDecodingError::partialAudioEncodingMessage},
        {R"({"audioCodec":"lpcm24","audioSampleRate":32000,"audioBitrateKbps":256})",
         SavedDestinationDecodingError::unsupportedAudioEncodingMessage},
        {R"({"audioCodec":"mp3","audioSampleRate":48000,"audioBitrateKbps":256})",
         SavedDestinationDecodingError::unsupportedAudioEncodingMessage},
        {R"({"audioCodec":"aac","audioSampleRate":48000,"audioBitrateKbps":100})",
         SavedDestinationDecodingError::unsupportedAudioEncodingMessage},
    };
    for (const Refusal& r : refusals) {
        const auto result = fromJSON<SavedDestination>(with(minimal(), r.patch));
        ASSERT_FALSE(result.hasValue()) << r.patch;
        EXPECT_EQ(result.error().description(), r.message) << r.patch;
    }

    struct Bitrate {
        std::vector<std::int64_t> trackChannels;
        std::int64_t expected;
    };
    const Bitrate bitrates[] = {{{1}, 256}, {{2, 2}, 320}, {{}, 320}, {{2, 1}, 256}};
    for (const Bitrate& b : bitrates) {
        QMJSON json =
            with(minimal(), R"({"audioCodec":"aac","audioSampleRate":44100,"audioBitrateKbps":320})");
        json["audioTracks"] = QMJSON::array();
        for (std::int64_t channels : b.trackChannels) {
            json["audioTracks"].push_back(toJSON(track(channels)));
        }
        const SavedDestination d = decoded(json);
        EXPECT_EQ(d.audioBitrateKbps, b.expected) << json["audioTracks"].dump();
        EXPECT_EQ(d.audioTracks.size(), b.trackChannels.size()) << "explicit encoding adds no default track";
        EXPECT_EQ(d.audioSampleRate, 44100);
    }
    EXPECT_EQ(
        decoded(with(minimal(), R"({"audioCodec":"lpcm24","audioSampleRate":48000,"audioBitrateKbps":320})"))
            .audioBitrateKbps,
        320)
        << "only AAC folds 320 down";
}

TEST(SavedDestination, PinnedFlagsAndClampsWhenDecoding) {
    const SavedDestination d = decoded(with(minimal(), R"({"eraseExisting":true,"writeCC":true,
        "fileTypeOverride":"mxf","classicLoop":true,"classicCreateNewFileAtDuration":true})"));
    EXPECT_FALSE(d.eraseExisting);
    EXPECT_FALSE(d.writeCCValue());
    EXPECT_EQ(d.fileTypeOverrideValue(), "auto");
    EXPECT_TRUE(d.classicLoop);
    EXPECT_FALSE(d.classicCreateNewFileAtDuration);
    const QMJSON encoded = *toJSON(d);
    EXPECT_EQ(encoded["eraseExisting"], false);
    EXPECT_EQ(encoded["writeCC"], false);
    EXPECT_EQ(encoded["fileTypeOverride"], "auto");

    struct Clamp {
        const char* key;
        std::int64_t stored;
        std::int64_t expected;
    };
    const Clamp clamps[] = {
        {"classicDuration", 59, 60},          {"classicDuration", 43201, 43200},
        {"classicDuration", 600, 600},        {"autoSplitCustomMinutes", 0, 1},
        {"autoSplitCustomMinutes", 721, 720}, {"autoSplitCustomMinutes", -5, 1},
        {"manualBitrateMbps", 0, 50},         {"manualBitrateMbps", 401, 50},
        {"manualBitrateMbps", 400, 400},      {"manualBitrateMbps", 1, 1},
    };
    for (const Clamp& c : clamps) {
        QMJSON json = minimal();
        json[c.key] = c.stored;
        const SavedDestination clamped = decoded(json);
        const std::int64_t got = std::string(c.key) == "classicDuration" ? clamped.classicDuration
                                 : std::string(c.key) == "autoSplitCustomMinutes"
                                     ? clamped.autoSplitCustomMinutes
                                     : clamped.manualBitrateMbps;
        EXPECT_EQ(got, c.expected) << c.key << " " << c.stored;
    }

    const char* resolutions[][2] = {
        {"uhd2160p", "uhd2160p"}, {"hd720p", "hd720p"}, {"8k", "auto"}, {"HD1080P", "auto"}};
    for (const auto& r : resolutions) {
        QMJSON json = minimal();
        json["recordResolution"] = r[0];
        EXPECT_EQ(decoded(json).recordResolution, r[1]) << r[0];
    }
}

TEST(SavedDestination, DecodingRefusals) {
    using Kind = SavedRecordDecodingError::Kind;
    struct Case {
        QMJSON json;
        SavedRecordDecodingError expected;
    };
    QMJSON noName = minimal();
    noName.erase("name");
    QMJSON noEnabled = minimal();
    noEnabled.erase("isEnabled");
    const Case cases[] = {
        {noName, {Kind::keyNotFound, "name"}},
        {noEnabled, {Kind::keyNotFound, "isEnabled"}},
        {with(minimal(), R"({"preset":null})"), {Kind::valueNotFound, "preset"}},
        {with(minimal(), R"({"filenameRule":"Fixed"})"), {Kind::dataCorrupted, "filenameRule"}},
        {with(minimal(), R"({"filenameRule":1})"), {Kind::typeMismatch, "filenameRule"}},
        {with(minimal(), R"({"fileTypeOverride":3})"), {Kind::typeMismatch, "fileTypeOverride"}},
        {with(minimal(), R"({"writeCC":"yes"})"), {Kind::typeMismatch, "writeCC"}},
        {with(minimal(), R"({"rotation":1.5})"), {Kind::dataCorrupted, "rotation"}},
        {with(minimal(), R"({"folderBookmarkData":"@@@"})"), {Kind::dataCorrupted, "folderBookmarkData"}},
        {with(minimal(), R"({"nameFormat":[{"literal":"x"}]})"), {Kind::keyNotFound, "nameFormat[0].kind"}},
        {with(minimal(), R"({"nameFormat":[{"kind":"counter","counterFormat":2}]})"),
         {Kind::typeMismatch, "nameFormat[0].counterFormat"}},
        {with(minimal(), R"({"userSetupTokensByMode":{"drama":[{"kind":4}]}})"),
         {Kind::typeMismatch, "userSetupTokensByMode.drama[0].kind"}},
        {with(minimal(), R"({"userSetupTokensByMode":[]})"), {Kind::typeMismatch, "userSetupTokensByMode"}},
        {with(
             minimal(),
             R"({"audioTracks":[{"id":"X","name":"S","channels":2,"inputChannels":[0,1],"gainsHundredths":[100,50]}]})"),
         {Kind::keyNotFound, "audioTracks[0].languageCode"}},
        {with(minimal(), R"({"audioTracks":{}})"), {Kind::typeMismatch, "audioTracks"}},
        {with(minimal(), R"({"colorSpace":false})"), {Kind::typeMismatch, "colorSpace"}},
        {with(minimal(), R"({"recordResolution":5})"), {Kind::typeMismatch, "recordResolution"}},
        {QMJSON::array(), {Kind::typeMismatch, ""}},
    };
    for (const Case& c : cases) {
        const auto result = fromJSON<SavedDestination>(c.json);
        ASSERT_FALSE(result.hasValue()) << c.json.dump();
        EXPECT_EQ(result.error().coding, c.expected) << c.json.dump() << " " << result.error().description();
    }
    // Never read, so even a mistyped value does not fail.
    EXPECT_TRUE(fromJSON<SavedDestination>(with(minimal(), R"({"eraseExisting":"x"})")).hasValue());
    QMJSON looped = with(minimal(), R"({"classicLoop":true,"classicCreateNewFileAtDuration":"x"})");
    EXPECT_TRUE(fromJSON<SavedDestination>(looped).hasValue()) << "not read while Classic loop is on";
}

TEST(SavedDestination, BuiltRecordsNormaliseAndRoundTrip) {
    SavedDestination built({
        .id = "ID",
        .name = "Main",
        .folderPath = "/Volumes/Media",
        .folderBookmarkData = std::vector<std::uint8_t>{1, 2, 3},
        .preset = "H.264",
        .nameFormat = {{"literal", std::string("A_"), {}, {}}, {"counter", {}, std::string("0001"), {}}},
        .filenameRule = "fixed",
        .fixedNameFormat = std::vector<SavedNamingToken>{{"scene", {}, {}, {}}},
        .eraseExisting = true,
        .isEnabled = false,
        .rotation = 90,
        .fileTypeOverride = "mov",
        .writeCC = true,
        .autoSplitCustomMinutes = 5000,
        .classicDuration = 1,
        .classicLoop = true,
        .loopMinFreeGB = 12.5,
        .postProcessScriptBookmarkData = std::vector<std::uint8_t>{},
        .audioTracks = {track(2)},
        .audioCodec = "opus",
        .audioSampleRate = 96000,
        .audioBitrateKbps = 1,
        .colorSpace = "rec2020PQ",
        .recordResolution = "uhd4320p",
        .manualBitrateMbps = 900,
        .userSetupTokensByMode = {{"drama", {{"episode", {}, {}, {}}}}, {"custom", {}}},
    });
    EXPECT_FALSE(built.eraseExisting);
    EXPECT_FALSE(built.writeCCValue());
    EXPECT_EQ(built.fileTypeOverrideValue(), "auto");
    EXPECT_FALSE(built.classicCreateNewFileAtDuration);
    EXPECT_EQ(built.autoSplitCustomMinutes, 720);
    EXPECT_EQ(built.classicDuration, 60);
    EXPECT_EQ(built.audioCodec, "lpcm24");
    EXPECT_EQ(built.audioSampleRate, 48000);
    EXPECT_EQ(built.audioBitrateKbps, 256);
    EXPECT_EQ(built.recordResolution, "auto");
    EXPECT_EQ(built.manualBitrateMbps, 50);
    EXPECT_TRUE(built.colorSpaceFieldPresent);
    built.setWriteCC(true);
    built.setFileTypeOverride("mxf");
    EXPECT_FALSE(built.writeCCValue());
    EXPECT_EQ(built.fileTypeOverrideValue(), "auto");

    const QMJSON encoded = *toJSON(built);
    EXPECT_EQ(encoded.size(), 43u) << "every coded member but the one absent bookmark";
    EXPECT_FALSE(encoded.contains("colorSpaceFieldPresent"));
    EXPECT_FALSE(encoded.contains("postProcessMoveToFolderBookmarkData"));
    EXPECT_EQ(encoded["postProcessScriptBookmarkData"], "");
    EXPECT_EQ(encoded["folderBookmarkData"], "AQID");
    EXPECT_EQ(encoded["userSetupTokensByMode"].dump(), R"({"custom":[],"drama":[{"kind":"episode"}]})");
    const auto again = fromJSON<SavedDestination>(encoded);
    ASSERT_TRUE(again.hasValue()) << again.error().description();
    EXPECT_EQ(*again, built);
    EXPECT_TRUE(again->colorSpaceFieldPresent);

    built.loopMinFreeGB = std::numeric_limits<double>::infinity();
    const auto refused = toJSON(built);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().codingPath, "loopMinFreeGB");
}

TEST(SavedDestination, GoldenDocumentWithEveryMember) {
    const QMJSON golden = QMJSON::parse(R"({
        "id": "0B6E4F2A-1C3D-4E5F-8A9B-0C1D2E3F4A5B", "name": "Card A", "folderPath": "/Volumes/A",
        "folderBookmarkData": "Ym9vaw==", "preset": "ProRes 4444",
        "nameFormat": [{"kind": "literal", "literal": "S"}, {"kind": "scene"}, {"kind": "timecode", "timecodeFormat": "HHMMSSFF"}],
        "filenameRule": "fixed", "fixedNameFormat": [{"kind": "clipName"}],
        "filenameUsesShortCameraClipID": true, "eraseExisting": false, "isEnabled": true,
        "rotation": 270, "rotationSetByPortraitMode": true, "deinterlace": true,
        "burnInTimecode": true, "burnInSourceName": true, "editWhileIngest": "GrowingProxyV1",
        "fileTypeOverride": "auto", "writeTC": false, "writeCC": false, "autoSplit": "2GB",
        "autoSplitCustomMinutes": 90, "classicDuration": 7200, "classicCreateNewFileAtDuration": false,
        "classicUpdateMovieDurationOnStop": false, "classicLoop": false, "loopRecording": true,
        "loopMinFreeGB": 120.5, "postProcessEnabled": true, "postProcessScriptPath": "/bin/true",
        "postProcessScriptBookmarkData": "AA==", "postProcessMoveToFolder": "/Volumes/B",
        "postProcessMoveToFolderBookmarkData": "AQ==",
        "audioTracks": [{"id": "T1", "name": "Stereo", "channels": 2, "inputChannels": [2, 3],
                         "gainsHundredths": [100, 80], "languageCode": "de"}],
        "audioCodec": "aac", "audioSampleRate": 44100, "audioBitrateKbps": 320,
        "colorSpace": "rec2020HLG", "colorSpaceExplicit": true, "recordResolution": "hd1080p",
        "h264Profile": "high42", "bitrateMode": "manualMbps", "manualBitrateMbps": 120,
        "userSetupTokensByMode": {"drama": [{"kind": "episode"}, {"kind": "counter", "counterFormat": "0001"}]},
        "someFutureKey": 1
    })");
    const SavedDestination d = decoded(golden);
    EXPECT_EQ(d.folderBookmarkData, (std::vector<std::uint8_t>{'b', 'o', 'o', 'k'}));
    EXPECT_EQ(d.nameFormat.at(2), (SavedNamingToken{"timecode", {}, {}, std::string("HHMMSSFF")}));
    EXPECT_EQ(d.fixedNameFormat, (std::vector<SavedNamingToken>{{"clipName", {}, {}, {}}}));
    EXPECT_TRUE(d.filenameUsesShortCameraClipID);
    EXPECT_EQ(d.rotation, 270);
    EXPECT_EQ(d.editWhileIngest, "GrowingProxyV1");
    EXPECT_FALSE(d.writeTC);
    EXPECT_EQ(d.autoSplit, "2GB");
    EXPECT_EQ(d.autoSplitCustomMinutes, 90);
    EXPECT_EQ(d.classicDuration, 7200);
    EXPECT_FALSE(d.classicCreateNewFileAtDuration);
    EXPECT_DOUBLE_EQ(d.loopMinFreeGB, 120.5);
    EXPECT_EQ(d.postProcessMoveToFolderBookmarkData, std::vector<std::uint8_t>{1});
    ASSERT_EQ(d.audioTracks.size(), 1u);
    EXPECT_EQ(d.audioTracks[0], (SavedAudioTrack{"T1", "Stereo", 2, {2, 3}, {100, 80}, "de"}));
    EXPECT_EQ(d.audioBitrateKbps, 320) << "one stereo track keeps AAC at 320";
    EXPECT_EQ(d.colorSpace, "rec2020HLG");
    EXPECT_TRUE(d.colorSpaceFieldPresent);
    EXPECT_EQ(d.recordResolution, "hd1080p");
    EXPECT_EQ(d.h264Profile, "high42");
    EXPECT_EQ(d.bitrateMode, "manualMbps");
    EXPECT_EQ(d.manualBitrateMbps, 120);
    EXPECT_EQ(d.userSetupTokensByMode.at("drama").at(1),
              (SavedNamingToken{"counter", {}, std::string("0001"), {}}));

    QMJSON expected = golden;
    expected.erase("someFutureKey");
    EXPECT_EQ(*toJSON(d), expected) << "an already normal document is written back unchanged";
}
