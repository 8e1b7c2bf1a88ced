#include "RecordingPreset/RecordingPresetJSON.h"
#include "Source/SavedSourceJSON.h"

#include <QMSettings/Recording/PreRecord.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <QMSettings/RecordingPreset/PresetAutomationBlock.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>

namespace {

using Automation = RecordingConfigurationPresetAutomation;

// The stored region when all four insets are present and valid.
std::optional<HUDRecROIRect> storedRegion(const Automation& block) {
    if (!block.hudRecROILeft || !block.hudRecROIRight || !block.hudRecROITop || !block.hudRecROIBottom) {
        return std::nullopt;
    }
    return SourceVisualScalarPolicy::hudRecROI(*block.hudRecROILeft, *block.hudRecROIRight,
                                               *block.hudRecROITop, *block.hudRecROIBottom);
}

bool regionAcceptable(const Automation& block) {
    const bool noneStored =
        !block.hudRecROILeft && !block.hudRecROIRight && !block.hudRecROITop && !block.hudRecROIBottom;
    return noneStored || storedRegion(block).has_value();
}

} // namespace

RecordingConfigurationPresetAutomation::RecordingConfigurationPresetAutomation(const Source& source)
    : preRecordSeconds(source.preRecordSeconds), isRecordFlagEnabled(source.isRecordFlagEnabled),
      triggerMode(source.autoRecordTriggerMode.rawValue()),
      recordFlagPreset(source.recordFlagPreset.rawValue()), customRecordFlagMask(source.customRecordFlagMask),
      customRecordFlagMaskAxis(RecordFlagCustomMaskAxis::current().rawValue()),
      hudRecDisplayStyle(std::string(source.hudRecDisplayStyle.rawValue())),
      hudRecROIMode(std::string(source.hudRecROIMode.rawValue())), autoFillFromSDI(source.autoFillFromSDI) {
    if (const auto region = source.hudRecROI()) {
        hudRecROILeft = region->left;
        hudRecROIRight = region->right;
        hudRecROITop = region->top;
        hudRecROIBottom = region->bottom;
        if (source.hudRecROIMode == HUDRecROIMode::learned) {
            hudRecROILockedSignature = source.hudRecROILockedSignature;
        }
    }
}

QMExpected<void, RecordingConfigurationPresetError> RecordingConfigurationPresetAutomation::validate() const {
    if (!regionAcceptable(*this) || !PreRecordSecondsPolicy::isValidPersisted(preRecordSeconds) ||
        !RecordFlagPreset::acceptsStoredValue(recordFlagPreset)) {
        return QMUnexpected(RecordingConfigurationPresetError::invalidDocument(std::string(rangeFailure)));
    }
    return {};
}

QMExpected<RecordingConfigurationPresetAutomation::Application, RecordingConfigurationPresetError>
RecordingConfigurationPresetAutomation::apply(const Source& live) const {
    const auto preset = RecordFlagPreset::migrating(recordFlagPreset);
    if (!preset) {
        return QMUnexpected(RecordingConfigurationPresetError::invalidDocument(std::string(enumFailure)));
    }
    Application result{live, std::nullopt, false, false};
    Source& source = result.source;
    source.preRecordSeconds = preRecordSeconds;
    source.isRecordFlagEnabled = isRecordFlagEnabled;

    const AutoRecordTriggerModeLanding trigger =
        AutoRecordTriggerMode::landingForStoredValue(triggerMode, live.backend);
    source.autoRecordTriggerMode = trigger.mode();
    result.triggerModeDemotion = trigger.reason();

    const auto style = HUDRecDisplayStyleLanding::landingForStoredValue(
        hudRecDisplayStyle ? std::optional<std::string_view>(*hudRecDisplayStyle) : std::nullopt);
    const auto mode = HUDRecROIModeLanding::landingForStoredValue(
        hudRecROIMode ? std::optional<std::string_view>(*hudRecROIMode) : std::nullopt);
    source.hudRecDisplayStyle = style.style;
    source.hudRecROIMode = mode.mode;
    result.hudRecDisplayStyleDemoted = style.demoted || mode.demoted;

    if (const auto region = storedRegion(*this)) {
        source.hudRecROILeft = region->left;
        source.hudRecROIRight = region->right;
        source.hudRecROITop = region->top;
        source.hudRecROIBottom = region->bottom;
        source.hudRecROILockedSignature =
            mode.mode == HUDRecROIMode::learned && hudRecROILockedSignature ? *hudRecROILockedSignature : "";
    } else {
        source.hudRecROILeft = SourceVisualScalarPolicy::invalidHUDRecROIInset;
        source.hudRecROIRight = SourceVisualScalarPolicy::invalidHUDRecROIInset;
        source.hudRecROITop = SourceVisualScalarPolicy::invalidHUDRecROIInset;
        source.hudRecROIBottom = SourceVisualScalarPolicy::invalidHUDRecROIInset;
        source.hudRecROILockedSignature.clear();
    }

    const RecordFlagCustomMaskLanding landing = RecordFlagPreset::landingForStoredCustomMask(
        *preset, customRecordFlagMask, RecordFlagCustomMaskAxis::migrating(customRecordFlagMaskAxis));
    source.recordFlagPreset = landing.preset;
    source.customRecordFlagMask = landing.mask;
    result.customRecordFlagMaskDemoted = landing.demoted;

    source.autoFillFromSDI = autoFillFromSDI;
    return result;
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetAutomation>::encode(
    const RecordingConfigurationPresetAutomation& self) {
    saved_record_json::Writer writer("");
    writer.write("preRecordSeconds", self.preRecordSeconds);
    writer.write("isRecordFlagEnabled", self.isRecordFlagEnabled);
    writer.write("triggerMode", self.triggerMode);
    writer.write("recordFlagPreset", self.recordFlagPreset);
    writer.write("customRecordFlagMask", self.customRecordFlagMask);
    writer.write("customRecordFlagMaskAxis", self.customRecordFlagMaskAxis);
    writer.write("hudRecDisplayStyle", self.hudRecDisplayStyle);
    writer.write("hudRecROIMode", self.hudRecROIMode);
    writer.write("hudRecROILeft", self.hudRecROILeft);
    writer.write("hudRecROIRight", self.hudRecROIRight);
    writer.write("hudRecROITop", self.hudRecROITop);
    writer.write("hudRecROIBottom", self.hudRecROIBottom);
    writer.write("hudRecROILockedSignature", self.hudRecROILockedSignature);
    writer.write("autoFillFromSDI", self.autoFillFromSDI);
    return std::move(writer.object());
}

QMExpected<RecordingConfigurationPresetAutomation, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetAutomation>::decode(const QMJSON& value,
                                                                   const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    Automation block;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("preRecordSeconds", block.preRecordSeconds);
    reader.required("isRecordFlagEnabled", block.isRecordFlagEnabled);
    reader.required("triggerMode", block.triggerMode);
    reader.required("recordFlagPreset", block.recordFlagPreset);
    reader.required("customRecordFlagMask", block.customRecordFlagMask);
    // Older files have no axis: their masks were register masks.
    block.customRecordFlagMaskAxis = "dbb";
    reader.field("customRecordFlagMaskAxis", block.customRecordFlagMaskAxis);
    reader.field("hudRecDisplayStyle", block.hudRecDisplayStyle);
    reader.field("hudRecROIMode", block.hudRecROIMode);
    reader.field("hudRecROILeft", block.hudRecROILeft);
    reader.field("hudRecROIRight", block.hudRecROIRight);
    reader.field("hudRecROITop", block.hudRecROITop);
    reader.field("hudRecROIBottom", block.hudRecROIBottom);
    reader.field("hudRecROILockedSignature", block.hudRecROILockedSignature);
    reader.required("autoFillFromSDI", block.autoFillFromSDI);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    return block;
}

HUDRecDisplayStyleLanding
HUDRecDisplayStyleLanding::landingForStoredValue(std::optional<std::string_view> storedValue) {
    const bool known = !storedValue || HUDRecDisplayStyle::fromRawValue(*storedValue).has_value();
    return {HUDRecDisplayStyle::text, !known};
}

HUDRecROIModeLanding
HUDRecROIModeLanding::landingForStoredValue(std::optional<std::string_view> storedValue) {
    if (!storedValue) {
        return {HUDRecROIMode::learned, false};
    }
    if (const auto mode = HUDRecROIMode::fromRawValue(*storedValue)) {
        return {*mode, false};
    }
    return {HUDRecROIMode::learned, true};
}
