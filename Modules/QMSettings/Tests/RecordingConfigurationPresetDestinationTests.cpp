#include "RecordingConfigurationPresetTestSupport.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace recording_preset_test_support;
using Settings = RecordingConfigurationPresetDestinationSettings;
using Entry = RecordingConfigurationPresetDestination;
using Track = RecordingConfigurationPresetAudioTrack;
using DecodeKind = SavedRecordDecodingError::Kind;

Track track(const char* id, std::int64_t channels) {
    Track result;
    result.id = uuid(id);
    result.name = "Track " + std::to_string(channels);
    result.channels = channels;
    for (std::int64_t channel = 0; channel < channels; ++channel) {
        result.routes.push_back({channel, 1.0});
    }
    return result;
}

const char* const trackOne = "00000000-0000-0000-0000-000000000001";
const char* const trackTwo = "00000000-0000-0000-0000-000000000002";
const char* const trackThree = "00000000-0000-0000-0000-000000000003";

Settings validSettings() {
    Settings settings;
    settings.audioTracks = {track(trackOne, 2)};
    settings.recordResolution = "hd1080p";
    return settings;
}

std::string failureReason(const QMExpected<Settings, RecordingConfigurationPresetFailure>& result) {
    if (result) {
        return "<passed>";
    }
    const auto* error = result.error().presetError();
    return error ? error->reason().value_or("<no reason>") : "<decoding error>";
}

TEST(RecordingConfigurationPresetDestinationSettings, CaptureTakesRecordingSettings) {
    Destination live = liveDestination();
    live.preset = AVPreset::hevcHigh;
    live.isEnabled = false;
    live.rotation = VideoRotation::cw90;
    live.deinterlace = true;
    live.burnInTimecode = true;
    live.burnInSourceName = true;
    live.writeTC = false;
    live.autoSplit = AutoSplitInterval::min30;
    live.audioTracks = {
        AudioTrackConfig(uuid(trackOne), "Mix", 2, {AudioChannelMap(0, 1.0), AudioChannelMap(1, 0.5)}),
        AudioTrackConfig(uuid(trackTwo), "Boom", 1, {AudioChannelMap(20, 2.5)}, "en")};
    live.audioCodec = RecordingAudioCodec::aac;
    live.audioSampleRate = RecordingAudioSampleRate::hz44100;
    live.audioBitrate = RecordingAudioBitrate::kbps192;
    live.colorSpace = VideoColorSpace::rec2020HLG;
    live.recordResolution = RecordResolution::hd720p;
    live.h264Profile = H264Profile::high42;
    live.bitrateMode = VideoBitrateMode::manualMbps;
    live.manualBitrateMbps = 120;

    const Settings settings(live);
    EXPECT_FALSE(settings.isEnabled);
    EXPECT_EQ(settings.codec, "HEVC (H.265)");
    EXPECT_EQ(settings.rotation, 90);
    EXPECT_TRUE(settings.deinterlace);
    EXPECT_TRUE(settings.burnInTimecode);
    EXPECT_TRUE(settings.burnInSourceName);
    EXPECT_EQ(settings.editWhileIngest, "None");
    EXPECT_EQ(settings.fileTypeOverride, "auto");
    EXPECT_FALSE(settings.writeTC);
    EXPECT_FALSE(settings.writeCC);
    EXPECT_EQ(settings.autoSplit, "30min");
    EXPECT_EQ(settings.autoSplitCustomMinutes, 60);
    EXPECT_EQ(settings.classicDuration, 3600);
    EXPECT_TRUE(settings.classicCreateNewFileAtDuration);
    EXPECT_TRUE(settings.classicUpdateMovieDurationOnStop);
    EXPECT_FALSE(settings.classicLoop);
    ASSERT_EQ(settings.audioTracks.size(), 2U);
    EXPECT_EQ(settings.audioTracks[0], Track(live.audioTracks[0]));
    EXPECT_EQ(settings.audioTracks[1].routes[0].inputChannel, 15);
    EXPECT_EQ(settings.audioTracks[1].routes[0].gain, 2.0);
    EXPECT_EQ(settings.audioCodec, "aac");
    EXPECT_EQ(settings.audioSampleRate, 44100);
    EXPECT_EQ(settings.audioBitrateKbps, 192);
    EXPECT_EQ(settings.colorSpace, "rec2020HLG");
    EXPECT_EQ(settings.h264Profile, "high42");
    EXPECT_EQ(settings.bitrateMode, "manualMbps");
    EXPECT_EQ(settings.manualBitrateMbps, 120);
    EXPECT_EQ(settings.recordResolution, "hd720p");
    EXPECT_TRUE(settings.audioEncodingFieldsPresent);
    EXPECT_TRUE(settings.validate());
}

TEST(RecordingConfigurationPresetDestinationSettings, CaptureStoresTheModeAndBoundaryActuallyUsed) {
    const struct {
        EditWhileIngest mode;
        const char* stored;
    } modes[] = {
        {EditWhileIngest::none, "None"},
        {EditWhileIngest::growingProxy, "None"},
        {EditWhileIngest::segmented, "SegmentedMasterV1"},
        {EditWhileIngest::growingMXF, "GrowingMXFOP1aV1"},
        {EditWhileIngest::legacySegmented, "None"},
        {EditWhileIngest::classic, "None"},
        {EditWhileIngest::legacyClassic, "None"},
    };
    for (const auto& m : modes) {
        Destination live = liveDestination();
        live.editWhileIngest = m.mode;
        EXPECT_EQ(Settings(live).editWhileIngest, m.stored) << m.stored;
    }

    const struct {
        std::int64_t duration;
        bool newFile;
        bool update;
        bool loop;
        std::int64_t storedDuration;
        bool storedNewFile;
        bool storedLoop;
    } boundaries[] = {
        {30, true, true, false, 60, true, false},
        {50000, false, false, false, 43200, false, false},
        {600, true, false, true, 600, false, true},
        {43200, false, true, true, 43200, false, true},
    };
    for (const auto& b : boundaries) {
        Destination live = liveDestination();
        // Written after creation, as a later edit would, so the stored values reach capture unclamped.
        live.classicDuration = b.duration;
        live.classicCreateNewFileAtDuration = b.newFile;
        live.classicUpdateMovieDurationOnStop = b.update;
        live.classicLoop = b.loop;
        live.autoSplitCustomMinutes = 0;
        const Settings settings(live);
        EXPECT_EQ(settings.classicDuration, b.storedDuration) << b.duration;
        EXPECT_EQ(settings.classicCreateNewFileAtDuration, b.storedNewFile) << b.duration;
        EXPECT_EQ(settings.classicUpdateMovieDurationOnStop, b.update) << b.duration;
        EXPECT_EQ(settings.classicLoop, b.storedLoop) << b.duration;
        EXPECT_EQ(settings.autoSplitCustomMinutes, 1);
        EXPECT_TRUE(settings.validate()) << b.duration;
    }
}

TEST(RecordingConfigurationPresetDestinationSettings, JSONWritesAllKeysAndRoundTrips) {
    const Settings settings = validSettings();
    const QMJSON json = toJSON(settings);
    EXPECT_EQ(json.size(), 25U);
    for (const char* key : {"isEnabled",
                            "codec",
                            "rotation",
                            "deinterlace",
                            "burnInTimecode",
                            "burnInSourceName",
                            "editWhileIngest",
                            "fileTypeOverride",
                            "writeTC",
                            "writeCC",
                            "autoSplit",
                            "autoSplitCustomMinutes",
                            "classicDuration",
                            "classicCreateNewFileAtDuration",
                            "classicUpdateMovieDurationOnStop",
                            "classicLoop",
                            "audioTracks",
                            "audioCodec",
                            "audioSampleRate",
                            "audioBitrateKbps",
                            "colorSpace",
                            "h264Profile",
                            "bitrateMode",
                            "manualBitrateMbps",
                            "recordResolution"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    EXPECT_EQ(json["rotation"], 0);
    EXPECT_EQ(json["audioSampleRate"], 48000);
    const auto decoded = fromJSON<Settings>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, settings);

    Settings withoutResolution = settings;
    withoutResolution.recordResolution.reset();
    const QMJSON shorter = toJSON(withoutResolution);
    EXPECT_EQ(shorter.size(), 24U);
    EXPECT_FALSE(shorter.contains("recordResolution"));
    const auto decodedShorter = fromJSON<Settings>(shorter);
    ASSERT_TRUE(decodedShorter);
    EXPECT_FALSE(decodedShorter->recordResolution);
    EXPECT_EQ(*decodedShorter, withoutResolution);

    // Settings read without audio keys still write them.
    QMJSON older = json;
    older.erase("audioCodec");
    older.erase("audioSampleRate");
    older.erase("audioBitrateKbps");
    const auto decodedOlder = fromJSON<Settings>(older);
    ASSERT_TRUE(decodedOlder);
    EXPECT_FALSE(decodedOlder->audioEncodingFieldsPresent);
    EXPECT_EQ(toJSON(*decodedOlder).size(), 25U);
}

TEST(RecordingConfigurationPresetDestinationSettings, ReadingTable) {
    const struct {
        const char* name;
        void (*change)(QMJSON&);
        std::string expected;
        void (*check)(const Settings&);
    } cases[] = {
        {"minutes absent", [](QMJSON& j) { j.erase("autoSplitCustomMinutes"); }, "<passed>",
         [](const Settings& s) { EXPECT_EQ(s.autoSplitCustomMinutes, 60); }},
        {"minutes 0", [](QMJSON& j) { j["autoSplitCustomMinutes"] = 0; }, "<passed>",
         [](const Settings& s) { EXPECT_EQ(s.autoSplitCustomMinutes, 1); }},
        {"minutes 1000", [](QMJSON& j) { j["autoSplitCustomMinutes"] = 1000; }, "<passed>",
         [](const Settings& s) { EXPECT_EQ(s.autoSplitCustomMinutes, 720); }},
        {"minutes null", [](QMJSON& j) { j["autoSplitCustomMinutes"] = nullptr; }, "<passed>",
         [](const Settings& s) { EXPECT_EQ(s.autoSplitCustomMinutes, 60); }},
        {"codec without sample rate", [](QMJSON& j) { j.erase("audioSampleRate"); },
         "destination audio encoding fields must be all present or all absent", nullptr},
        {"only bit rate",
         [](QMJSON& j) {
             j.erase("audioSampleRate");
             j.erase("audioCodec");
         },
         "destination audio encoding fields must be all present or all absent", nullptr},
        {"partial before tracks",
         [](QMJSON& j) {
             j.erase("audioCodec");
             j["audioTracks"] = "broken";
         },
         "destination audio encoding fields must be all present or all absent", nullptr},
        {"all absent, no tracks",
         [](QMJSON& j) {
             j.erase("audioCodec");
             j.erase("audioSampleRate");
             j.erase("audioBitrateKbps");
             j["audioTracks"] = QMJSON::array();
         },
         "<passed>",
         [](const Settings& s) {
             ASSERT_EQ(s.audioTracks.size(), 1U);
             EXPECT_EQ(s.audioTracks[0].name, "dest.audio.default_mono");
             EXPECT_EQ(s.audioTracks[0].channels, 1);
             ASSERT_EQ(s.audioTracks[0].routes.size(), 1U);
             EXPECT_EQ(s.audioTracks[0].routes[0].inputChannel, 0);
             EXPECT_EQ(s.audioTracks[0].languageCode, "");
             EXPECT_EQ(s.audioCodec, "lpcm24");
             EXPECT_EQ(s.audioSampleRate, 48000);
             EXPECT_EQ(s.audioBitrateKbps, 256);
             EXPECT_FALSE(s.audioEncodingFieldsPresent);
             EXPECT_TRUE(s.validate());
         }},
        {"all absent, tracks kept",
         [](QMJSON& j) {
             j.erase("audioCodec");
             j.erase("audioSampleRate");
             j.erase("audioBitrateKbps");
         },
         "<passed>",
         [](const Settings& s) {
             ASSERT_EQ(s.audioTracks.size(), 1U);
             EXPECT_EQ(s.audioTracks[0].channels, 2);
             EXPECT_EQ(s.audioCodec, "lpcm24");
             EXPECT_FALSE(s.audioEncodingFieldsPresent);
         }},
        {"aac 320 with a mono track",
         [](QMJSON& j) {
             j["audioCodec"] = "aac";
             j["audioBitrateKbps"] = 320;
             j["audioTracks"][0]["channels"] = 1;
             j["audioTracks"][0]["routes"] = QMJSON::parse(R"([{"gain":1.0,"inputChannel":0}])");
         },
         "<passed>",
         [](const Settings& s) {
             EXPECT_EQ(s.audioBitrateKbps, 256);
             EXPECT_TRUE(s.validate());
         }},
        {"aac 320 stereo",
         [](QMJSON& j) {
             j["audioCodec"] = "aac";
             j["audioBitrateKbps"] = 320;
         },
         "<passed>", [](const Settings& s) { EXPECT_EQ(s.audioBitrateKbps, 320); }},
        {"lpcm 320 with a mono track kept",
         [](QMJSON& j) {
             j["audioBitrateKbps"] = 320;
             j["audioTracks"][0]["channels"] = 1;
         },
         "<passed>", [](const Settings& s) { EXPECT_EQ(s.audioBitrateKbps, 320); }},
        {"unknown audio codec", [](QMJSON& j) { j["audioCodec"] = "mp3"; },
         "destination audio encoding value is unsupported", nullptr},
        {"unknown sample rate", [](QMJSON& j) { j["audioSampleRate"] = 96000; },
         "destination audio encoding value is unsupported", nullptr},
        {"unknown bit rate", [](QMJSON& j) { j["audioBitrateKbps"] = 100; },
         "destination audio encoding value is unsupported", nullptr},
        {"audio codec of wrong type", [](QMJSON& j) { j["audioCodec"] = 1; }, "<decoding error>", nullptr},
        {"unknown codec reads", [](QMJSON& j) { j["codec"] = "Cinepak"; }, "<passed>",
         [](const Settings& s) { EXPECT_EQ(s.codec, "Cinepak"); }},
        {"manual bit rate kept as stored", [](QMJSON& j) { j["manualBitrateMbps"] = 5000; }, "<passed>",
         [](const Settings& s) { EXPECT_EQ(s.manualBitrateMbps, 5000); }},
        {"missing codec", [](QMJSON& j) { j.erase("codec"); }, "<decoding error>", nullptr},
        {"missing tracks", [](QMJSON& j) { j.erase("audioTracks"); }, "<decoding error>", nullptr},
        {"rotation as text", [](QMJSON& j) { j["rotation"] = "90"; }, "<decoding error>", nullptr},
        {"missing record resolution", [](QMJSON& j) { j.erase("recordResolution"); }, "<passed>",
         [](const Settings& s) { EXPECT_FALSE(s.recordResolution); }},
    };
    const QMJSON base = toJSON(validSettings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMJSON json = base;
        c.change(json);
        const auto decoded = fromJSON<Settings>(json);
        EXPECT_EQ(failureReason(decoded), c.expected);
        if (decoded && c.check != nullptr) {
            c.check(*decoded);
        }
    }
}

TEST(RecordingConfigurationPresetDestinationSettings, DecodingErrorsCarryTheirPath) {
    const QMJSON base = toJSON(validSettings());
    const struct {
        const char* name;
        void (*change)(QMJSON&);
        DecodeKind kind;
        const char* path;
    } cases[] = {
        {"missing codec", [](QMJSON& j) { j.erase("codec"); }, DecodeKind::keyNotFound, "d.codec"},
        {"null deinterlace", [](QMJSON& j) { j["deinterlace"] = nullptr; }, DecodeKind::valueNotFound,
         "d.deinterlace"},
        {"fractional minutes", [](QMJSON& j) { j["autoSplitCustomMinutes"] = 1.5; },
         DecodeKind::dataCorrupted, "d.autoSplitCustomMinutes"},
        {"tracks not a list", [](QMJSON& j) { j["audioTracks"] = QMJSON::object(); },
         DecodeKind::typeMismatch, "d.audioTracks"},
        {"track without id", [](QMJSON& j) { j["audioTracks"][0].erase("id"); }, DecodeKind::keyNotFound,
         "d.audioTracks[0].id"},
        {"sample rate as text", [](QMJSON& j) { j["audioSampleRate"] = "48000"; }, DecodeKind::typeMismatch,
         "d.audioSampleRate"},
        {"resolution as number", [](QMJSON& j) { j["recordResolution"] = 1080; }, DecodeKind::typeMismatch,
         "d.recordResolution"},
    };
    for (const auto& c : cases) {
        QMJSON json = base;
        c.change(json);
        const auto decoded = fromJSON<Settings>(json, "d");
        ASSERT_FALSE(decoded) << c.name;
        const auto* error = decoded.error().decodingError();
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->kind, c.kind) << c.name;
        EXPECT_EQ(error->codingPath, c.path) << c.name;
    }
    EXPECT_NE(fromJSON<Settings>(QMJSON(3)).error().decodingError(), nullptr);
}

TEST(RecordingConfigurationPresetDestinationSettings, DefaultMonoTrackIsNamedThroughTheLookup) {
    QMJSON json = toJSON(validSettings());
    json.erase("audioCodec");
    json.erase("audioSampleRate");
    json.erase("audioBitrateKbps");
    json["audioTracks"] = QMJSON::array();
    const auto decoded =
        fromJSON<Settings>(json, "", [](std::string_view key) { return "[" + std::string(key) + "]"; });
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->audioTracks.size(), 1U);
    EXPECT_EQ(decoded->audioTracks[0].name, "[dest.audio.default_mono]");
}

TEST(RecordingConfigurationPresetDestinationSettings, ValidationRulesInOrder) {
    const std::string unsupported = "destination codec or recording value is unsupported";
    const std::string classicOrTracks = "destination Classic or audio-track value is invalid";
    const struct {
        const char* name;
        void (*change)(Settings&);
        std::string expected;
    } cases[] = {
        {"valid", [](Settings&) {}, "<passed>"},
        {"unknown codec", [](Settings& s) { s.codec = "Cinepak"; }, unsupported},
        {"rotation 45", [](Settings& s) { s.rotation = 45; }, unsupported},
        {"unknown mode", [](Settings& s) { s.editWhileIngest = "Growing"; }, unsupported},
        {"container mp4", [](Settings& s) { s.fileTypeOverride = "mp4"; }, "<passed>"},
        {"unknown container", [](Settings& s) { s.fileTypeOverride = "avi"; }, unsupported},
        {"unknown auto split", [](Settings& s) { s.autoSplit = "45min"; }, unsupported},
        {"unknown colour space", [](Settings& s) { s.colorSpace = "sRGB"; }, unsupported},
        {"unknown resolution", [](Settings& s) { s.recordResolution = "8k"; }, unsupported},
        {"absent resolution", [](Settings& s) { s.recordResolution.reset(); }, "<passed>"},
        {"unknown profile", [](Settings& s) { s.h264Profile = "high50"; }, unsupported},
        {"unknown bit-rate mode", [](Settings& s) { s.bitrateMode = "vbr"; }, unsupported},
        {"unknown audio codec", [](Settings& s) { s.audioCodec = "flac"; }, unsupported},
        {"unknown sample rate", [](Settings& s) { s.audioSampleRate = 32000; }, unsupported},
        {"unknown audio bit rate", [](Settings& s) { s.audioBitrateKbps = 64; }, unsupported},
        {"minutes 0", [](Settings& s) { s.autoSplitCustomMinutes = 0; }, unsupported},
        {"minutes 721", [](Settings& s) { s.autoSplitCustomMinutes = 721; }, unsupported},
        {"minutes 720", [](Settings& s) { s.autoSplitCustomMinutes = 720; }, "<passed>"},
        {"bit rate 0", [](Settings& s) { s.manualBitrateMbps = 0; }, unsupported},
        {"bit rate 401", [](Settings& s) { s.manualBitrateMbps = 401; }, unsupported},
        {"bit rate 400", [](Settings& s) { s.manualBitrateMbps = 400; }, "<passed>"},
        {"unsupported before mode",
         [](Settings& s) {
             s.codec = "";
             s.editWhileIngest = "GrowingProxyV1";
         },
         unsupported},
        {"growing proxy", [](Settings& s) { s.editWhileIngest = "GrowingProxyV1"; },
         "destination edit-while-ingest mode is not available in this build"},
        {"legacy segmented", [](Settings& s) { s.editWhileIngest = "Segmented"; },
         "destination edit-while-ingest mode is not available in this build"},
        {"legacy classic", [](Settings& s) { s.editWhileIngest = "Classic"; },
         "destination edit-while-ingest mode is not available in this build"},
        {"classic writer unavailable", [](Settings& s) { s.editWhileIngest = "ClassicMasterV1"; },
         "destination edit-while-ingest mode is not available in this build"},
        {"segmented without auto split", [](Settings& s) { s.editWhileIngest = "SegmentedMasterV1"; },
         "<passed>"},
        {"segmented with auto split",
         [](Settings& s) {
             s.editWhileIngest = "SegmentedMasterV1";
             s.autoSplit = "30min";
         },
         "Growing recording and Auto Split cannot be enabled together"},
        {"growing MXF with auto split",
         [](Settings& s) {
             s.editWhileIngest = "GrowingMXFOP1aV1";
             s.autoSplit = "2GB";
         },
         "Growing recording and Auto Split cannot be enabled together"},
        {"plain mode with auto split", [](Settings& s) { s.autoSplit = "4hr"; }, "<passed>"},
        {"classic 30 seconds", [](Settings& s) { s.classicDuration = 30; }, classicOrTracks},
        {"classic 43201 seconds", [](Settings& s) { s.classicDuration = 43201; }, classicOrTracks},
        {"classic 60 seconds", [](Settings& s) { s.classicDuration = 60; }, "<passed>"},
        {"loop and new file",
         [](Settings& s) {
             s.classicLoop = true;
             s.classicCreateNewFileAtDuration = true;
         },
         classicOrTracks},
        {"loop alone",
         [](Settings& s) {
             s.classicLoop = true;
             s.classicCreateNewFileAtDuration = false;
         },
         "<passed>"},
        {"32 tracks",
         [](Settings& s) {
             s.audioTracks.clear();
             for (int index = 0; index < 32; ++index) {
                 Track t = track(trackOne, 1);
                 t.id = QMUUID::random();
                 s.audioTracks.push_back(t);
             }
         },
         "<passed>"},
        {"33 tracks",
         [](Settings& s) {
             s.audioTracks.clear();
             for (int index = 0; index < 33; ++index) {
                 Track t = track(trackOne, 1);
                 t.id = QMUUID::random();
                 s.audioTracks.push_back(t);
             }
         },
         classicOrTracks},
        {"no tracks", [](Settings& s) { s.audioTracks.clear(); }, "<passed>"},
        {"malformed track", [](Settings& s) { s.audioTracks[0].channels = 9; }, "audio track is malformed"},
        {"duplicate track ids", [](Settings& s) { s.audioTracks.push_back(track(trackOne, 1)); },
         "destination contains duplicate audio-track ids"},
        {"malformed before duplicate",
         [](Settings& s) {
             s.audioTracks.push_back(track(trackOne, 1));
             s.audioTracks[1].routes.clear();
         },
         "audio track is malformed"},
        {"aac six channels",
         [](Settings& s) {
             s.audioCodec = "aac";
             s.audioTracks = {track(trackOne, 6)};
         },
         "AAC output supports mono or stereo tracks only"},
        {"aac mono",
         [](Settings& s) {
             s.audioCodec = "aac";
             s.audioTracks = {track(trackOne, 1)};
         },
         "<passed>"},
        {"aac 320 mono",
         [](Settings& s) {
             s.audioCodec = "aac";
             s.audioBitrateKbps = 320;
             s.audioTracks = {track(trackOne, 2), track(trackTwo, 1)};
         },
         "AAC 320 kbps requires stereo tracks"},
        {"aac 320 stereo",
         [](Settings& s) {
             s.audioCodec = "aac";
             s.audioBitrateKbps = 320;
         },
         "<passed>"},
        {"lpcm six channels", [](Settings& s) { s.audioTracks = {track(trackOne, 6)}; }, "<passed>"},
    };
    for (const auto& c : cases) {
        Settings settings = validSettings();
        c.change(settings);
        EXPECT_EQ(reasonOf(settings.validate()), c.expected) << c.name;
    }
}

TEST(RecordingConfigurationPresetDestinationSettings, ApplyingSetsRecordingFieldsAndKeepsTheRest) {
    Destination live = liveDestination(destinationA, "Main");
    live.audioTracks = {AudioTrackConfig(uuid(trackThree), "Live", 1)};
    live.folderBookmarkData = std::vector<std::uint8_t>{1, 2, 3};
    live.postProcessEnabled = true;
    live.postProcessScriptPath = "/usr/local/bin/after";
    live.nameFormat = {};
    live.loopRecording = true;
    live.loopMinFreeGB = 12.0;
    live.eraseExisting = true;
    live.rotationSetByPortraitMode = true;
    live.recordResolution = RecordResolution::uhd2160p;

    Settings stored = validSettings();
    stored.codec = "DNxHR HQ";
    stored.rotation = 180;
    stored.audioTracks = {track(trackOne, 2), track(trackTwo, 1), track(trackThree, 1)};
    stored.colorSpace = "rec709";
    stored.autoSplit = "custom";
    stored.autoSplitCustomMinutes = 90;
    stored.h264Profile = "mainAuto";
    stored.bitrateMode = "manualMbps";
    stored.manualBitrateMbps = 80;
    stored.fileTypeOverride = "mov";
    stored.writeCC = true;

    const auto applied = stored.applying(live);
    ASSERT_TRUE(applied);
    const Destination& result = *applied;
    EXPECT_EQ(result.preset, AVPreset::dnxHR_HQ);
    EXPECT_EQ(result.rotation, VideoRotation::cw180);
    EXPECT_FALSE(result.rotationSetByPortraitMode);
    EXPECT_EQ(result.autoSplit, AutoSplitInterval::custom);
    EXPECT_EQ(result.autoSplitCustomMinutes, 90);
    EXPECT_EQ(result.fileTypeOverride, FileTypeOverride::auto_);
    EXPECT_FALSE(result.writeCC);
    ASSERT_EQ(result.audioTracks.size(), 3U);
    // The first track keeps the live identifier; the others get new ones, never the stored ones.
    EXPECT_EQ(result.audioTracks[0].id, uuid(trackThree));
    EXPECT_EQ(result.audioTracks[0].channels, 2);
    EXPECT_NE(result.audioTracks[1].id, uuid(trackTwo));
    EXPECT_NE(result.audioTracks[2].id, uuid(trackThree));
    EXPECT_NE(result.audioTracks[1].id, result.audioTracks[2].id);
    EXPECT_EQ(result.colorSpace, VideoColorSpace::rec709);
    EXPECT_TRUE(result.colorSpaceSetExplicitly);
    EXPECT_EQ(result.recordResolution, RecordResolution::hd1080p);
    EXPECT_EQ(result.h264Profile, H264Profile::mainAuto);
    EXPECT_EQ(result.bitrateMode, VideoBitrateMode::manualMbps);
    EXPECT_EQ(result.manualBitrateMbps, 80);
    EXPECT_FALSE(result.eraseExisting);
    // What the preset does not carry stays.
    EXPECT_EQ(result.id, live.id);
    EXPECT_EQ(result.name, live.name);
    EXPECT_EQ(result.folderPath, live.folderPath);
    EXPECT_EQ(result.folderBookmarkData, live.folderBookmarkData);
    EXPECT_EQ(result.nameFormat, live.nameFormat);
    EXPECT_TRUE(result.postProcessEnabled);
    EXPECT_EQ(result.postProcessScriptPath, live.postProcessScriptPath);
    EXPECT_TRUE(result.loopRecording);
    EXPECT_EQ(result.loopMinFreeGB, 12.0);
    EXPECT_TRUE(stored.changesRecordingSettings(live));
    // The caller's destination is untouched.
    EXPECT_TRUE(live.eraseExisting);
}

TEST(RecordingConfigurationPresetDestinationSettings, ApplyingMarksOnlyRealChanges) {
    Destination live = liveDestination();
    live.colorSpace = VideoColorSpace::rec709;
    live.colorSpaceSetExplicitly = false;
    live.rotation = VideoRotation::cw90;
    live.rotationSetByPortraitMode = true;
    live.recordResolution = RecordResolution::hd720p;

    Settings same(live);
    same.recordResolution.reset();
    const auto applied = same.applying(live);
    ASSERT_TRUE(applied);
    EXPECT_FALSE(applied->colorSpaceSetExplicitly);
    EXPECT_TRUE(applied->rotationSetByPortraitMode);
    EXPECT_EQ(applied->recordResolution, RecordResolution::hd720p);
    EXPECT_FALSE(same.changesRecordingSettings(live));
}

TEST(RecordingConfigurationPresetDestinationSettings, GrowingModeTurnsLoopRecordingOff) {
    Destination live = liveDestination();
    live.loopRecording = true;
    Settings stored(live);
    stored.editWhileIngest = "GrowingMXFOP1aV1";
    const auto applied = stored.applying(live);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->editWhileIngest, EditWhileIngest::growingMXF);
    EXPECT_FALSE(applied->loopRecording);
    EXPECT_EQ(applied->autoSplit, AutoSplitInterval::off);
}

TEST(RecordingConfigurationPresetDestinationSettings, AppliedAACRateFollowsTheNewTracks) {
    // Validation keeps 320 kbit/s to stereo tracks, so an applied 320 stays.
    Destination live = liveDestination();
    Settings stored = validSettings();
    stored.audioCodec = "aac";
    stored.audioBitrateKbps = 320;
    const auto applied = stored.applying(live);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->audioCodec, RecordingAudioCodec::aac);
    EXPECT_EQ(applied->audioBitrate, RecordingAudioBitrate::kbps320);
    EXPECT_EQ(applied->audioSampleRate, RecordingAudioSampleRate::hz48000);
}

TEST(RecordingConfigurationPresetDestinationSettings, RefusedApplicationCountsAsAChange) {
    const Destination live = liveDestination();
    Settings stored(live);
    EXPECT_FALSE(stored.changesRecordingSettings(live));
    stored.editWhileIngest = "GrowingProxyV1";
    const auto applied = stored.applying(live);
    ASSERT_FALSE(applied);
    EXPECT_EQ(reasonOf(applied), "destination edit-while-ingest mode is not available in this build");
    EXPECT_TRUE(stored.changesRecordingSettings(live));
}

TEST(RecordingConfigurationPresetDestinationSettings, ChangesRecordingSettingsIgnoresWhatIsNotCarried) {
    const Destination live = liveDestination();
    Destination moved = live;
    moved.folderPath = "/elsewhere";
    moved.postProcessEnabled = true;
    moved.eraseExisting = true;
    EXPECT_FALSE(Settings(live).changesRecordingSettings(moved));

    Settings oneMore(live);
    oneMore.audioTracks.push_back(track(trackTwo, 1));
    EXPECT_TRUE(oneMore.changesRecordingSettings(live));

    // Stored track identifiers are never applied, so they alone change nothing.
    Settings otherTrackIDs(live);
    for (Track& stored : otherTrackIDs.audioTracks) {
        stored.id = QMUUID::random();
    }
    EXPECT_FALSE(otherTrackIDs.changesRecordingSettings(live));

    Settings differentCodec(live);
    differentCodec.codec = "ProRes 422 HQ";
    EXPECT_TRUE(differentCodec.changesRecordingSettings(live));
}

TEST(RecordingConfigurationPresetDestination, CaptureValidationAndJSON) {
    const Destination live = liveDestination(destinationB, "Backup");
    const Entry entry(live);
    EXPECT_EQ(entry.destinationID, destinationB);
    EXPECT_EQ(entry.displayName, "Backup");
    EXPECT_EQ(entry.settings, Settings(live));
    EXPECT_TRUE(entry.validate());

    const QMJSON json = toJSON(entry);
    EXPECT_EQ(json.size(), 3U);
    EXPECT_EQ(json["destinationID"], "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    EXPECT_EQ(json["displayName"], "Backup");
    const auto decoded = fromJSON<Entry>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, entry);

    QMJSON lower = json;
    lower["destinationID"] = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
    ASSERT_TRUE(fromJSON<Entry>(lower));
    EXPECT_EQ(fromJSON<Entry>(lower)->destinationID, destinationB);

    const struct {
        const char* name;
        void (*change)(QMJSON&);
        DecodeKind kind;
        const char* path;
    } cases[] = {
        {"no id", [](QMJSON& j) { j.erase("destinationID"); }, DecodeKind::keyNotFound, "e.destinationID"},
        {"bad id", [](QMJSON& j) { j["destinationID"] = "B"; }, DecodeKind::dataCorrupted, "e.destinationID"},
        {"no name", [](QMJSON& j) { j.erase("displayName"); }, DecodeKind::keyNotFound, "e.displayName"},
        {"no settings", [](QMJSON& j) { j.erase("settings"); }, DecodeKind::keyNotFound, "e.settings"},
        {"settings member", [](QMJSON& j) { j["settings"].erase("writeTC"); }, DecodeKind::keyNotFound,
         "e.settings.writeTC"},
    };
    for (const auto& c : cases) {
        QMJSON changed = json;
        c.change(changed);
        const auto refused = fromJSON<Entry>(changed, "e");
        ASSERT_FALSE(refused) << c.name;
        ASSERT_NE(refused.error().decodingError(), nullptr) << c.name;
        EXPECT_EQ(refused.error().decodingError()->kind, c.kind) << c.name;
        EXPECT_EQ(refused.error().decodingError()->codingPath, c.path) << c.name;
    }
    QMJSON partial = json;
    partial["settings"].erase("audioCodec");
    const auto refused = fromJSON<Entry>(partial);
    ASSERT_FALSE(refused);
    ASSERT_NE(refused.error().presetError(), nullptr);
    EXPECT_EQ(refused.error().presetError()->reason(),
              "destination audio encoding fields must be all present or all absent");
}

TEST(RecordingConfigurationPresetDestination, DisplayNameIsCheckedBeforeSettings) {
    Entry entry(liveDestination());
    entry.displayName = std::string(512, 'x');
    EXPECT_TRUE(entry.validate());
    entry.displayName = "";
    EXPECT_TRUE(entry.validate());
    entry.displayName = std::string(513, 'x');
    entry.settings.codec = "nothing";
    EXPECT_EQ(reasonOf(entry.validate()), "destination display name is too long");
    entry.displayName = "Main";
    EXPECT_EQ(reasonOf(entry.validate()), "destination codec or recording value is unsupported");
}

} // namespace
