// Decodes the bytes as an audio channel map (and as the two audio input values coded beside it);
// a decoded map must be in range and survive a round trip.
#include "Audio/AudioJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Audio/AudioChannelMap.h>
#include <QMSettings/Audio/CaptureAnalogAudioConnector.h>
#include <QMSettings/Audio/CaptureAudioInputSource.h>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto map = fromJSON<AudioChannelMap>(json.value())) {
        if (!AudioChannelMap::inputChannelRange.contains(map->inputChannel()) ||
            !AudioChannelMap::gainRange.contains(map->gain()) || map->gainHundredths() < 0 ||
            map->gainHundredths() > 200) {
            __builtin_trap();
        }
        const auto again = fromJSON<AudioChannelMap>(toJSON(*map));
        if (!again || !(again.value() == map.value()) || !(map->normalized() == map.value())) {
            __builtin_trap();
        }
    }
    if (const auto source = fromJSON<CaptureAudioInputSource>(json.value())) {
        if (!(fromJSON<CaptureAudioInputSource>(toJSON(*source)).value() == source.value())) {
            __builtin_trap();
        }
    }
    if (const auto connector = fromJSON<CaptureAnalogAudioConnector>(json.value())) {
        if (!(fromJSON<CaptureAnalogAudioConnector>(toJSON(*connector)).value() == connector.value())) {
            __builtin_trap();
        }
    }
    return 0;
}
