#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Settings/QMWriterSettingsDecode.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Array = QMPropertyListValue::Array;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

struct Decoded {
    bool accepted = false;
    QMVideoEncodeSpec spec;
    QMWriterFileLifecyclePolicy policy;
};

Decoded decode(const QMWriterSettingsDictionary& settings, QMWriterFileLifecyclePolicy policy = {}) {
    Decoded result;
    result.policy = policy;
    result.accepted = QMDecodeVideoEncodeSpecFromSettings(&settings, result.spec, result.policy);
    return result;
}

Array numbers(std::vector<double> values) {
    Array array;
    for (double value : values) {
        array.emplace_back(value);
    }
    return array;
}

Array cdlArray(double slope, double power, double saturation = 1) {
    return numbers({slope, slope, slope, 0, 0, 0, power, power, power, saturation});
}

QMPixelBufferRef seedFrame() {
    return QMPixelBuffer::create(64, 36, kQMPixelFormatBGRA);
}

void set(QMWriterSettingsDictionary& settings, const char* key, QMWriterSettingsValue value) {
    settings.insert_or_assign(key, std::move(value));
}

QMWriterSettingsDictionary objectMatteSettings() {
    return {{"objectMatteBake", true},           {"objectMatteSourceIdentity", "camera-a"},
            {"objectMatteSelectionRevision", 7}, {"objectMatteSelected", false},
            {"objectMattePointX", 0.25},         {"objectMattePointY", 0.75},
            {"objectMatteInverted", true}};
}

void addSeed(QMWriterSettingsDictionary& settings, std::int64_t revision) {
    set(settings, "objectMatteSeedFrame", seedFrame());
    set(settings, "objectMatteSeedBoxX", 0.1);
    set(settings, "objectMatteSeedBoxY", 0.2);
    set(settings, "objectMatteSeedBoxWidth", 0.3);
    set(settings, "objectMatteSeedBoxHeight", 0.4);
    set(settings, "objectMatteSeedMediaTime", 12.5);
    set(settings, "objectMatteSeedRevision", revision);
}

TEST(QMWriterSettingsDecode, NotADictionaryIsRefusedAfterTheResetFields) {
    QMVideoEncodeSpec spec;
    spec.colorSpace = QMEngineColorSpace::rec2020;
    spec.bitrateMbps = 120;
    spec.rotation = VideoRotation::cw90;
    spec.editWhileIngest = QMWriterEditWhileIngest::growingMXF;
    spec.recordTargetHeight = 1080;
    spec.lutPath = "/kept.cube";
    QMWriterFileLifecyclePolicy policy;
    EXPECT_FALSE(QMDecodeVideoEncodeSpecFromSettings(nullptr, spec, policy));
    EXPECT_EQ(spec.colorSpace, QMEngineColorSpace::rec709);
    EXPECT_EQ(spec.bitrateMbps, 0);
    EXPECT_EQ(spec.rotation, VideoRotation::none);
    EXPECT_EQ(spec.editWhileIngest, QMWriterEditWhileIngest::none);
    EXPECT_EQ(spec.recordTargetHeight, 0);
    EXPECT_EQ(spec.lutPath, "/kept.cube");
}

TEST(QMWriterSettingsDecode, EmptyDictionaryGivesTheDefaultSpecAndLeavesThePolicy) {
    QMWriterFileLifecyclePolicy before;
    before.publicWhileWriting = true;
    before.movieFragmentSeconds = 20;
    const Decoded decoded = decode({}, before);
    ASSERT_TRUE(decoded.accepted);
    EXPECT_EQ(decoded.spec.colorSpace, QMEngineColorSpace::rec709);
    EXPECT_TRUE(decoded.spec.writeTimecodeTrack);
    EXPECT_EQ(decoded.spec.lutStrength, 1.0);
    EXPECT_EQ(decoded.spec.cdlAmount, 1.0);
    EXPECT_EQ(decoded.spec.preview.scale, 1.0);
    EXPECT_EQ(decoded.spec.preview.metadataStrip, 0.05);
    EXPECT_FALSE(decoded.spec.hasCDL);
    EXPECT_EQ(decoded.policy, before);
}

// Each row: settings and whether they are accepted.
struct AcceptanceCase {
    const char* name;
    QMWriterSettingsDictionary settings;
    bool accepted;
};

TEST(QMWriterSettingsDecode, AcceptsAndRefusesByTheKeyRules) {
    std::vector<AcceptanceCase> cases = {
        {"data rate validation passed", {{"recordingDataRateValidationFailed", false}}, true},
        {"data rate validation failed", {{"recordingDataRateValidationFailed", true}}, false},
        {"data rate validation as text", {{"recordingDataRateValidationFailed", "no"}}, false},
        {"number key as text", {{"bitrateMbps", "100"}}, false},
        {"Boolean counts as a number", {{"bitrateMbps", true}}, true},
        {"text key as number", {{"codecFourCC", 5}}, false},
        {"text key not UTF-8", {{"lutPath", std::string("\xff\xfe")}}, false},
        {"array with text", {{"composite", Array{1, "x", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}, false},
        {"array key as number", {{"cdl", 1}}, false},
        {"writer optional", {{"writerOptional", true}}, false},
        {"writer not optional", {{"writerOptional", false}}, true},
        {"finalization mode alone", {{"finalizationMode", 0}}, false},
        {"finalization device alone", {{"finalizationDeviceID", 5}}, false},
        {"finalization mode 2", {{"finalizationMode", 2}, {"finalizationDeviceID", 5}}, false},
        {"finalization mode 1", {{"finalizationMode", 1}, {"finalizationDeviceID", 5}}, true},
        {"colour space 7", {{"colorSpace", 7}}, true},
        {"colour space 8", {{"colorSpace", 8}}, false},
        {"colour space -1", {{"colorSpace", -1}}, false},
        {"target height true", {{"recordTargetHeight", true}}, false},
        {"target height 1080.5", {{"recordTargetHeight", 1080.5}}, false},
        {"target height 1080", {{"recordTargetHeight", 1080}}, true},
        {"target height 2160.0", {{"recordTargetHeight", 2160.0}}, true},
        {"target height 480", {{"recordTargetHeight", 480}}, false},
        {"target height NaN", {{"recordTargetHeight", kNaN}}, false},
        {"edit while ingest 1", {{"editWhileIngest", 1}}, true},
        {"edit while ingest 2", {{"editWhileIngest", 2}}, false},
        {"edit while ingest 3", {{"editWhileIngest", 3}}, true},
        {"composite 11", {{"composite", numbers(std::vector<double>(11, 0))}}, false},
        {"composite 12", {{"composite", numbers(std::vector<double>(12, 0))}}, true},
        {"composite 13", {{"composite", numbers(std::vector<double>(13, 0))}}, false},
        {"composite 14", {{"composite", numbers(std::vector<double>(14, 0))}}, true},
        {"composite 26", {{"composite", numbers(std::vector<double>(26, 0))}}, true},
        {"cdl 9", {{"cdl", numbers(std::vector<double>(9, 1))}}, false},
        {"cdl 11", {{"cdl", numbers(std::vector<double>(11, 1))}}, false},
        {"cdl style 1.5", {{"cdlProcessingStyle", 1.5}}, false},
        {"cdl style 3", {{"cdlProcessingStyle", 3}}, false},
        {"cdl style 2", {{"cdlProcessingStyle", 2}}, true},
        {"cdl amount infinite", {{"cdlAmount", kInfinity}}, false},
        {"cdl amount NaN", {{"cdlAmount", kNaN}}, false},
        {"overflowing CDL in style 0", {{"cdl", cdlArray(1e30, 2)}}, false},
        {"overflowing CDL in style 1", {{"cdl", cdlArray(1e30, 2)}, {"cdlProcessingStyle", 1}}, true},
        {"overflowing CDL at amount 0", {{"cdl", cdlArray(1e30, 2)}, {"cdlAmount", 0}}, true},
        {"rotation 45", {{"rotation", 45}}, true},
        {"object matte bake as text", {{"objectMatteBake", "yes"}}, false},
        {"object matte off", {{"objectMatteBake", false}}, true},
    };
    for (const AcceptanceCase& c : cases) {
        EXPECT_EQ(decode(c.settings).accepted, c.accepted) << c.name;
    }
}

TEST(QMWriterSettingsDecode, PolicyKeys) {
    QMWriterFileLifecyclePolicy before;
    before.publicWhileWriting = true;
    const Decoded kept = decode({{"publicWhileWriting", false}}, before);
    ASSERT_TRUE(kept.accepted);
    EXPECT_TRUE(kept.policy.publicWhileWriting);
    EXPECT_TRUE(kept.policy.isPublicGrowingFile());

    const Decoded set = decode({{"deferPublicPublication", true},
                                {"publicWhileWriting", true},
                                {"movieFragmentSeconds", 20.0},
                                {"initialMovieFragmentSeconds", 5.0},
                                {"autoSplitEnabled", 1},
                                {"finalizationMode", 1},
                                {"finalizationDeviceID", std::int64_t{0x1234567890}}});
    ASSERT_TRUE(set.accepted);
    EXPECT_TRUE(set.policy.deferPublicPublication);
    EXPECT_TRUE(set.policy.publicWhileWriting);
    EXPECT_EQ(set.policy.movieFragmentSeconds, 20.0);
    EXPECT_EQ(set.policy.initialMovieFragmentSeconds, 5.0);
    EXPECT_TRUE(set.policy.autoSplitEnabled);
    EXPECT_EQ(set.policy.finalizationReceipt, QMFinalizationReceiptMake(0x1234567890, 1));
}

TEST(QMWriterSettingsDecode, ValuesAreConvertedAndClamped) {
    const Decoded decoded = decode({{"colorSpace", 6},
                                    {"editWhileIngest", 1},
                                    {"recordTargetHeight", 720},
                                    {"h264Profile", "high41"},
                                    {"bitrateMbps", 145.9},
                                    {"dnxScale", true},
                                    {"dnxIsHD", 1},
                                    {"codecFourCC", "apch"},
                                    {"burnInTimecode", true},
                                    {"burnInSourceName", true},
                                    {"writeTimecodeTrack", false},
                                    {"burnInSourceNameText", "카메라 A"},
                                    {"lutPath", "/looks/show.cube"},
                                    {"lutStrength", 1.7},
                                    {"cdlAmount", 1.5},
                                    {"previewEffectsEnabled", true},
                                    {"previewScale", kNaN},
                                    {"previewFlipH", true},
                                    {"previewFlipV", true},
                                    {"previewMetadataPinned", true},
                                    {"previewMetadataStrip", 0.5},
                                    {"previewGridMode", 9},
                                    {"previewLetterboxAspect", -2.0},
                                    {"previewCenterCross", true},
                                    {"deinterlace", true},
                                    {"rotation", 270}});
    ASSERT_TRUE(decoded.accepted);
    const QMVideoEncodeSpec& spec = decoded.spec;
    EXPECT_EQ(spec.colorSpace, QMEngineColorSpace::followInput);
    EXPECT_EQ(spec.editWhileIngest, QMWriterEditWhileIngest::growingQuickTime);
    EXPECT_EQ(spec.recordTargetHeight, 720);
    EXPECT_EQ(spec.h264Profile, "high41");
    EXPECT_EQ(spec.bitrateMbps, 145);
    EXPECT_TRUE(spec.dnxScale);
    EXPECT_TRUE(spec.dnxIsHD);
    EXPECT_EQ(spec.codecFourCC, "apch");
    EXPECT_TRUE(spec.burnInTimecode);
    EXPECT_TRUE(spec.burnInSourceName);
    EXPECT_FALSE(spec.writeTimecodeTrack);
    EXPECT_EQ(spec.burnInSourceNameText, "카메라 A");
    EXPECT_EQ(spec.lutPath, "/looks/show.cube");
    EXPECT_EQ(spec.lutStrength, 1.0);
    EXPECT_EQ(spec.cdlAmount, 1.0);
    EXPECT_TRUE(spec.preview.enabled);
    EXPECT_EQ(spec.preview.scale, 2.0);
    EXPECT_TRUE(spec.preview.flipH);
    EXPECT_TRUE(spec.preview.flipV);
    EXPECT_TRUE(spec.preview.metadataPinned);
    EXPECT_EQ(spec.preview.metadataStrip, 0.2);
    EXPECT_EQ(spec.preview.gridMode, 3);
    EXPECT_EQ(spec.preview.letterboxAspect, 0.0);
    EXPECT_TRUE(spec.preview.centerCross);
    EXPECT_TRUE(spec.deinterlace);
    EXPECT_EQ(spec.rotation, VideoRotation::cw270);

    EXPECT_EQ(decode({{"lutStrength", kNaN}}).spec.lutStrength, 1.0);
    EXPECT_EQ(decode({{"lutStrength", -3.0}}).spec.lutStrength, 0.0);
    EXPECT_EQ(decode({{"previewScale", 0.5}}).spec.preview.scale, 1.0);
    EXPECT_EQ(decode({{"previewMetadataStrip", kNaN}}).spec.preview.metadataStrip, 0.2);
    EXPECT_EQ(decode({{"previewLetterboxAspect", kNaN}}).spec.preview.letterboxAspect, 0.0);
    EXPECT_EQ(decode({{"previewGridMode", -4}}).spec.preview.gridMode, 0);
    EXPECT_EQ(decode({{"cdlAmount", -0.5}}).spec.cdlAmount, 0.0);
    EXPECT_EQ(decode({{"rotation", 45}}).spec.rotation, VideoRotation::none);
}

TEST(QMWriterSettingsDecode, CompositeIsReadByGroups) {
    Array twelve = numbers({2, 0.5, 0.25, 1, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 1, 33});
    const Decoded short12 = decode({{"composite", twelve}});
    ASSERT_TRUE(short12.accepted);
    EXPECT_EQ(short12.spec.composite.mode, 2u);
    EXPECT_EQ(short12.spec.composite.opacity, 0.5f);
    EXPECT_EQ(short12.spec.composite.wipe, 0.25f);
    EXPECT_EQ(short12.spec.composite.hasPlate, 0u); // index 3 is never read
    EXPECT_EQ(short12.spec.composite.keyR, 0.1f);
    EXPECT_EQ(short12.spec.composite.keySpill, 0.6f);
    EXPECT_EQ(short12.spec.composite.keyEnabled, 1u);
    EXPECT_EQ(short12.spec.composite.wipeAngle, 0.0f); // index 11 of a 12-entry array is ignored

    std::vector<double> all(26);
    for (std::size_t index = 0; index < all.size(); ++index) {
        all[index] = static_cast<double>(index + 1);
    }
    const Decoded full = decode({{"composite", numbers(all)}});
    ASSERT_TRUE(full.accepted);
    const QMCompositeUniforms& c = full.spec.composite;
    EXPECT_EQ(c.wipeAngle, 12.0f);
    EXPECT_EQ(c.wipeFeather, 13.0f);
    EXPECT_EQ(c.diffGain, 14.0f);
    EXPECT_EQ(c.keyInvert, 15u);
    EXPECT_EQ(c.keyChoke, 16.0f);
    EXPECT_EQ(c.showMatte, 17u);
    EXPECT_EQ(c.blendMode, 18u);
    EXPECT_EQ(c.plateOffsetX, 19.0f);
    EXPECT_EQ(c.plateOffsetY, 20.0f);
    EXPECT_EQ(c.plateScale, 21.0f);
    EXPECT_EQ(c.keyType, 22u);
    EXPECT_EQ(c.matteBlack, 23.0f);
    EXPECT_EQ(c.matteWhiteInv, 24.0f);
    EXPECT_EQ(c.plateFG, 25u);
    EXPECT_EQ(c.keyTargetPlate, 26u);
    EXPECT_EQ(c.monitorSplit, 0.0f);

    const Decoded fourteen =
        decode({{"composite", numbers(std::vector<double>(all.begin(), all.begin() + 14))}});
    ASSERT_TRUE(fourteen.accepted);
    EXPECT_EQ(fourteen.spec.composite.diffGain, 14.0f);
    EXPECT_EQ(fourteen.spec.composite.keyInvert, 0u);
}

TEST(QMWriterSettingsDecode, CDLArrayIsStoredWithItsFloors) {
    const Decoded decoded = decode({{"cdl", numbers({1.1, 1.2, 1.3, 0.1, -0.2, 0.3, 0, kNaN, 2, -1})}});
    ASSERT_TRUE(decoded.accepted);
    EXPECT_TRUE(decoded.spec.hasCDL);
    EXPECT_EQ(decoded.spec.cdlSlope, (std::array<double, 3>{1.1, 1.2, 1.3}));
    EXPECT_EQ(decoded.spec.cdlOffset, (std::array<double, 3>{0.1, -0.2, 0.3}));
    EXPECT_EQ(decoded.spec.cdlPower, (std::array<double, 3>{0.01, 0.01, 2}));
    EXPECT_EQ(decoded.spec.cdlSaturation, 0.0);
    EXPECT_EQ(decode({{"cdl", cdlArray(1, 1, kNaN)}}).spec.cdlSaturation, 0.0);
}

TEST(QMWriterSettingsDecode, ObjectMatteNeedsItsKeysAndAValidSeedWhenSelected) {
    const Decoded plain = decode(objectMatteSettings());
    ASSERT_TRUE(plain.accepted);
    EXPECT_TRUE(plain.spec.objectMatteBake);
    EXPECT_EQ(plain.spec.objectMatteSourceIdentity, "camera-a");
    EXPECT_EQ(plain.spec.objectMatteSelectionRevision, 7u);
    EXPECT_FALSE(plain.spec.objectMatteSelected);
    EXPECT_EQ(plain.spec.objectMattePointX, 0.25f);
    EXPECT_EQ(plain.spec.objectMattePointY, 0.75f);
    EXPECT_TRUE(plain.spec.objectMatteInverted);
    EXPECT_EQ(plain.spec.objectMatteSeed, nullptr);

    struct Case {
        const char* name;
        void (*change)(QMWriterSettingsDictionary&);
        bool accepted;
    };
    const Case cases[] = {
        {"empty identity", [](QMWriterSettingsDictionary& s) { set(s, "objectMatteSourceIdentity", ""); },
         false},
        {"identity as number", [](QMWriterSettingsDictionary& s) { set(s, "objectMatteSourceIdentity", 3); },
         false},
        {"missing point", [](QMWriterSettingsDictionary& s) { s.erase("objectMattePointY"); }, false},
        {"point 1.2", [](QMWriterSettingsDictionary& s) { set(s, "objectMattePointX", 1.2); }, false},
        {"point NaN", [](QMWriterSettingsDictionary& s) { set(s, "objectMattePointX", kNaN); }, false},
        {"missing inverted", [](QMWriterSettingsDictionary& s) { s.erase("objectMatteInverted"); }, false},
        {"selected without seed", [](QMWriterSettingsDictionary& s) { set(s, "objectMatteSelected", true); },
         false},
        {"selected with seed",
         [](QMWriterSettingsDictionary& s) {
             set(s, "objectMatteSelected", true);
             addSeed(s, 7);
         },
         true},
        {"seed of another revision",
         [](QMWriterSettingsDictionary& s) {
             set(s, "objectMatteSelected", true);
             addSeed(s, 8);
         },
         false},
        {"seed frame that is no pixel buffer",
         [](QMWriterSettingsDictionary& s) {
             set(s, "objectMatteSelected", true);
             addSeed(s, 7);
             set(s, "objectMatteSeedFrame", QMPropertyListValue("frame"));
         },
         false},
        {"seed box outside the picture",
         [](QMWriterSettingsDictionary& s) {
             set(s, "objectMatteSelected", true);
             addSeed(s, 7);
             set(s, "objectMatteSeedBoxWidth", 0.95);
         },
         false},
    };
    for (const Case& c : cases) {
        QMWriterSettingsDictionary settings = objectMatteSettings();
        c.change(settings);
        EXPECT_EQ(decode(settings).accepted, c.accepted) << c.name;
    }

    QMWriterSettingsDictionary selected = objectMatteSettings();
    set(selected, "objectMatteSelected", true);
    addSeed(selected, 7);
    const Decoded withSeed = decode(selected);
    ASSERT_NE(withSeed.spec.objectMatteSeed, nullptr);
    EXPECT_EQ(withSeed.spec.objectMatteSeed->revision(), 7u);
    EXPECT_EQ(withSeed.spec.objectMatteSeed->box(), (QMObjectMatteRect{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(withSeed.spec.objectMatteSeed->mediaTime(), 12.5);
}

TEST(QMWriterSettingsDecode, SeedBridgeFromAFrame) {
    EXPECT_EQ(QMBridgeObjectMatteSeed(nullptr, {0, 0, 0.5, 0.5}, 1.0, 1), nullptr);
    EXPECT_EQ(
        QMBridgeObjectMatteSeed(QMPixelBuffer::create(16, 16, kQMPixelFormat2vuy), {0, 0, 0.5, 0.5}, 1.0, 1),
        nullptr);
    EXPECT_EQ(QMBridgeObjectMatteSeed(seedFrame(), {0, 0, 0.5, 0.5}, 0.0, 1), nullptr);
    const auto seed = QMBridgeObjectMatteSeed(seedFrame(), {0, 0, 0.5, 0.5}, 1.0, 9);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->revision(), 9u);
    EXPECT_EQ(QMBridgeObjectMatteSeed(static_cast<const QMWriterSettingsDictionary*>(nullptr), 0), nullptr);
}

TEST(QMWriterSettingsDecode, ColorPreflightVerdicts) {
    struct Case {
        const char* name;
        QMWriterSettingsDictionary settings;
        QMRecordingColorPreflight verdict;
    };
    const std::vector<Case> cases = {
        {"Rec.709 with processing",
         {{"colorSpace", 0}, {"burnInTimecode", true}},
         QMRecordingColorPreflight::clear},
        {"follow input plain", {{"colorSpace", 6}}, QMRecordingColorPreflight::clear},
        {"follow input with LUT",
         {{"colorSpace", 6}, {"lutPath", "/a.cube"}, {"lutStrength", 0.5}},
         QMRecordingColorPreflight::pending},
        {"Rec.2020 with burn-in",
         {{"colorSpace", 2}, {"burnInTimecode", true}},
         QMRecordingColorPreflight::blocked},
        {"Rec.2020 plain", {{"colorSpace", 2}}, QMRecordingColorPreflight::clear},
        {"Rec.601 625 with CDL",
         {{"colorSpace", 7}, {"cdl", cdlArray(1, 1)}},
         QMRecordingColorPreflight::blocked},
        {"P3 with thin letterbox",
         {{"colorSpace", 5}, {"previewEffectsEnabled", true}, {"previewLetterboxAspect", 0.0005}},
         QMRecordingColorPreflight::clear},
        {"P3 with letterbox",
         {{"colorSpace", 5}, {"previewEffectsEnabled", true}, {"previewLetterboxAspect", 2.39}},
         QMRecordingColorPreflight::blocked},
        {"PQ with scale and flips",
         {{"colorSpace", 3}, {"previewEffectsEnabled", true}, {"previewScale", 2}, {"previewFlipV", true}},
         QMRecordingColorPreflight::clear},
        {"HLG with keying",
         {{"colorSpace", 4}, {"composite", numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})}},
         QMRecordingColorPreflight::blocked},
        {"undecodable", {{"colorSpace", 9}}, QMRecordingColorPreflight::pending},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMRecordingColorPreflightForVideoSettings(&c.settings), c.verdict) << c.name;
    }
    EXPECT_EQ(QMRecordingColorPreflightForVideoSettings(nullptr), QMRecordingColorPreflight::pending);
}

TEST(QMWriterSettingsDecode, NormalizedCDLAmount) {
    EXPECT_EQ(QMNormalizedCDLAmount(kNaN), 1.0);
    EXPECT_EQ(QMNormalizedCDLAmount(-kInfinity), 1.0);
    EXPECT_EQ(QMNormalizedCDLAmount(-0.1), 0.0);
    EXPECT_EQ(QMNormalizedCDLAmount(1.1), 1.0);
    EXPECT_EQ(QMNormalizedCDLAmount(0.4), 0.4);
}

} // namespace
