#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"
#include "Shared/ClipRecordJSONWriter.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/CompPreset.h>

template <class Self, class Visit> void CompPreset::forEachField(Self& preset, Visit&& visit) {
    visit("id", preset.id);
    visit("name", preset.name);
    visit("mode", preset.mode);
    visit("opacity", preset.opacity);
    visit("wipe", preset.wipe);
    visit("wipeAngle", preset.wipeAngle);
    visit("wipeFeather", preset.wipeFeather);
    visit("diffGain", preset.diffGain);
    visit("blendMode", preset.blendMode);
    visit("keyEnabled", preset.keyEnabled);
    visit("keyType", preset.keyType);
    visit("keyColor", preset.keyColor);
    visit("keySimilarity", preset.keySimilarity);
    visit("keySmoothness", preset.keySmoothness);
    visit("keySpill", preset.keySpill);
    visit("keyInvert", preset.keyInvert);
    visit("keyChoke", preset.keyChoke);
    visit("matteBlack", preset.matteBlack);
    visit("matteWhite", preset.matteWhite);
    visit("plateFG", preset.plateFG);
    visit("keyTargetPlate", preset.keyTargetPlate);
    visit("plateOffsetX", preset.plateOffsetX);
    visit("plateOffsetY", preset.plateOffsetY);
    visit("plateScale", preset.plateScale);
    forEachCompositeMaskField(preset, visit);
}

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<CompPreset>::encode(const CompPreset& self, std::string_view codingPath) {
    return encodeFields(self, codingPath);
}

QMExpected<CompPreset, ClipRecordDecodingError>
SettingsJSONCoding<CompPreset>::decode(const QMJSON& value, std::string_view codingPath) {
    return decodeFields<CompPreset>(value, codingPath);
}

std::size_t std::hash<CompPreset>::operator()(const CompPreset& preset) const noexcept {
    return hashOfFields(preset);
}
