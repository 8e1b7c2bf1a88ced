#pragma once

// Turns a recording preset document into the bytes of its file and back, under the size limit of
// RecordingConfigurationPresetDocument::maximumEncodedBytes both ways. No state: any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetFailure.h>
#include <cstdint>
#include <span>
#include <vector>

namespace RecordingConfigurationPresetCodec {

// Validates, then writes UTF-8 JSON, indented, with sorted keys; refuses a result over the limit
// with documentTooLarge (exactly the limit is accepted).
QMExpected<std::vector<std::uint8_t>, RecordingConfigurationPresetFailure>
encode(const RecordingConfigurationPresetDocument& document);

// Refuses more bytes than the limit with documentTooLarge before parsing; malformed JSON fails with
// the JSON layer's dataCorrupted error; then reads the document.
QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetFailure>
decode(std::span<const std::uint8_t> bytes, const AudioTrackConfig::LocalizationLookup& localize = {});

} // namespace RecordingConfigurationPresetCodec
