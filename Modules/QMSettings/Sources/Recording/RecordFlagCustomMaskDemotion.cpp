#include <QMSettings/Recording/RecordFlagCustomMaskDemotion.h>

RecordFlagCustomMaskDemotionDocument
RecordFlagCustomMaskDemotionDocument::namedConfiguration(std::string name) {
    return RecordFlagCustomMaskDemotionDocument(Payload(std::in_place_index<0>, std::move(name)));
}

RecordFlagCustomMaskDemotionDocument
RecordFlagCustomMaskDemotionDocument::recordingConfigurationPreset(const QMUUID& presetID) {
    return RecordFlagCustomMaskDemotionDocument(Payload(std::in_place_index<1>, presetID));
}

RecordFlagCustomMaskDemotionDocument RecordFlagCustomMaskDemotionDocument::sessionAutosave() {
    return RecordFlagCustomMaskDemotionDocument(Payload(std::in_place_index<2>));
}

std::optional<std::string> RecordFlagCustomMaskDemotionDocument::configurationName() const {
    if (const auto* name = std::get_if<0>(&payload_)) {
        return *name;
    }
    return std::nullopt;
}

std::optional<QMUUID> RecordFlagCustomMaskDemotionDocument::presetID() const {
    if (const auto* identifier = std::get_if<1>(&payload_)) {
        return *identifier;
    }
    return std::nullopt;
}

std::string RecordFlagCustomMaskDemotionDocument::storageKey() const {
    switch (kind()) {
    case Kind::namedConfiguration:
        return "config:" + std::get<0>(payload_);
    case Kind::recordingConfigurationPreset:
        return "preset:" + std::get<1>(payload_).uuidString();
    case Kind::sessionAutosave:
        break;
    }
    return "autosave";
}

std::size_t std::hash<RecordFlagCustomMaskDemotionDocument>::operator()(
    const RecordFlagCustomMaskDemotionDocument& document) const noexcept {
    // The storage key is unique per case and payload ("config:", "preset:" and "autosave" never
    // collide), so hashing it is consistent with equality.
    return std::hash<std::string>{}(document.storageKey());
}
