#include "RecordingPreset/RecordingPresetJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <string_view>

namespace RecordingConfigurationPresetCodec {

QMExpected<std::vector<std::uint8_t>, RecordingConfigurationPresetFailure>
encode(const RecordingConfigurationPresetDocument& document) {
    if (auto checked = document.validate(); !checked) {
        return QMUnexpected(RecordingConfigurationPresetFailure(checked.error()));
    }
    const auto written = qm_settings_json::dumpIndented(toJSON(document));
    if (!written) {
        return QMUnexpected(RecordingConfigurationPresetFailure(
            RecordingConfigurationPresetError::invalidDocument(written.error().description())));
    }
    const std::string& text = *written;
    const auto length = static_cast<std::int64_t>(text.size());
    if (length > RecordingConfigurationPresetDocument::maximumEncodedBytes) {
        return QMUnexpected(
            RecordingConfigurationPresetFailure(RecordingConfigurationPresetError::documentTooLarge(length)));
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetFailure>
decode(std::span<const std::uint8_t> bytes, const AudioTrackConfig::LocalizationLookup& localize) {
    const auto count = static_cast<std::int64_t>(bytes.size());
    // Refused before parsing, so an oversized file costs nothing.
    if (count > RecordingConfigurationPresetDocument::maximumEncodedBytes) {
        return QMUnexpected(
            RecordingConfigurationPresetFailure(RecordingConfigurationPresetError::documentTooLarge(count)));
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return QMUnexpected(RecordingConfigurationPresetFailure(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::dataCorrupted, ""}));
    }
    return fromJSON<RecordingConfigurationPresetDocument>(json.value(), localize);
}

} // namespace RecordingConfigurationPresetCodec
