#include "RecordingConfigurationPresetJSON.h"

#include <QMSettings/RecordingPreset/PresetError.h>

namespace recording_preset_json {

using Kind = SavedRecordDecodingError::Kind;

QMExpected<const QMJSON*, SavedRecordDecodingError> requiredMember(const QMJSON& object, std::string_view key,
                                                                   const std::string& codingPath) {
    const std::string path = saved_record_json::joinPath(codingPath, key);
    const QMJSON* value = qm_settings_json::member(object, key);
    if (value == nullptr) {
        return QMUnexpected(SavedRecordDecodingError{Kind::keyNotFound, path});
    }
    if (value->is_null()) {
        return QMUnexpected(SavedRecordDecodingError{Kind::valueNotFound, path});
    }
    return value;
}

QMExpected<const QMJSON*, SavedRecordDecodingError> requiredArray(const QMJSON& object, std::string_view key,
                                                                  const std::string& codingPath) {
    auto value = requiredMember(object, key, codingPath);
    if (value && !(*value)->is_array()) {
        return QMUnexpected(
            SavedRecordDecodingError{Kind::typeMismatch, saved_record_json::joinPath(codingPath, key)});
    }
    return value;
}

QMExpected<std::vector<QMUUID>, SavedRecordDecodingError>
requiredUUIDs(const QMJSON& object, std::string_view key, const std::string& codingPath) {
    std::vector<std::string> texts;
    saved_record_json::Reader reader(object, codingPath);
    reader.required(key, texts);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    std::vector<QMUUID> identifiers;
    identifiers.reserve(texts.size());
    const std::string path = saved_record_json::joinPath(codingPath, key);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const auto identifier = QMUUID::fromString(texts[index]);
        if (!identifier) {
            return QMUnexpected(
                SavedRecordDecodingError{Kind::dataCorrupted, saved_record_json::indexPath(path, index)});
        }
        identifiers.push_back(*identifier);
    }
    return identifiers;
}

QMExpected<QMUUID, SavedRecordDecodingError> requiredUUID(const QMJSON& object, std::string_view key,
                                                          const std::string& codingPath) {
    std::string text;
    saved_record_json::Reader reader(object, codingPath);
    reader.required(key, text);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    const auto identifier = QMUUID::fromString(text);
    if (!identifier) {
        return QMUnexpected(
            SavedRecordDecodingError{Kind::dataCorrupted, saved_record_json::joinPath(codingPath, key)});
    }
    return *identifier;
}

bool fitsCharacters(std::string_view text, std::size_t limit) {
    // A text cannot hold more characters than bytes; skip the segmentation for short texts.
    return text.size() <= limit || recording_preset_text::characterCount(text) <= limit;
}

} // namespace recording_preset_json
