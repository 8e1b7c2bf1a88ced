#include "SavedSourceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace saved_source_test_support;
using Kind = SavedRecordDecodingError::Kind;

// Every one of the 125 members, none at its default.
constexpr const char* goldenSource = R"({
  "deviceIDHex": "4000000000010003", "displayName": "A Cam", "recordingName": "Unit A",
  "destinationIDs": ["6F1C2D4E-0A1B-4C5D-8E9F-0123456789AB", "00000000-0000-0000-0000-000000000001"],
  "videoFormat": "2160p29.97", "pixelFormat": "8bit YUV", "audioBits": 32, "audioChannels": 16,
  "audioDelayFrames": -2, "timecodeSource": "Audio LTC", "isRecordFlagEnabled": true, "audioPhaseInvert": true,
  "preRecordSeconds": 10, "inputConnectionPref": 4, "backend": "aja",
  "uvcCaptureFormatSelection": {"automatic": false, "formatID": "fmt-7", "frameDurationTimescale": 30000,
                                "frameDurationValue": 1001},
  "captureFormatSelection": {"automatic": false, "displayMode": 1920234547, "pixelFormat": 1983000880},
  "ajaCaptureLinkArrangement": 2, "audioChannelMapFlat": [0, 100, 3, 50],
  "fullGateEnabled": true, "fullGateHudLeft": 0.1, "fullGateHudRight": 0.2, "fullGateHudTop": 0.9,
  "fullGateHudBottom": 0.4, "fullGatePreviewEnabled": true,
  "metadata": {"clipName": "A001C002", "scene": "5", "fps": 25.0},
  "autoRecordTriggerMode": "hudRec", "recordFlagPreset": "custom", "customRecordFlagMask": 4294967295,
  "customRecordFlagMaskAxis": "dbb", "autoRecordStopImmediately": true, "autoRecordStopDelaySeconds": 2.5,
  "recordFlagPacketDropoutPolicy": "noStop", "recordFlagOutageResumePolicy": "resumeNewTake",
  "hudRecDisplayStyle": "dot", "hudRecROIMode": "manual", "hudRecROILeft": 0.1, "hudRecROIRight": 0.2,
  "hudRecROITop": -1.0, "hudRecROIBottom": 0.4, "hudRecROILockedSignature": "1920x1080@25",
  "volume": 0.5, "muted": false, "audioRecOnly": true, "audioStbyOnly": true,
  "inputColorSpace": "arriLogC4",
  "acesLiveMonitoring": {"version": "2.0", "inputEncoding": "ARRI LogC4", "outputDisplay": "sRGB",
                         "outputView": "SDR Video"},
  "signalInterpretation": "rec2020HLG", "automaticSignalFallback": "rec2020PQ", "autoFillFromSDI": false,
  "lutPath": "/Looks/show.cube", "lutApplyToRecording": true, "lutStrength": 0.75, "cdlEnabled": true,
  "cdlSlope": [1.1, 1.0, 0.9, 2.0], "cdlOffset": [0.01, 0.0, -0.01], "cdlPower": [1.0, 1.2, 1.0],
  "cdlSaturation": 0.8, "cdlProcessingStyle": 2, "cdlAmount": 0.5, "cdlApplyToRecording": true,
  "advancedColorEnabled": true, "advancedColorGraphData": "AAEC/w==", "advancedColorApplyToRecording": true,
  "lutBypassMaster": true, "lutBookmarkData": "Ym9va21hcms=",
  "audioSourceIDHex": "0000000000010004", "audioSourceDeviceUID": "uid-b", "externalAudioDeviceUID": "ext-1",
  "captureAudioInputSource": "analog", "deviceUID": "uid-a", "deviceName": "Kona 5",
  "overlayEnabled": false, "overlayShowCenterCross": true, "overlayGridMode": "thirds",
  "overlayLetterboxRatio": "2.39", "overlayRotation": 45, "overlayFlipH": true, "overlayFlipV": true,
  "overlayMetadataPinned": true, "overlayMetadataStrip": 0.07, "overlayApplyToRecording": true,
  "overlayScale": 1.5, "overlayAutoDetectFrame": true, "cdlLift": [0.1, 0.2, 0.3],
  "compositeMode": 5, "compositeOpacity": 0.25, "compositeWipe": 0.75, "compositeWipeAngle": 45.0,
  "compositeWipeFeather": 0.1, "compositeDiffGain": 2.0, "compositeKeyInvert": true, "compositeKeyChoke": 0.2,
  "compositeShowMatte": true, "compositeBlendMode": 4, "compositePlateOffsetX": -0.1,
  "compositePlateOffsetY": 0.2, "compositePlateScale": 1.25, "compositeKeyEnabled": true,
  "compositeKeyType": 1, "compositeKeyColor": [0.1, 0.2, 0.9], "compositeKeySimilarity": 0.3,
  "compositeKeySmoothness": 0.2, "compositeKeySpill": 0.6, "compositeMatteBlack": 0.05,
  "compositeMatteWhite": 0.95, "compositePlateFG": true, "compositeKeyTargetPlate": true,
  "compositeApplyToRecording": true, "maskEnabled": true, "maskShape": 1, "maskCenterX": 0.4,
  "maskCenterY": 0.6, "maskRadiusX": 0.2, "maskRadiusY": 0.25, "maskRotation": 400.0, "maskFeather": 0.1,
  "maskInvert": true, "previewDisplayMode": 2, "monitorAssistMode": 7, "falseColorOpacity": 0.75,
  "falseColorIgnoreLook": false, "zebraIRE": 0.7, "peakThreshold": 0.2, "peakColor": 3
})";

SavedSource goldenExpected() {
    SavedClipMetadata metadata;
    metadata.clipName = "A001C002";
    metadata.scene = "5";
    metadata.fps = 25.0;
    SavedSource s("4000000000010003", "A Cam", "Unit A",
                  {"6F1C2D4E-0A1B-4C5D-8E9F-0123456789AB", "00000000-0000-0000-0000-000000000001"},
                  "2160p29.97", "8bit YUV", 32, 16, -2, "Audio LTC", true, true, 10, 4, {0, 100, 3, 50}, true,
                  0.1, 0.2, 0.9, 0.4, metadata, "hudRec", "custom", 4294967295u, "dbb", "dot", "manual", 0.1,
                  0.2, -1.0, 0.4, "1920x1080@25", 0.5, false, true, true, "arriLogC4",
                  ACESLiveMonitoringConfiguration{"2.0", "ARRI LogC4", "sRGB", "SDR Video"}, "rec2020HLG",
                  "rec2020PQ", false, true, "/Looks/show.cube", true, true, {1.1, 1.0, 0.9, 2.0},
                  {0.01, 0.0, -0.01}, {1.0, 1.2, 1.0}, 0.8, 0.5, CDLProcessingStyle::ascNoClamp, true, 0.75,
                  true, std::vector<std::uint8_t>{'b', 'o', 'o', 'k', 'm', 'a', 'r', 'k'}, "0000000000010004",
                  "uid-b", "uid-a");
    s.backend = "aja";
    s.uvcCaptureFormatSelection.automatic = false;
    s.uvcCaptureFormatSelection.formatID = "fmt-7";
    s.uvcCaptureFormatSelection.frameDurationTimescale = 30000;
    s.uvcCaptureFormatSelection.frameDurationValue = 1001;
    s.captureFormatSelection.automatic = false;
    s.captureFormatSelection.displayMode = 1920234547;
    s.captureFormatSelection.pixelFormat = 1983000880;
    s.ajaCaptureLinkArrangement = 2;
    s.autoRecordStopImmediately = true;
    s.autoRecordStopDelaySeconds = 2.5;
    s.recordFlagPacketDropoutPolicy = "noStop";
    s.recordFlagOutageResumePolicy = "resumeNewTake";
    s.advancedColorEnabled = true;
    s.advancedColorGraphData = std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0xFF};
    s.advancedColorApplyToRecording = true;
    s.externalAudioDeviceUID = "ext-1";
    s.captureAudioInputSource = "analog";
    s.deviceName = "Kona 5";
    s.overlayEnabled = false;
    s.overlayShowCenterCross = true;
    s.overlayGridMode = "thirds";
    s.overlayLetterboxRatio = "2.39";
    s.overlayRotation = 45;
    s.overlayFlipH = true;
    s.overlayFlipV = true;
    s.overlayMetadataPinned = true;
    s.overlayMetadataStrip = 0.07;
    s.overlayApplyToRecording = true;
    s.overlayScale = 1.5;
    s.overlayAutoDetectFrame = true;
    s.cdlLift = {0.1, 0.2, 0.3};
    s.compositeMode = 5;
    s.compositeOpacity = 0.25;
    s.compositeWipe = 0.75;
    s.compositeWipeAngle = 45.0;
    s.compositeWipeFeather = 0.1;
    s.compositeDiffGain = 2.0;
    s.compositeKeyInvert = true;
    s.compositeKeyChoke = 0.2;
    s.compositeShowMatte = true;
    s.compositeBlendMode = 4;
    s.compositePlateOffsetX = -0.1;
    s.compositePlateOffsetY = 0.2;
    s.compositePlateScale = 1.25;
    s.compositeKeyEnabled = true;
    s.compositeKeyType = 1;
    s.compositeKeyColor = {0.1, 0.2, 0.9};
    s.compositeKeySimilarity = 0.3;
    s.compositeKeySmoothness = 0.2;
    s.compositeKeySpill = 0.6;
    s.compositeMatteBlack = 0.05;
    s.compositeMatteWhite = 0.95;
    s.compositePlateFG = true;
    s.compositeKeyTargetPlate = true;
    s.compositeApplyToRecording = true;
    s.maskEnabled = true;
    s.maskShape = 1;
    s.maskCenterX = 0.4;
    s.maskCenterY = 0.6;
    s.maskRadiusX = 0.2;
    s.maskRadiusY = 0.25;
    s.maskRotation = 400.0;
    s.maskFeather = 0.1;
    s.maskInvert = true;
    s.previewDisplayMode = 2;
    s.monitorAssistMode = 7;
    s.falseColorOpacity = 0.75;
    s.falseColorIgnoreLook = false;
    s.zebraIRE = 0.7;
    s.peakThreshold = 0.2;
    s.peakColor = 3;
    return s;
}

TEST(SavedSource, GoldenObjectDecodesEveryMember) {
    auto source = decode(goldenSource);
    ASSERT_TRUE(source) << source.error().description();
    EXPECT_EQ(*source, goldenExpected());
}

TEST(SavedSource, GoldenRecordRoundTripsWithAllMembers) {
    const SavedSource source = goldenExpected();
    auto json = toJSON(source);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->size(), 125u);
    auto back = fromJSON<SavedSource>(*json);
    ASSERT_TRUE(back) << back.error().description();
    EXPECT_EQ(*back, source);
    // The document writer's indented, sorted text reads back the same way.
    auto reparsed = qm_settings_json::parse(qm_settings_json::dumpIndented(*json).value());
    ASSERT_TRUE(reparsed);
    EXPECT_EQ(fromJSON<SavedSource>(*reparsed).value(), source);
}

TEST(SavedSource, RequiredMembersAloneGiveTheDefaults) {
    const SavedSource source = decodedWith(QMJSON::object());
    SavedSource expected("0000000000010002", "Cam A", "", {"6F1C2D4E-0A1B-4C5D-8E9F-0123456789AB"}, "auto",
                         "10bit YUV", 24, 2, 0, "SDI Embedded", true, false, 0, 0, {}, false, 0.03, 0.03,
                         0.08, 0.08, SavedClipMetadata{}, "recordFlag", "auto", 8, "userbits", std::nullopt,
                         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                         1.0, true, false, false, "rec709", std::nullopt, "auto", "rec709SDR", true, false,
                         "", false, false, {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, 1.0, 1.0,
                         CDLProcessingStyle::legacy, false, 1.0, false, std::nullopt, "", "", "");
    // Older records without these two members read as the values of their time.
    expected.recordFlagPreset = "autoBGF0";
    expected.customRecordFlagMaskAxis = "dbb";
    // A record with no "metadata" member holds the default metadata, camera values included.
    EXPECT_TRUE(source.metadata.v3ValueFieldsPresent);
    EXPECT_EQ(source, expected);
    EXPECT_EQ(source.backend, "");
    EXPECT_EQ(source.captureAudioInputSource, "embedded");
    EXPECT_EQ(source.uvcCaptureFormatSelection, UVCCaptureFormatSelection::auto_());
    EXPECT_EQ(source.captureFormatSelection, CaptureInputFormatSelection::auto_());
}

TEST(SavedSource, MissingRequiredMemberFailsWithKeyNotFound) {
    const QMJSON required = requiredMembers();
    ASSERT_EQ(required.size(), 11u);
    for (auto it = required.begin(); it != required.end(); ++it) {
        QMJSON json = requiredMembers();
        json.erase(it.key());
        auto source = fromJSON<SavedSource>(json);
        ASSERT_FALSE(source) << it.key();
        EXPECT_EQ(source.error(), (SavedRecordDecodingError{Kind::keyNotFound, it.key()}));
        json[it.key()] = nullptr;
        source = fromJSON<SavedSource>(json);
        ASSERT_FALSE(source) << it.key();
        EXPECT_EQ(source.error(), (SavedRecordDecodingError{Kind::valueNotFound, it.key()}));
    }
}

TEST(SavedSource, WrongFormsFailTheRecord) {
    struct Case {
        QMJSON extra;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {{{"volume", "loud"}}, Kind::typeMismatch, "volume"},
        {{{"audioBits", "24"}}, Kind::typeMismatch, "audioBits"},
        {{{"audioBits", 24.5}}, Kind::dataCorrupted, "audioBits"},
        {{{"audioDelayFrames", 18446744073709551615ULL}}, Kind::dataCorrupted, "audioDelayFrames"},
        {{{"destinationIDs", "id"}}, Kind::typeMismatch, "destinationIDs"},
        {{{"destinationIDs", {"a", 1}}}, Kind::typeMismatch, "destinationIDs[1]"},
        {{{"isRecordFlagEnabled", 1}}, Kind::typeMismatch, "isRecordFlagEnabled"},
        {{{"backend", 3}}, Kind::typeMismatch, "backend"},
        {{{"audioChannelMapFlat", {0, 1.5}}}, Kind::dataCorrupted, "audioChannelMapFlat[1]"},
        {{{"uvcCaptureFormatSelection", "auto"}}, Kind::typeMismatch, "uvcCaptureFormatSelection"},
        {{{"captureFormatSelection", {{"automatic", true}}}}, Kind::keyNotFound, "captureFormatSelection"},
        {{{"metadata", {{"fps", "fast"}}}}, Kind::typeMismatch, "metadata.fps"},
        {{{"metadata", 1}}, Kind::typeMismatch, "metadata"},
        {{{"muted", "yes"}}, Kind::typeMismatch, "muted"},
        {{{"audioSourceIDHex", false}}, Kind::typeMismatch, "audioSourceIDHex"},
    };
    for (const Case& c : cases) {
        auto source = fromJSON<SavedSource>(withMembers(c.extra));
        ASSERT_FALSE(source) << c.extra.dump();
        EXPECT_EQ(source.error(), (SavedRecordDecodingError{c.kind, c.path})) << c.extra.dump();
    }
}

TEST(SavedSource, ReadingOrderDecidesWhichFailureIsReported) {
    struct Case {
        QMJSON extra;
        const char* path;
    };
    const Case cases[] = {
        {{{"fullGatePreviewEnabled", 1}, {"autoFillFromSDI", 1}}, "autoFillFromSDI"},
        {{{"fullGatePreviewEnabled", 1}, {"metadata", 1}}, "metadata"},
        {{{"cdlProcessingStyle", 9}, {"cdlAmount", "x"}}, "cdlAmount"},
        {{{"lutBypassMaster", 1}, {"lutBookmarkData", 1}}, "lutBookmarkData"},
        {{{"deviceName", 1}, {"deviceIDHex", 1}}, "deviceIDHex"},
        {{{"peakColor", "red"}, {"volume", "loud"}}, "volume"},
    };
    for (const Case& c : cases) {
        auto source = fromJSON<SavedSource>(withMembers(c.extra));
        ASSERT_FALSE(source) << c.extra.dump();
        EXPECT_EQ(source.error().codingPath, c.path) << c.extra.dump();
    }
}

TEST(SavedSource, NonObjectFails) {
    for (const char* text : {"[]", "null", "3", "\"source\""}) {
        auto source = decode(text);
        ASSERT_FALSE(source) << text;
        EXPECT_EQ(source.error().kind, Kind::typeMismatch);
    }
}

TEST(SavedSource, InputConnectionPrefKeepsOnlyExactConnectorCodes) {
    struct Case {
        QMJSON stored;
        std::int64_t expected;
    };
    const Case cases[] = {
        {4, 4},       {1, 1}, {2147483648LL, 2147483648LL}, {3, 0}, {0, 0}, {-8, 0}, {4294967296LL, 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodedWith({{"inputConnectionPref", c.stored}}).inputConnectionPref, c.expected)
            << c.stored.dump();
    }
}

TEST(SavedSource, AJALinkArrangementKeepsOnlyKnownCodes) {
    struct Case {
        std::int64_t stored;
        std::int64_t expected;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{1LL << 40, 0}}) {
        EXPECT_EQ(decodedWith({{"ajaCaptureLinkArrangement", c.stored}}).ajaCaptureLinkArrangement,
                  c.expected)
            << c.stored;
    }
}

TEST(SavedSource, UnnamedMembersAreIgnored) {
    EXPECT_EQ(decodedWith({{"isEnabled", "yes"}, {"id", 4}}), decodedWith(QMJSON::object()));
}

TEST(SavedSource, BackendTextIsKeptVerbatim) {
    const SavedSource source = decodedWith({{"backend", "thunderbolt"}});
    EXPECT_EQ(source.backend, "thunderbolt");
    EXPECT_EQ(toJSON(source).value()["backend"], "thunderbolt");
}

TEST(SavedSource, OptionalFieldsAreWrittenOnlyWhenPresent) {
    const SavedSource source = decodedWith(QMJSON::object());
    const QMJSON json = toJSON(source).value();
    for (const char* key :
         {"recordFlagPacketDropoutPolicy", "recordFlagOutageResumePolicy", "hudRecDisplayStyle",
          "hudRecROIMode", "hudRecROILeft", "hudRecROIRight", "hudRecROITop", "hudRecROIBottom",
          "hudRecROILockedSignature", "acesLiveMonitoring", "advancedColorGraphData", "lutBookmarkData"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json.size(), 113u);
    ASSERT_TRUE(json.contains("metadata"));
    EXPECT_EQ(json["metadata"], toJSON(SavedClipMetadata{}).value());
    EXPECT_EQ(fromJSON<SavedSource>(json).value(), source);
}

TEST(SavedSource, NonFiniteDoublesCannotBeWritten) {
    struct Case {
        void (*change)(SavedSource&);
        const char* path;
    };
    const Case cases[] = {
        {[](SavedSource& s) { s.volume = std::numeric_limits<double>::infinity(); }, "volume"},
        {[](SavedSource& s) {
             s.cdlSlope = {1.0, std::numeric_limits<double>::quiet_NaN(), 1.0};
         },
         "cdlSlope[1]"},
        {[](SavedSource& s) { s.hudRecROITop = -std::numeric_limits<double>::infinity(); }, "hudRecROITop"},
        {[](SavedSource& s) { s.metadata.fps = std::numeric_limits<double>::quiet_NaN(); }, "metadata.fps"},
    };
    for (const Case& c : cases) {
        SavedSource source = decodedWith(QMJSON::object());
        c.change(source);
        auto json = toJSON(source);
        ASSERT_FALSE(json) << c.path;
        EXPECT_EQ(json.error().codingPath, c.path);
    }
}

TEST(SavedSource, DeviceIDHexTextIsSixteenLowerCaseDigits) {
    EXPECT_EQ(SavedSource::deviceIDHexText(0x10002), "0000000000010002");
    EXPECT_EQ(SavedSource::deviceIDHexText(0x1800000000000003LL), "1800000000000003");
    EXPECT_EQ(SavedSource::deviceIDHexText(-1), "ffffffffffffffff");
    EXPECT_EQ(SavedSource::deviceIDHexText(0x4000ABCD00010002LL), "4000abcd00010002");
}

TEST(SavedSource, HostileDocumentsNeverCrash) {
    const char* texts[] = {
        R"({"deviceIDHex": 1e400})",
        R"({"metadata": {"keywords": [[[[[]]]]]}})",
        R"({"audioChannelMapFlat": [1e300, -1e300]})",
        R"({"customRecordFlagMask": 4294967296})",
    };
    for (const char* text : texts) {
        auto json = qm_settings_json::parse(text);
        if (!json) {
            continue;
        }
        EXPECT_FALSE(fromJSON<SavedSource>(withMembers(*json))) << text;
    }
    // A number beyond the double range either fails to parse or reads as infinity, which then
    // cannot be written (never as null).
    if (auto huge = qm_settings_json::parse(R"({"volume": 1e400})")) {
        if (auto source = fromJSON<SavedSource>(withMembers(*huge))) {
            EXPECT_FALSE(toJSON(*source));
        }
    }
    std::string deep(10000, '[');
    EXPECT_FALSE(qm_settings_json::parse(deep));
}

} // namespace
