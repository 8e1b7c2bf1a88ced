#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <algorithm>

AudioTrackConfig::AudioTrackConfig(QMUUID id_, std::string name_, std::int64_t channels_,
                                   std::vector<AudioChannelMap> map_, std::string languageCode_)
    : id(id_), name(RecordingAudioPolicy::boundedTrackName(name_)),
      channels(static_cast<std::int32_t>(
          std::clamp<std::int64_t>(channels_, 1, RecordingAudioPolicy::maximumChannelsPerTrack))),
      map(std::move(map_)), languageCode(RecordingAudioPolicy::normalizedLanguageCode(languageCode_)) {
    for (AudioChannelMap& entry : map) {
        entry = entry.normalized();
    }
    const auto count = static_cast<std::size_t>(channels);
    while (map.size() < count) {
        map.emplace_back(static_cast<std::int64_t>(map.size()), 1.0);
    }
    map.resize(count, AudioChannelMap(0, 1.0));
}

AudioTrackConfig AudioTrackConfig::defaultMono(const LocalizationLookup& localize) {
    return AudioTrackConfig(QMUUID::random(), localize(defaultMonoNameKey), 1, {AudioChannelMap(0, 1.0)}, "");
}

AudioTrackConfig AudioTrackConfig::stereoMix(const LocalizationLookup& localize) {
    return AudioTrackConfig(QMUUID::random(), localize(defaultStereoNameKey), 2,
                            {AudioChannelMap(0, 1.0), AudioChannelMap(1, 1.0)}, "");
}

std::size_t std::hash<AudioTrackConfig>::operator()(const AudioTrackConfig& track) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, track.id);
    settings_field_hashing::combine(seed, track.name);
    settings_field_hashing::combine(seed, track.channels);
    settings_field_hashing::combine(seed, track.map.size());
    for (const AudioChannelMap& entry : track.map) {
        settings_field_hashing::combine(seed, entry);
    }
    settings_field_hashing::combine(seed, track.languageCode);
    return seed;
}
