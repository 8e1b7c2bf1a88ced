#include "RecordingConfigurationPresetTestSupport.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace recording_preset_test_support;
using Document = RecordingConfigurationPresetDocument;

// One source recording to one destination with one stereo track, captured at a fractional second.
Document goldenDocument() {
    Source source = liveSource();
    source.destinationIDs = {destinationA};
    source.metadata.scene = std::string("1");
    Destination destination = liveDestination(destinationA, "Main");
    destination.audioTracks = {AudioTrackConfig(uuid("00000000-0000-0000-0000-000000000001"), "Mix", 2,
                                                {AudioChannelMap(0, 1.0), AudioChannelMap(1, 0.5)}, "en")};
    return Document::capture("Stage A", {source}, {destination}, presetID,
                             QMDate::fromUnixSeconds(1700000000.25))
        .value();
}

// Keys sorted at every level, one member per line, dates in whole seconds.
constexpr std::string_view goldenText = R"GOLDEN({
  "createdAt": "2023-11-14T22:13:20Z",
  "destinations": [
    {
      "destinationID": "11111111-2222-3333-4444-555555555555",
      "displayName": "Main",
      "settings": {
        "audioBitrateKbps": 256,
        "audioCodec": "lpcm24",
        "audioSampleRate": 48000,
        "audioTracks": [
          {
            "channels": 2,
            "id": "00000000-0000-0000-0000-000000000001",
            "languageCode": "en",
            "name": "Mix",
            "routes": [
              {
                "gain": 1.0,
                "inputChannel": 0
              },
              {
                "gain": 0.5,
                "inputChannel": 1
              }
            ]
          }
        ],
        "autoSplit": "off",
        "autoSplitCustomMinutes": 60,
        "bitrateMode": "auto",
        "burnInSourceName": false,
        "burnInTimecode": false,
        "classicCreateNewFileAtDuration": true,
        "classicDuration": 3600,
        "classicLoop": false,
        "classicUpdateMovieDurationOnStop": true,
        "codec": "ProRes 422 Proxy",
        "colorSpace": "followInput",
        "deinterlace": false,
        "editWhileIngest": "None",
        "fileTypeOverride": "auto",
        "h264Profile": "highAuto",
        "isEnabled": true,
        "manualBitrateMbps": 50,
        "recordResolution": "auto",
        "rotation": 0,
        "writeCC": false,
        "writeTC": true
      }
    }
  ],
  "id": "01234567-89AB-CDEF-0123-456789ABCDEF",
  "name": "Stage A",
  "schemaVersion": 3,
  "sources": [
    {
      "identity": {
        "deviceName": "AJA Io 4K",
        "deviceUID": "AJA:1234567:ch1",
        "displayName": "Cam A",
        "runtimeIDHex": "1000000000000002"
      },
      "settings": {
        "automation": {
          "autoFillFromSDI": true,
          "customRecordFlagMask": 8,
          "customRecordFlagMaskAxis": "userbits",
          "hudRecDisplayStyle": "text",
          "hudRecROIMode": "learned",
          "isRecordFlagEnabled": true,
          "preRecordSeconds": 0,
          "recordFlagPreset": "auto",
          "triggerMode": "recordFlag"
        },
        "destinationIDs": [
          "11111111-2222-3333-4444-555555555555"
        ],
        "metadata": {
          "cameraLabel": "",
          "cameraLabelLocked": false,
          "cameraMake": "",
          "cameraModel": "",
          "cinematographer": "",
          "clipName": "",
          "director": "",
          "isTestClip": false,
          "keywords": [],
          "notes": "",
          "production": "",
          "reel": "",
          "reelNumber": 1,
          "scene": "1",
          "shot": "",
          "userEditedCameraLabel": false,
          "userEditedClipName": false,
          "userEditedColorTempK": false,
          "userEditedFPS": false,
          "userEditedISO": false,
          "userEditedLensFStop": false,
          "userEditedLensFocalMM": false,
          "userEditedReel": false,
          "userEditedScene": false,
          "userEditedShutterAngle": false,
          "userEditedTake": false,
          "userEditedTint": false
        }
      }
    }
  ]
})GOLDEN";

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(RecordingConfigurationPresetDocumentGolden, EncodesToTheGoldenFile) {
    const auto bytes = RecordingConfigurationPresetCodec::encode(goldenDocument());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(textOf(*bytes), goldenText);
}

TEST(RecordingConfigurationPresetDocumentGolden, GoldenFileDecodesToTheSameDocument) {
    const std::vector<std::uint8_t> bytes(goldenText.begin(), goldenText.end());
    const auto decoded = RecordingConfigurationPresetCodec::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, goldenDocument());
    EXPECT_EQ(decoded->createdAt(), QMDate::fromUnixSeconds(1700000000.0));
    EXPECT_EQ(decoded->schemaVersion(), 3);
}

} // namespace
