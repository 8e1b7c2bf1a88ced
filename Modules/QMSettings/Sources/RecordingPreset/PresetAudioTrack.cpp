#include "Audio/AudioJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"
#include "Source/SavedSourceJSON.h"

#include <QMSettings/Audio/AudioChannelMap.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>
#include <cmath>

namespace {

using Track = RecordingConfigurationPresetAudioTrack;

bool routeIsValid(const Track::Route& route) {
    return route.inputChannel >= 0 && route.inputChannel <= 15 && std::isfinite(route.gain) &&
           route.gain >= 0.0 && route.gain <= 2.0;
}

bool trackIsValid(const Track& track) {
    if (!RecordingAudioPolicy::isValidTrackName(track.name)) {
        return false;
    }
    if (track.channels < 1 || track.channels > RecordingAudioPolicy::maximumChannelsPerTrack) {
        return false;
    }
    if (track.routes.size() != static_cast<std::size_t>(track.channels)) {
        return false;
    }
    for (const Track::Route& route : track.routes) {
        if (!routeIsValid(route)) {
            return false;
        }
    }
    const bool codeFits = track.languageCode.size() <= RecordingAudioPolicy::maximumLanguageCodeCharacters ||
                          recording_preset_text::characterCount(track.languageCode) <=
                              RecordingAudioPolicy::maximumLanguageCodeCharacters;
    return codeFits && RecordingAudioPolicy::isValidLanguageCode(track.languageCode);
}

} // namespace

QMJSON SettingsJSONCoding<RecordingConfigurationPresetAudioTrack::Route>::encode(
    const RecordingConfigurationPresetAudioTrack::Route& self) {
    saved_record_json::Writer writer("");
    writer.write("inputChannel", self.inputChannel);
    writer.write("gain", self.gain);
    return std::move(writer.object());
}

QMExpected<RecordingConfigurationPresetAudioTrack::Route, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetAudioTrack::Route>::decode(const QMJSON& value,
                                                                          const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    RecordingConfigurationPresetAudioTrack::Route route;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("inputChannel", route.inputChannel);
    reader.required("gain", route.gain);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    return route;
}

RecordingConfigurationPresetAudioTrack::RecordingConfigurationPresetAudioTrack(const AudioTrackConfig& track)
    : id(track.id), name(track.name), channels(track.channels), languageCode(track.languageCode) {
    routes.reserve(track.map.size());
    for (const AudioChannelMap& entry : track.map) {
        const AudioChannelMap normalized = entry.normalized();
        routes.push_back(Route{normalized.inputChannel(), normalized.gain()});
    }
}

QMExpected<void, RecordingConfigurationPresetError> RecordingConfigurationPresetAudioTrack::validate() const {
    if (!trackIsValid(*this)) {
        return QMUnexpected(
            RecordingConfigurationPresetError::invalidDocument(std::string(malformedFailure)));
    }
    return {};
}

AudioTrackConfig RecordingConfigurationPresetAudioTrack::asAudioTrackConfig(const QMUUID& identifier) const {
    std::vector<AudioChannelMap> map;
    map.reserve(routes.size());
    for (const Route& route : routes) {
        map.emplace_back(route.inputChannel, route.gain);
    }
    return AudioTrackConfig(identifier, name, channels, std::move(map), languageCode);
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetAudioTrack>::encode(
    const RecordingConfigurationPresetAudioTrack& self) {
    QMJSON routeList = QMJSON::array();
    for (const RecordingConfigurationPresetAudioTrack::Route& route : self.routes) {
        routeList.push_back(toJSON(route));
    }
    saved_record_json::Writer writer("");
    writer.write("channels", self.channels);
    writer.write("id", recording_preset_text::canonicalUUIDText(self.id));
    writer.write("languageCode", self.languageCode);
    writer.write("name", self.name);
    QMJSON object = std::move(writer.object());
    object["routes"] = std::move(routeList);
    return object;
}

QMExpected<RecordingConfigurationPresetAudioTrack, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetAudioTrack>::decode(const QMJSON& value,
                                                                   const std::string& codingPath) {
    using Kind = SavedRecordDecodingError::Kind;
    if (!value.is_object()) {
        return QMUnexpected(SavedRecordDecodingError{Kind::typeMismatch, codingPath});
    }
    Track track;
    std::string idText;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("channels", track.channels);
    reader.required("id", idText);
    reader.required("languageCode", track.languageCode);
    reader.required("name", track.name);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    const auto id = QMUUID::fromString(idText);
    if (!id) {
        return QMUnexpected(
            SavedRecordDecodingError{Kind::dataCorrupted, saved_record_json::joinPath(codingPath, "id")});
    }
    track.id = *id;
    const std::string routesPath = saved_record_json::joinPath(codingPath, "routes");
    const QMJSON* routeList = qm_settings_json::member(value, "routes");
    if (routeList == nullptr) {
        return QMUnexpected(SavedRecordDecodingError{Kind::keyNotFound, routesPath});
    }
    if (routeList->is_null()) {
        return QMUnexpected(SavedRecordDecodingError{Kind::valueNotFound, routesPath});
    }
    if (!routeList->is_array()) {
        return QMUnexpected(SavedRecordDecodingError{Kind::typeMismatch, routesPath});
    }
    for (std::size_t index = 0; index < routeList->size(); ++index) {
        auto route = fromJSON<RecordingConfigurationPresetAudioTrack::Route>(
            (*routeList)[index], saved_record_json::indexPath(routesPath, index));
        if (!route) {
            return QMUnexpected(route.error());
        }
        track.routes.push_back(*route);
    }
    return track;
}
