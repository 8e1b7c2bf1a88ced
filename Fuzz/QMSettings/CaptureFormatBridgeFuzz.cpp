// Turns the bytes (JSON) into an engine bridge dictionary and reads it as a UVC format state, a
// DeckLink format state, an AJA link state and an audio clock drift receipt. Whatever is read must
// keep the states' invariants.
#include "Shared/SettingsJSON.h"

#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMSettings/Audio/AudioClockDriftReceipt.h>
#include <QMSettings/Capture/AJACaptureLinkState.h>
#include <QMSettings/Capture/DeckLinkCaptureFormatState.h>
#include <QMSettings/Capture/UVCCaptureFormatState.h>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>

namespace {

// JSON null has no property-list counterpart; it becomes empty bytes, a kind no reader accepts.
QMPropertyListValue propertyList(const QMJSON& json) {
    switch (json.type()) {
    case QMJSON::value_t::boolean:
        return json.get<bool>();
    case QMJSON::value_t::number_integer:
        return json.get<std::int64_t>();
    case QMJSON::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<double>(number);
        }
        return static_cast<std::int64_t>(number);
    }
    case QMJSON::value_t::number_float:
        return json.get<double>();
    case QMJSON::value_t::string:
        return json.get<std::string>();
    case QMJSON::value_t::array: {
        QMPropertyListValue::Array array;
        for (const QMJSON& element : json) {
            array.push_back(propertyList(element));
        }
        return array;
    }
    case QMJSON::value_t::object: {
        QMPropertyListValue::Dictionary dictionary;
        for (const auto& [key, value] : json.items()) {
            dictionary.emplace(key, propertyList(value));
        }
        return dictionary;
    }
    default:
        break;
    }
    return QMPropertyListValue::Data{};
}

void checkUVC(const QMPropertyListValue::Dictionary& dictionary) {
    const auto state = UVCCaptureFormatState::fromBridgeValue(&dictionary);
    if (!state) {
        return;
    }
    std::set<std::string> ids;
    for (const auto& format : state->formats) {
        if (format.id.empty() || format.name.empty() || format.width < 1 || format.height < 1 ||
            !ids.insert(format.id).second || !format.permits(format.defaultSelection()) ||
            !state->permits(format.defaultSelection())) {
            __builtin_trap();
        }
    }
    if ((state->audioChannels && *state->audioChannels < 1) ||
        (state->audioSampleRate && !(*state->audioSampleRate > 0)) ||
        (state->audioBitsPerSample && *state->audioBitsPerSample < 1)) {
        __builtin_trap();
    }
    if (state->permits(UVCCaptureFormatSelection::auto_()) == state->formats.empty()) {
        __builtin_trap();
    }
    const std::vector<AudioTrackConfig> tracks{
        AudioTrackConfig{QMUUID(), "Track", 2, {AudioChannelMap(0, 1.0), AudioChannelMap(1, 1.0)}, ""}};
    (void)state->recordingTracks(tracks);
    (void)std::hash<UVCCaptureFormatState>{}(*state);
}

void checkDeckLink(const QMPropertyListValue::Dictionary& dictionary) {
    const auto state = DeckLinkCaptureFormatState::fromBridgeValue(&dictionary);
    if (!state) {
        return;
    }
    std::set<std::string> ids;
    for (const auto& format : state->formats) {
        if (format.displayMode == 0 || format.pixelFormat == 0 || format.name.empty() ||
            !ids.insert(format.id()).second || !state->permits(format.selection())) {
            __builtin_trap();
        }
        (void)format.pixelFormatLabel();
    }
    (void)std::hash<DeckLinkCaptureFormatState>{}(*state);
}

void checkAJA(const QMPropertyListValue::Dictionary& dictionary) {
    const auto state = AJACaptureLinkState::fromBridgeValue(&dictionary);
    if (!state) {
        return;
    }
    std::set<std::int32_t> seen;
    if (state->selectedArrangement < 0 || state->selectedArrangement > 2) {
        __builtin_trap();
    }
    for (std::int32_t arrangement : state->supportedArrangements) {
        if (arrangement < 0 || arrangement > 2 || !seen.insert(arrangement).second ||
            !state->permits(arrangement)) {
            __builtin_trap();
        }
    }
}

void checkDriftReceipt(const QMPropertyListValue::Dictionary& dictionary) {
    const auto receipt = AudioClockDriftReceipt::fromBridgeReceipt(dictionary);
    for (const char* known : {"status", "pairedVideoFrames", "sampleFrames", "expectedSampleFrames",
                              "deviationSampleFrames", "ppm"}) {
        if (receipt.observations.contains(known)) {
            __builtin_trap();
        }
    }
    (void)receipt.ppmBasis();
    (void)receipt.counterPPM();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json || !json.value().is_object()) {
        return 0;
    }
    const QMPropertyListValue value = propertyList(json.value());
    const auto* dictionary = value.dictionaryValue();
    if (dictionary == nullptr) {
        return 0;
    }
    checkUVC(*dictionary);
    checkDeckLink(*dictionary);
    checkAJA(*dictionary);
    checkDriftReceipt(*dictionary);
    return 0;
}
