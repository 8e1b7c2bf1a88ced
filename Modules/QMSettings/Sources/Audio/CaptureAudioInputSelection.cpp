#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Audio/CaptureAudioInputSelection.h>

std::optional<std::string> CaptureAudioInputSelection::externalDeviceUID() const {
    if (const External* external = std::get_if<External>(&payload_)) {
        return external->deviceUID;
    }
    return std::nullopt;
}

std::optional<std::int64_t> CaptureAudioInputSelection::routedSourceID() const {
    if (const Routed* routed = std::get_if<Routed>(&payload_)) {
        return routed->sourceID;
    }
    return std::nullopt;
}

std::size_t std::hash<CaptureAudioInputSelection>::operator()(
    const CaptureAudioInputSelection& selection) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, static_cast<std::int32_t>(selection.kind()));
    settings_field_hashing::combine(seed, selection.externalDeviceUID());
    settings_field_hashing::combine(seed, selection.routedSourceID());
    return seed;
}
