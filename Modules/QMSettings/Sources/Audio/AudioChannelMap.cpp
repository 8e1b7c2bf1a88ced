#include "Audio/AudioJSON.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Audio/AudioChannelMap.h>
#include <QMSettings/Shared/ScalarRange.h>
#include <algorithm>
#include <cmath>

namespace {

std::vector<AudioChannelMap> unityChannels(std::int32_t count) {
    std::vector<AudioChannelMap> maps;
    maps.reserve(static_cast<std::size_t>(count));
    for (std::int32_t channel = 0; channel < count; ++channel) {
        maps.emplace_back(channel, 1.0);
    }
    return maps;
}

} // namespace

AudioChannelMap::AudioChannelMap(std::int64_t inputChannel, double gain)
    : inputChannel_(normalizedInputChannel(inputChannel)), gain_(normalizedGain(gain)) {}

std::int32_t AudioChannelMap::gainHundredths() const {
    return static_cast<std::int32_t>(std::round(gain_ * 100.0));
}

std::int32_t AudioChannelMap::normalizedInputChannel(std::int64_t inputChannel) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(inputChannel, inputChannelRange.lowerBound, inputChannelRange.upperBound));
}

double AudioChannelMap::normalizedGain(double gain) {
    const double clamped = FiniteScalarPolicy::clamped(gain, gainRange, 1.0);
    // std::round rounds halves away from zero; adding 0.0 turns a negative zero into zero.
    return std::round(clamped * 100.0) / 100.0 + 0.0;
}

std::vector<AudioChannelMap> AudioChannelMap::monoDefault() {
    return unityChannels(1);
}
std::vector<AudioChannelMap> AudioChannelMap::stereoDefault() {
    return unityChannels(2);
}
std::vector<AudioChannelMap> AudioChannelMap::quadDefault() {
    return unityChannels(4);
}
std::vector<AudioChannelMap> AudioChannelMap::eightDefault() {
    return unityChannels(8);
}
std::vector<AudioChannelMap> AudioChannelMap::sixteenDefault() {
    return unityChannels(16);
}

std::vector<AudioChannelMap> AudioChannelMap::defaultMap(AudioChannelCountOption option) {
    switch (option.value()) {
    case AudioChannelCountOption::mono:
        return monoDefault();
    case AudioChannelCountOption::stereo:
        return stereoDefault();
    case AudioChannelCountOption::ch4:
        return quadDefault();
    case AudioChannelCountOption::ch8:
        return eightDefault();
    case AudioChannelCountOption::ch16:
        break;
    }
    return sixteenDefault();
}

QMJSON SettingsJSONCoding<AudioChannelMap>::encode(const AudioChannelMap& self) {
    return QMJSON{{"gain", self.gain_}, {"inputChannel", self.inputChannel_}};
}

QMExpected<AudioChannelMap, AudioChannelMap::DecodeError>
SettingsJSONCoding<AudioChannelMap>::decode(const QMJSON& value) {
    if (!value.is_object()) {
        return QMUnexpected(AudioChannelMap::DecodeError::notAnObject);
    }
    if (qm_settings_json::member(value, "inputChannel") == nullptr ||
        qm_settings_json::member(value, "gain") == nullptr) {
        return QMUnexpected(AudioChannelMap::DecodeError::missingKey);
    }
    const auto inputChannel = qm_settings_json::readInt64(value, "inputChannel");
    const auto gain = qm_settings_json::readDouble(value, "gain");
    if (!inputChannel || !gain) {
        return QMUnexpected(AudioChannelMap::DecodeError::wrongType);
    }
    return AudioChannelMap(*inputChannel, *gain);
}

std::size_t std::hash<AudioChannelMap>::operator()(const AudioChannelMap& map) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, map.inputChannel());
    settings_field_hashing::combine(seed, map.gain());
    return seed;
}
