#include "Recording/RecordingJSON.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Recording/ClassicRecording.h>
#include <algorithm>

std::int64_t ClassicDurationPolicy::clamped(std::int64_t seconds) {
    return std::clamp(seconds, minimumSeconds, maximumSeconds);
}

QMExpected<ClassicDurationBoundaryAction, ClassicDurationBoundaryAction::DecodeError>
SettingsJSONCoding<ClassicDurationBoundaryAction>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<ClassicDurationBoundaryAction>(json);
}

std::optional<ClassicRecordingTimelineCursor>
ClassicRecordingTimelineCursor::make(std::int64_t currentFileTimelineTicks, std::int32_t timescale) {
    if (currentFileTimelineTicks < 0 || timescale <= 0) {
        return std::nullopt;
    }
    return ClassicRecordingTimelineCursor(currentFileTimelineTicks, timescale);
}

std::size_t std::hash<ClassicRecordingTimelineCursor>::operator()(
    const ClassicRecordingTimelineCursor& cursor) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, cursor.currentFileTimelineTicks());
    settings_field_hashing::combine(seed, cursor.timescale());
    return seed;
}

ClassicRecordingBoundaryPolicy::ClassicRecordingBoundaryPolicy(std::int64_t presetDurationSeconds,
                                                               bool createNewFileAtDuration,
                                                               bool updateMovieDurationOnStop, bool loop)
    : presetDurationSeconds_(ClassicDurationPolicy::clamped(presetDurationSeconds)),
      actionAtPresetDuration_(loop ? ClassicDurationBoundaryAction::wrapCurrentFileToBeginning
                              : createNewFileAtDuration ? ClassicDurationBoundaryAction::createNextFile
                                                        : ClassicDurationBoundaryAction::continueCurrentFile),
      updateMovieDurationOnStop_(updateMovieDurationOnStop) {}

ClassicDurationBoundaryAction
ClassicRecordingBoundaryPolicy::action(const ClassicRecordingTimelineCursor& cursor) const {
    // At most 43,200 s times a 32-bit timescale: well inside 64 bits.
    const std::int64_t boundaryTicks = presetDurationSeconds_ * static_cast<std::int64_t>(cursor.timescale());
    return cursor.currentFileTimelineTicks() >= boundaryTicks
               ? actionAtPresetDuration_
               : ClassicDurationBoundaryAction::continueCurrentFile;
}

std::size_t std::hash<ClassicRecordingBoundaryPolicy>::operator()(
    const ClassicRecordingBoundaryPolicy& policy) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, policy.presetDurationSeconds());
    settings_field_hashing::combine(seed, policy.actionAtPresetDuration());
    settings_field_hashing::combine(seed, policy.updateMovieDurationOnStop());
    return seed;
}
