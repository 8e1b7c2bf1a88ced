#include "Audio/AudioJSON.h"
#include "SavedAudioTrackJSON.h"

#include <QMSettings/Audio/SavedAudioTrack.h>

SavedAudioTrack SavedAudioTrack::from(const AudioTrackConfig& track) {
    SavedAudioTrack saved;
    saved.id = track.id.uuidString();
    saved.name = track.name;
    saved.channels = track.channels;
    for (const AudioChannelMap& entry : track.map) {
        saved.inputChannels.push_back(entry.inputChannel());
        saved.gainsHundredths.push_back(entry.gainHundredths());
    }
    saved.languageCode = track.languageCode;
    return saved;
}

QMJSON SettingsJSONCoding<SavedAudioTrack>::encode(const SavedAudioTrack& self) {
    saved_record_json::Writer writer("");
    writer.write("id", self.id);
    writer.write("name", self.name);
    writer.write("channels", self.channels);
    writer.write("inputChannels", self.inputChannels);
    writer.write("gainsHundredths", self.gainsHundredths);
    writer.write("languageCode", self.languageCode);
    // Only doubles can fail to encode, and this record holds none.
    return std::move(writer.object());
}

QMExpected<SavedAudioTrack, SavedRecordDecodingError>
SettingsJSONCoding<SavedAudioTrack>::decode(const QMJSON& json, const std::string& codingPath) {
    SavedAudioTrack track;
    if (auto failure = decodeValue(json, track, codingPath)) {
        return QMUnexpected(std::move(*failure));
    }
    return track;
}

std::optional<SavedRecordDecodingError> decodeValue(const QMJSON& value, SavedAudioTrack& out,
                                                    const std::string& path) {
    if (!value.is_object()) {
        return SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, path};
    }
    saved_record_json::Reader reader(value, path);
    SavedAudioTrack track;
    reader.required("id", track.id);
    reader.required("name", track.name);
    reader.required("channels", track.channels);
    reader.required("inputChannels", track.inputChannels);
    reader.required("gainsHundredths", track.gainsHundredths);
    reader.required("languageCode", track.languageCode);
    if (reader.error()) {
        return reader.error();
    }
    out = std::move(track);
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(const SavedAudioTrack& value, QMJSON& out,
                                                    const std::string&) {
    out = toJSON(value);
    return std::nullopt;
}
