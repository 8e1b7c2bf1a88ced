// Feeds fuzzer bytes to the audio settings: as a track name and a language code through the bounds
// and the track initialiser (a bounded name must be valid and stable, the track must hold exactly its
// channel count of map entries), and,
// when they parse as JSON, to the codec, sample rate and bit rate decoders, whose decoded values must
// write out and read back equal.
#include "Audio/AudioJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class T> void checkJSONRoundTrip(const QMJSON& json) {
    const auto value = fromJSON<T>(json);
    if (!value) {
        return;
    }
    const auto reread = fromJSON<T>(toJSON(*value));
    if (!reread || !(*reread == *value)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string name = RecordingAudioPolicy::boundedTrackName(text);
    if (!RecordingAudioPolicy::isValidTrackName(name) ||
        RecordingAudioPolicy::boundedTrackName(name) != name) {
        std::abort();
    }
    if (RecordingAudioPolicy::isValidTrackName(text) && name != text) {
        std::abort();
    }
    const std::string code = RecordingAudioPolicy::normalizedLanguageCode(text);
    (void)RecordingAudioPolicy::isValidLanguageCode(text);
    (void)RecordingAudioPolicy::boundedLanguageCode(text);

    const std::int64_t channels = size == 0 ? 0 : static_cast<std::int8_t>(data[0]);
    std::vector<AudioChannelMap> map;
    for (std::size_t index = 1; index + 1 < size && map.size() < 20; index += 2) {
        map.emplace_back(static_cast<std::int8_t>(data[index]),
                         static_cast<double>(data[index + 1]) / 64.0 - 1.0);
    }
    const AudioTrackConfig track(QMUUID(), std::string(text), channels, map, std::string(text));
    if (track.channels < 1 || track.channels > 8 ||
        track.map.size() != static_cast<std::size_t>(track.channels) || track.name != name ||
        track.languageCode != code) {
        std::abort();
    }
    const std::vector<AudioTrackConfig> tracks{track};
    for (RecordingAudioBitrate rate : RecordingAudioBitrate::allCases()) {
        const RecordingAudioBitrate normalized = RecordingAudioPolicy::normalizedAACBitrate(rate, tracks);
        if (!RecordingAudioPolicy::aacBitrateIsSupported(normalized, tracks)) {
            std::abort();
        }
    }
    const auto snapshot = RecordingAudioPolicy::metadataSnapshot(
        tracks, RecordingAudioPolicy::normalizedCodec(RecordingAudioCodec::aac, tracks),
        RecordingAudioSampleRate::hz48000, RecordingAudioBitrate::kbps320);
    if (snapshot.trackCount != 1 || snapshot.channelCount != track.channels) {
        std::abort();
    }

    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    checkJSONRoundTrip<RecordingAudioCodec>(*json);
    checkJSONRoundTrip<RecordingAudioSampleRate>(*json);
    checkJSONRoundTrip<RecordingAudioBitrate>(*json);
    return 0;
}
