#include "RecordingPreset/RecordingPresetJSON.h"
#include "SourceTestSupport.h"

#include <QMSettings/Recording/RecordFlagPreset.h>
#include <QMSettings/RecordingPreset/PresetAutomationBlock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using Automation = RecordingConfigurationPresetAutomation;
using Kind = SavedRecordDecodingError::Kind;

constexpr const char* rangeText = "source automation value is out of range or unsupported";

Automation filledBlock() {
    Automation block;
    block.preRecordSeconds = 10;
    block.isRecordFlagEnabled = false;
    block.triggerMode = "hudRec";
    block.recordFlagPreset = "custom";
    block.customRecordFlagMask = 0x80000001U;
    block.customRecordFlagMaskAxis = "userbits";
    block.hudRecDisplayStyle = "dot";
    block.hudRecROIMode = "learned";
    block.hudRecROILeft = 0.1;
    block.hudRecROIRight = 0.2;
    block.hudRecROITop = 0.05;
    block.hudRecROIBottom = 0.6;
    block.hudRecROILockedSignature = "sig-1";
    block.autoFillFromSDI = false;
    return block;
}

TEST(PresetAutomationBlock, RoundTripsThroughJSON) {
    Automation bare;
    for (const Automation& block : {filledBlock(), bare}) {
        const auto decoded = fromJSON<Automation>(toJSON(block));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, block);
    }
    const QMJSON json = toJSON(bare);
    EXPECT_EQ(json.size(), 7U);
    EXPECT_EQ(json["customRecordFlagMaskAxis"], "dbb");
}

TEST(PresetAutomationBlock, MissingAxisReadsAsRegisterAxis) {
    QMJSON json = toJSON(filledBlock());
    json.erase("customRecordFlagMaskAxis");
    const auto decoded = fromJSON<Automation>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->customRecordFlagMaskAxis, "dbb");
    EXPECT_EQ(toJSON(*decoded)["customRecordFlagMaskAxis"], "dbb");
}

TEST(PresetAutomationBlock, ReadingRefusesMissingOrMistypedValues) {
    const QMJSON full = toJSON(filledBlock());
    for (const char* key : {"preRecordSeconds", "isRecordFlagEnabled", "triggerMode", "recordFlagPreset",
                            "customRecordFlagMask", "autoFillFromSDI"}) {
        QMJSON json = full;
        json.erase(key);
        const auto decoded = fromJSON<Automation>(json);
        ASSERT_FALSE(decoded) << key;
        EXPECT_EQ(decoded.error().kind, Kind::keyNotFound) << key;
    }
    for (const QMJSON& mask : {QMJSON(-1), QMJSON(1.5), QMJSON(4294967296LL), QMJSON("8")}) {
        QMJSON json = full;
        json["customRecordFlagMask"] = mask;
        EXPECT_FALSE(fromJSON<Automation>(json)) << mask.dump();
    }
    QMJSON optionalWrong = full;
    optionalWrong["hudRecROILeft"] = "left";
    EXPECT_FALSE(fromJSON<Automation>(optionalWrong));
}

TEST(PresetAutomationBlock, ValidationRules) {
    const struct {
        const char* name;
        void (*change)(Automation&);
        bool passes;
    } cases[] = {
        {"as filled", [](Automation&) {}, true},
        {"pre-record 30", [](Automation& b) { b.preRecordSeconds = 30; }, true},
        {"pre-record 31", [](Automation& b) { b.preRecordSeconds = 31; }, false},
        {"pre-record -1", [](Automation& b) { b.preRecordSeconds = -1; }, false},
        {"older preset alexa", [](Automation& b) { b.recordFlagPreset = "alexa"; }, true},
        {"unknown preset", [](Automation& b) { b.recordFlagPreset = "red"; }, false},
        {"three insets", [](Automation& b) { b.hudRecROIBottom.reset(); }, false},
        {"left plus right 1", [](Automation& b) { b.hudRecROILeft = 0.5, b.hudRecROIRight = 0.5; }, false},
        {"inset 1", [](Automation& b) { b.hudRecROITop = 1.0; }, false},
        {"no insets",
         [](Automation& b) {
             b.hudRecROILeft.reset();
             b.hudRecROIRight.reset();
             b.hudRecROITop.reset();
             b.hudRecROIBottom.reset();
         },
         true},
        {"unknown trigger text", [](Automation& b) { b.triggerMode = "gpio"; }, true},
        {"unknown style text", [](Automation& b) { b.hudRecDisplayStyle = "blink"; }, true},
    };
    for (const auto& entry : cases) {
        Automation block = filledBlock();
        entry.change(block);
        const auto result = block.validate();
        EXPECT_EQ(result.hasValue(), entry.passes) << entry.name;
        if (!result) {
            EXPECT_EQ(result.error(), RecordingConfigurationPresetError::invalidDocument(rangeText))
                << entry.name;
        }
    }
}

TEST(PresetAutomationBlock, CaptureTakesTheLiveSource) {
    Source source = source_test_support::minimalSource();
    source.preRecordSeconds = 5;
    source.isRecordFlagEnabled = true;
    source.autoRecordTriggerMode = AutoRecordTriggerMode::hdmiTimecodeRun;
    source.recordFlagPreset = RecordFlagPreset::cameraStatusPacket;
    source.customRecordFlagMask = 12;
    source.hudRecDisplayStyle = HUDRecDisplayStyle::frame;
    source.hudRecROIMode = HUDRecROIMode::manual;
    source.hudRecROILeft = 0.1;
    source.hudRecROIRight = 0.1;
    source.hudRecROITop = 0.2;
    source.hudRecROIBottom = 0.2;
    source.hudRecROILockedSignature = "old";
    source.autoFillFromSDI = false;

    const Automation manual(source);
    EXPECT_EQ(manual.preRecordSeconds, 5);
    EXPECT_EQ(manual.triggerMode, "hdmiTimecodeRun");
    EXPECT_EQ(manual.recordFlagPreset, "packet");
    EXPECT_EQ(manual.customRecordFlagMask, 12U);
    EXPECT_EQ(manual.customRecordFlagMaskAxis, RecordFlagCustomMaskAxis::current().rawValue());
    EXPECT_EQ(manual.hudRecDisplayStyle, "frame");
    EXPECT_EQ(manual.hudRecROIMode, "manual");
    EXPECT_EQ(manual.hudRecROILeft, 0.1);
    EXPECT_EQ(manual.hudRecROIBottom, 0.2);
    EXPECT_EQ(manual.hudRecROILockedSignature, std::nullopt);
    EXPECT_FALSE(manual.autoFillFromSDI);

    source.hudRecROIMode = HUDRecROIMode::learned;
    EXPECT_EQ(Automation(source).hudRecROILockedSignature, "old");

    source.hudRecROILeft = -1.0;
    const Automation noRegion(source);
    EXPECT_EQ(noRegion.hudRecROILeft, std::nullopt);
    EXPECT_EQ(noRegion.hudRecROITop, std::nullopt);
    EXPECT_EQ(noRegion.hudRecROILockedSignature, std::nullopt);
    EXPECT_TRUE(noRegion.validate());
}

TEST(PresetAutomationBlock, ApplyLandsOnTheSourceWithoutDemotion) {
    const Source live = source_test_support::minimalSource(SourceBackend::deckLink);
    const auto applied = filledBlock().apply(live);
    ASSERT_TRUE(applied);
    const Source& source = applied->source;
    EXPECT_EQ(source.preRecordSeconds, 10);
    EXPECT_FALSE(source.isRecordFlagEnabled);
    EXPECT_EQ(source.autoRecordTriggerMode, AutoRecordTriggerMode::hudRec);
    EXPECT_EQ(applied->triggerModeDemotion, std::nullopt);
    EXPECT_EQ(source.hudRecDisplayStyle, HUDRecDisplayStyle::text);
    EXPECT_EQ(source.hudRecROIMode, HUDRecROIMode::learned);
    EXPECT_FALSE(applied->hudRecDisplayStyleDemoted);
    EXPECT_EQ(source.hudRecROILeft, 0.1);
    EXPECT_EQ(source.hudRecROIBottom, 0.6);
    EXPECT_EQ(source.hudRecROILockedSignature, "sig-1");
    EXPECT_EQ(source.recordFlagPreset, RecordFlagPreset::customMask);
    EXPECT_EQ(source.customRecordFlagMask, 0x80000001U);
    EXPECT_FALSE(applied->customRecordFlagMaskDemoted);
    EXPECT_FALSE(source.autoFillFromSDI);
    // Capturing the applied source gives the block back, but for the display style that always lands on text.
    Automation expected = filledBlock();
    expected.hudRecDisplayStyle = "text";
    EXPECT_EQ(Automation(source), expected);
}

TEST(PresetAutomationBlock, ApplyReportsDemotions) {
    Automation block = filledBlock();
    block.customRecordFlagMaskAxis = "dbb";
    block.hudRecROIMode = "corner";
    const auto applied = block.apply(source_test_support::minimalSource(SourceBackend::uvc));
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->source.autoRecordTriggerMode, AutoRecordTriggerMode::recordFlag);
    EXPECT_EQ(applied->triggerModeDemotion, AutoRecordTriggerModeLanding::Reason::notOpenedOnBackend);
    EXPECT_TRUE(applied->hudRecDisplayStyleDemoted);
    EXPECT_EQ(applied->source.hudRecROIMode, HUDRecROIMode::learned);
    EXPECT_EQ(applied->source.recordFlagPreset, RecordFlagPreset::diagnosticOnly);
    EXPECT_EQ(applied->source.customRecordFlagMask, 0U);
    EXPECT_TRUE(applied->customRecordFlagMaskDemoted);

    block.triggerMode = "gpio";
    EXPECT_EQ(block.apply(source_test_support::minimalSource())->triggerModeDemotion,
              AutoRecordTriggerModeLanding::Reason::unreadable);
}

TEST(PresetAutomationBlock, ApplyWithoutRegionClearsTheLiveRegion) {
    Automation block = filledBlock();
    block.hudRecROILeft.reset();
    block.hudRecROIRight.reset();
    block.hudRecROITop.reset();
    block.hudRecROIBottom.reset();
    Source live = source_test_support::minimalSource();
    live.hudRecROILeft = live.hudRecROIRight = live.hudRecROITop = live.hudRecROIBottom = 0.1;
    live.hudRecROILockedSignature = "live";
    const auto applied = block.apply(live);
    ASSERT_TRUE(applied);
    for (double inset : {applied->source.hudRecROILeft, applied->source.hudRecROIRight,
                         applied->source.hudRecROITop, applied->source.hudRecROIBottom}) {
        EXPECT_EQ(inset, -1.0);
    }
    EXPECT_EQ(applied->source.hudRecROILockedSignature, "");

    // A manual region keeps its insets but no signature.
    Automation manual = filledBlock();
    manual.hudRecROIMode = "manual";
    const auto appliedManual = manual.apply(live);
    ASSERT_TRUE(appliedManual);
    EXPECT_EQ(appliedManual->source.hudRecROILeft, 0.1);
    EXPECT_EQ(appliedManual->source.hudRecROILockedSignature, "");
}

TEST(PresetAutomationBlock, ApplyRefusesAnUnmigratablePreset) {
    Automation block = filledBlock();
    block.recordFlagPreset = "red";
    const auto applied = block.apply(source_test_support::minimalSource());
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error(),
              RecordingConfigurationPresetError::invalidDocument("source automation enum is unsupported"));
    block.recordFlagPreset = "bmd";
    ASSERT_TRUE(block.apply(source_test_support::minimalSource()));
    EXPECT_EQ(block.apply(source_test_support::minimalSource())->source.recordFlagPreset,
              RecordFlagPreset::timecodeFlag);
}

TEST(PresetAutomationBlockLandings, StoredStylesAndModes) {
    using Style = HUDRecDisplayStyleLanding;
    using Mode = HUDRecROIModeLanding;
    EXPECT_EQ(Style::landingForStoredValue(std::nullopt), (Style{HUDRecDisplayStyle::text, false}));
    for (const char* known : {"auto", "text", "dot", "frame"}) {
        EXPECT_EQ(Style::landingForStoredValue(known), (Style{HUDRecDisplayStyle::text, false})) << known;
    }
    EXPECT_EQ(Style::landingForStoredValue("Dot"), (Style{HUDRecDisplayStyle::text, true}));
    EXPECT_EQ(Mode::landingForStoredValue(std::nullopt), (Mode{HUDRecROIMode::learned, false}));
    EXPECT_EQ(Mode::landingForStoredValue("manual"), (Mode{HUDRecROIMode::manual, false}));
    EXPECT_EQ(Mode::landingForStoredValue("learned"), (Mode{HUDRecROIMode::learned, false}));
    EXPECT_EQ(Mode::landingForStoredValue(""), (Mode{HUDRecROIMode::learned, true}));
}

} // namespace
