#include "CaptureFormatBridgeReaders.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/UVCCaptureFormatState.h>
#include <set>

namespace {

namespace bridge = capture_format_bridge;

// Products of a 64-bit and a 32-bit term need up to 95 bits; 128-bit arithmetic keeps the
// duration comparisons exact.
__extension__ using WideInteger = __int128;

WideInteger product(std::int64_t a, std::int64_t b) {
    return static_cast<WideInteger>(a) * b;
}

std::optional<UVCCaptureFormatState::Format> readFormat(const QMPropertyListValue& element,
                                                        std::set<std::string, std::less<>>& seenIDs) {
    const auto* dictionary = element.dictionaryValue();
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    const std::string* id = bridge::text(bridge::find(*dictionary, "formatID"));
    if (id == nullptr || id->empty() || seenIDs.contains(*id)) {
        return std::nullopt;
    }
    const std::string* name = bridge::text(bridge::find(*dictionary, "name"));
    if (name == nullptr || name->empty()) {
        return std::nullopt;
    }
    const auto width = bridge::integer<std::int64_t>(bridge::find(*dictionary, "width"));
    const auto height = bridge::integer<std::int64_t>(bridge::find(*dictionary, "height"));
    const auto mediaSubtype = bridge::integer<std::uint32_t>(bridge::find(*dictionary, "mediaSubtype"));
    const auto minimumValue =
        bridge::integer<std::int64_t>(bridge::find(*dictionary, "minimumFrameDurationValue"));
    const auto minimumScale =
        bridge::integer<std::int32_t>(bridge::find(*dictionary, "minimumFrameDurationTimescale"));
    const auto maximumValue =
        bridge::integer<std::int64_t>(bridge::find(*dictionary, "maximumFrameDurationValue"));
    const auto maximumScale =
        bridge::integer<std::int32_t>(bridge::find(*dictionary, "maximumFrameDurationTimescale"));
    if (!width || *width < 1 || !height || *height < 1 || !mediaSubtype || !minimumValue ||
        *minimumValue < 1 || !minimumScale || *minimumScale < 1 || !maximumValue || *maximumValue < 1 ||
        !maximumScale || *maximumScale < 1) {
        return std::nullopt;
    }
    // The maximum duration must not be shorter than the minimum.
    if (product(*maximumValue, *minimumScale) < product(*minimumValue, *maximumScale)) {
        return std::nullopt;
    }
    seenIDs.insert(*id);
    return UVCCaptureFormatState::Format{*id,           *name,         *width,
                                         *height,       *mediaSubtype, *minimumValue,
                                         *minimumScale, *maximumValue, *maximumScale};
}

} // namespace

UVCCaptureFormatSelection UVCCaptureFormatState::Format::defaultSelection() const {
    return UVCCaptureFormatSelection{false, id, minimumFrameDurationValue, minimumFrameDurationTimescale};
}

bool UVCCaptureFormatState::Format::permits(const UVCCaptureFormatSelection& selection) const {
    if (selection.automatic || selection.formatID != id) {
        return false;
    }
    const std::int64_t value = selection.frameDurationValue;
    const std::int64_t scale = selection.frameDurationTimescale;
    if (value < 1 || scale < 1) {
        return false;
    }
    // minimum m/n <= v/t <= maximum M/N, cross-multiplied (every term is positive).
    return product(value, minimumFrameDurationTimescale) >= product(minimumFrameDurationValue, scale) &&
           product(maximumFrameDurationValue, scale) >= product(value, maximumFrameDurationTimescale);
}

std::optional<UVCCaptureFormatState>
UVCCaptureFormatState::fromBridgeValue(const QMPropertyListValue::Dictionary* bridgeValue) {
    if (bridgeValue == nullptr) {
        return std::nullopt;
    }
    const auto& dictionary = *bridgeValue;
    const auto selectedAutomatic = bridge::flag(bridge::find(dictionary, "selectedAutomatic"));
    const auto audioAvailable = bridge::flag(bridge::find(dictionary, "audioAvailable"));
    const std::string* selectedFormatID = bridge::text(bridge::find(dictionary, "selectedFormatID"));
    const auto selectedValue =
        bridge::integer<std::int64_t>(bridge::find(dictionary, "selectedFrameDurationValue"));
    const auto selectedScale =
        bridge::integer<std::int32_t>(bridge::find(dictionary, "selectedFrameDurationTimescale"));
    const auto* formatList = bridge::list(bridge::find(dictionary, "formats"));
    if (!selectedAutomatic || !audioAvailable || selectedFormatID == nullptr || !selectedValue ||
        !selectedScale || formatList == nullptr) {
        return std::nullopt;
    }

    UVCCaptureFormatState state;
    state.audioAvailable = *audioAvailable;
    if (const auto channels = bridge::integer<std::int64_t>(bridge::find(dictionary, "audioChannels"));
        channels && *channels >= 1) {
        state.audioChannels = channels;
    }
    if (const auto bits = bridge::integer<std::int64_t>(bridge::find(dictionary, "audioBitsPerSample"));
        bits && *bits >= 1) {
        state.audioBitsPerSample = bits;
    }
    if (const auto rate = bridge::number(bridge::find(dictionary, "audioSampleRate"));
        rate && std::isfinite(*rate) && *rate > 0) {
        state.audioSampleRate = rate;
    }
    state.isContinuityCamera = bridge::flag(bridge::find(dictionary, "continuityCamera")).value_or(false);
    state.fullRangeCapture = bridge::flag(bridge::find(dictionary, "fullRangeCapture")).value_or(false);
    state.colorAuthorityResolved =
        bridge::flag(bridge::find(dictionary, "colorAuthorityResolved")).value_or(false);

    std::set<std::string, std::less<>> seenIDs;
    state.formats.reserve(formatList->size());
    for (const QMPropertyListValue& element : *formatList) {
        auto format = readFormat(element, seenIDs);
        if (!format) {
            return std::nullopt;
        }
        state.formats.push_back(std::move(*format));
    }

    if (*selectedAutomatic) {
        state.selected = UVCCaptureFormatSelection::auto_();
    } else {
        if (selectedFormatID->empty() || *selectedValue < 1 || *selectedScale < 1) {
            return std::nullopt;
        }
        state.selected = UVCCaptureFormatSelection{false, *selectedFormatID, *selectedValue, *selectedScale};
    }
    return state;
}

bool UVCCaptureFormatState::permits(const UVCCaptureFormatSelection& selection) const {
    if (selection.automatic) {
        return !formats.empty();
    }
    for (const Format& format : formats) {
        if (format.permits(selection)) {
            return true;
        }
    }
    return false;
}

QMExpected<std::vector<AudioTrackConfig>, UVCCaptureFormatState::RecordingAudioError>
UVCCaptureFormatState::recordingTracks(const std::vector<AudioTrackConfig>& tracks) const {
    if (!audioAvailable || tracks.empty()) {
        return std::vector<AudioTrackConfig>{};
    }
    if (!audioChannels || !audioSampleRate) {
        return QMUnexpected(RecordingAudioError::observationUnavailable);
    }
    for (const AudioTrackConfig& track : tracks) {
        for (const AudioChannelMap& entry : track.map) {
            if (entry.inputChannel() < 0 || entry.inputChannel() >= *audioChannels) {
                return QMUnexpected(RecordingAudioError::unsupportedMapping);
            }
        }
    }
    return tracks;
}

std::size_t std::hash<UVCCaptureFormatState::Format>::operator()(
    const UVCCaptureFormatState::Format& format) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, format.id);
    settings_field_hashing::combine(seed, format.name);
    settings_field_hashing::combine(seed, format.width);
    settings_field_hashing::combine(seed, format.height);
    settings_field_hashing::combine(seed, format.mediaSubtype);
    settings_field_hashing::combine(seed, format.minimumFrameDurationValue);
    settings_field_hashing::combine(seed, format.minimumFrameDurationTimescale);
    settings_field_hashing::combine(seed, format.maximumFrameDurationValue);
    settings_field_hashing::combine(seed, format.maximumFrameDurationTimescale);
    return seed;
}

std::size_t std::hash<UVCCaptureFormatState>::operator()(const UVCCaptureFormatState& state) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, state.selected);
    settings_field_hashing::combine(seed, state.audioAvailable);
    settings_field_hashing::combine(seed, state.audioChannels);
    settings_field_hashing::combine(seed, state.audioSampleRate);
    settings_field_hashing::combine(seed, state.audioBitsPerSample);
    settings_field_hashing::combine(seed, state.isContinuityCamera);
    settings_field_hashing::combine(seed, state.fullRangeCapture);
    settings_field_hashing::combine(seed, state.colorAuthorityResolved);
    for (const UVCCaptureFormatState::Format& format : state.formats) {
        settings_field_hashing::combine(seed, format);
    }
    return seed;
}
