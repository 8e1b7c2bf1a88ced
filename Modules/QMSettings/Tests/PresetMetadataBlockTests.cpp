#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/PresetMetadataBlock.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using Metadata = RecordingConfigurationPresetMetadata;
using Kind = SavedRecordDecodingError::Kind;

constexpr const char* rangeText = "metadata text or numeric value exceeds the supported range";

Metadata filledBlock() {
    Metadata block;
    block.scene = "12A";
    block.shot = "3";
    block.reel = "A001";
    block.clipName = "A001C003";
    block.reelNumber = 1;
    block.cameraLabel = "A";
    block.cameraLabelLocked = true;
    block.userEditedCameraLabel = true;
    block.cameraMake = "Make";
    block.cameraModel = "Model";
    block.director = "Dir";
    block.cinematographer = "DP";
    block.production = "Prod";
    block.notes = "note";
    block.keywords = {"day", "ext"};
    block.isTestClip = true;
    block.iso = 800;
    block.colorTempK = 5600;
    block.tint = -3;
    block.shutterAngle = 172.8;
    block.lensFocalMM = 35.0;
    block.lensFStop = 2.8;
    block.lensApertureKind = LensApertureKind::tStop;
    block.fps = 23.976;
    block.userEditedClipName = true;
    block.userEditedTake = true;
    block.userEditedLensFStop = true;
    return block;
}

std::string repeated(std::size_t count, const std::string& character = "x") {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += character;
    }
    return text;
}

std::optional<std::string> failure(const Metadata& block) {
    const auto result = block.validate();
    if (result) {
        return std::nullopt;
    }
    EXPECT_EQ(result.error().kind(), RecordingConfigurationPresetError::Kind::invalidDocument);
    return result.error().reason();
}

TEST(PresetMetadataBlock, RoundTripsThroughJSON) {
    for (const Metadata& block : {filledBlock(), Metadata{}}) {
        const auto decoded = fromJSON<Metadata>(toJSON(block));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, block);
    }
}

TEST(PresetMetadataBlock, OmitsAbsentOptionalsAndReadsThemAsAbsent) {
    const QMJSON json = toJSON(Metadata{});
    for (const char* key : {"iso", "colorTempK", "tint", "shutterAngle", "lensFocalMM", "lensFStop",
                            "lensApertureKind", "fps"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json.size(), 27U);
}

TEST(PresetMetadataBlock, RequiredKeysFailWithTheJSONError) {
    const QMJSON full = toJSON(filledBlock());
    for (const char* key : {"scene", "reelNumber", "keywords", "isTestClip", "userEditedLensFStop"}) {
        QMJSON json = full;
        json.erase(key);
        const auto decoded = fromJSON<Metadata>(json);
        ASSERT_FALSE(decoded) << key;
        EXPECT_EQ(decoded.error().kind, Kind::keyNotFound) << key;
    }
    QMJSON wrong = full;
    wrong["reelNumber"] = "one";
    ASSERT_FALSE(fromJSON<Metadata>(wrong));
    EXPECT_EQ(fromJSON<Metadata>(wrong).error().kind, Kind::typeMismatch);
    EXPECT_FALSE(fromJSON<Metadata>(QMJSON::array()));
}

TEST(PresetMetadataBlock, UnreadableApertureKindReadsAsUnknown) {
    QMJSON json = toJSON(filledBlock());
    EXPECT_EQ(json["lensApertureKind"], "tStop");
    for (const QMJSON& stored : {QMJSON("T-stop"), QMJSON(""), QMJSON(7), QMJSON("unknown")}) {
        json["lensApertureKind"] = stored;
        const auto decoded = fromJSON<Metadata>(json);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->lensApertureKind, LensApertureKind::unknown);
        EXPECT_EQ(toJSON(*decoded)["lensApertureKind"], "unknown");
    }
}

TEST(PresetMetadataBlock, ValidationLimits) {
    const struct {
        const char* name;
        void (*change)(Metadata&);
        bool passes;
    } cases[] = {
        {"reel number 0", [](Metadata& b) { b.reelNumber = 0; }, true},
        {"reel number -1", [](Metadata& b) { b.reelNumber = -1; }, false},
        {"scene 1024", [](Metadata& b) { b.scene = repeated(1024); }, true},
        {"production 1025", [](Metadata& b) { b.production = repeated(1025); }, false},
        {"label 1024 emoji", [](Metadata& b) { b.cameraLabel = repeated(1024, "\xF0\x9F\x8E\xA5"); }, true},
        {"notes 16384", [](Metadata& b) { b.notes = repeated(16384); }, true},
        {"notes 16385", [](Metadata& b) { b.notes = repeated(16385); }, false},
        {"256 keywords", [](Metadata& b) { b.keywords.assign(256, "k"); }, true},
        {"257 keywords", [](Metadata& b) { b.keywords.assign(257, "k"); }, false},
        {"keyword 512", [](Metadata& b) { b.keywords = {repeated(512)}; }, true},
        {"keyword 513",
         [](Metadata& b) {
             b.keywords = {"a", repeated(513)};
         },
         false},
        {"f-stop NaN", [](Metadata& b) { b.lensFStop = std::nan(""); }, false},
        {"fps infinite", [](Metadata& b) { b.fps = std::numeric_limits<double>::infinity(); }, false},
        {"f-stop absent", [](Metadata& b) { b.lensFStop.reset(); }, true},
    };
    for (const auto& entry : cases) {
        Metadata block = filledBlock();
        entry.change(block);
        const auto reason = failure(block);
        if (entry.passes) {
            EXPECT_FALSE(reason.has_value()) << entry.name;
        } else {
            EXPECT_EQ(reason, rangeText) << entry.name;
        }
    }
}

TEST(PresetMetadataBlock, LabelLockMustCoverAManualEdit) {
    Metadata block = filledBlock();
    block.cameraLabelLocked = false;
    block.userEditedCameraLabel = true;
    EXPECT_EQ(failure(block), "metadata camera-label lock contradicts its manual-edit bit");
    // A range fault is reported before the lock contradiction.
    block.reelNumber = -1;
    EXPECT_EQ(failure(block), rangeText);

    Metadata locked = filledBlock();
    locked.cameraLabelLocked = true;
    locked.userEditedCameraLabel = false;
    EXPECT_FALSE(failure(locked).has_value());
    ClipMetadata live;
    live.userEditedCameraLabel = true;
    locked.apply(live);
    EXPECT_TRUE(live.cameraLabelLocked);
    EXPECT_FALSE(live.userEditedCameraLabel);
}

TEST(PresetMetadataBlock, CaptureAndApplyCarryTheSameValues) {
    ClipMetadata live;
    filledBlock().apply(live);
    live.ndOpticalDensity = 0.9;
    live.userEditedNDOpticalDensity = true;
    const Metadata captured(live);
    EXPECT_EQ(captured, filledBlock());
    ASSERT_TRUE(live.lensAperture().has_value());
    EXPECT_EQ(live.lensAperture()->kind(), LensApertureKind::tStop);

    // Applying onto other live metadata keeps what presets do not carry.
    ClipMetadata other;
    other.ndOpticalDensity = 1.2;
    other.userEditedNDOpticalDensity = true;
    captured.apply(other);
    EXPECT_EQ(other.ndOpticalDensity, 1.2);
    EXPECT_TRUE(other.userEditedNDOpticalDensity);
    EXPECT_EQ(Metadata(other), captured);
}

TEST(PresetMetadataBlock, CaptureNeverStoresAnUnknownKind) {
    ClipMetadata live;
    live.setLensAperture(4.0, LensApertureKind::unknown);
    EXPECT_EQ(Metadata(live).lensApertureKind, std::nullopt);
    EXPECT_EQ(Metadata(live).lensFStop, 4.0);
    live.setLensAperture(std::nullopt, std::nullopt);
    EXPECT_EQ(Metadata(live).lensApertureKind, std::nullopt);
    EXPECT_FALSE(toJSON(Metadata(live)).contains("lensApertureKind"));
}

} // namespace
