#pragma once
// One recorded audio track of a destination: its identity, name, channel count, the input channel
// that feeds each recorded channel with its gain, and its language code (empty for none). Codec,
// sample rate and bit rate belong to the destination.
// Every track is made by the initialiser, which bounds the name, clamps the channel count into
// 1...8, normalises the map and fits it to exactly `channels` entries, and normalises the language
// code (without validating it). The fields stay plainly writable; writing one does not renormalise.
// No JSON coding of its own: the configuration document keeps each track in its saved form and
// rebuilds it through the initialiser. The destination owns its track list; this is a plain value:
// copy it freely; any thread (defaultMono and stereoMix run the given lookup on the caller's thread).

#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Audio/AudioChannelMap.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct AudioTrackConfig {
    static constexpr std::string_view defaultMonoNameKey = "dest.audio.default_mono";
    static constexpr std::string_view defaultStereoNameKey = "dest.audio.default_stereo";

    QMUUID id;
    std::string name;
    std::int32_t channels = 1;
    std::vector<AudioChannelMap> map;
    std::string languageCode;

    // Defaults: a fresh identifier, "Track", one channel fed by input 0 at gain 1.0, no language.
    // Missing map entries are added as input = own position at gain 1.0; extra ones are dropped.
    AudioTrackConfig(QMUUID id = QMUUID::random(), std::string name = "Track", std::int64_t channels = 1,
                     std::vector<AudioChannelMap> map = {AudioChannelMap(0, 1.0)},
                     std::string languageCode = "");

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // One channel from input 0, named by "dest.audio.default_mono"; a fresh identifier each call.
    static AudioTrackConfig defaultMono(const LocalizationLookup& localize);
    // Two channels from inputs 0 and 1, named by "dest.audio.default_stereo"; a fresh identifier
    // each call.
    static AudioTrackConfig stereoMix(const LocalizationLookup& localize);

    friend bool operator==(const AudioTrackConfig&, const AudioTrackConfig&) = default;
};

template <> struct std::hash<AudioTrackConfig> {
    std::size_t operator()(const AudioTrackConfig& track) const noexcept;
};
