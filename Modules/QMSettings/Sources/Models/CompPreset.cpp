#include "Models/ClipRecordHashing.h"
#include "Models/ClipRecordJSONReader.h"
#include "Models/ClipRecordJSONWriter.h"

#include <QMSettings/CompPreset.h>

QMExpected<QMJSON, ClipRecordEncodingError> CompPreset::toJSON(std::string_view codingPath) const {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    writer.put("id", id);
    writer.put("name", name);
    writer.put("mode", mode);
    writer.put("opacity", opacity);
    writer.put("wipe", wipe);
    writer.put("wipeAngle", wipeAngle);
    writer.put("wipeFeather", wipeFeather);
    writer.put("diffGain", diffGain);
    writer.put("blendMode", blendMode);
    writer.put("keyEnabled", keyEnabled);
    writer.put("keyType", keyType);
    writer.put("keyColor", keyColor);
    writer.put("keySimilarity", keySimilarity);
    writer.put("keySmoothness", keySmoothness);
    writer.put("keySpill", keySpill);
    writer.put("keyInvert", keyInvert);
    writer.put("keyChoke", keyChoke);
    writer.put("matteBlack", matteBlack);
    writer.put("matteWhite", matteWhite);
    writer.put("plateFG", plateFG);
    writer.put("keyTargetPlate", keyTargetPlate);
    writer.put("plateOffsetX", plateOffsetX);
    writer.put("plateOffsetY", plateOffsetY);
    writer.put("plateScale", plateScale);
    writer.put("maskEnabled", maskEnabled);
    writer.put("maskShape", maskShape);
    writer.put("maskCenterX", maskCenterX);
    writer.put("maskCenterY", maskCenterY);
    writer.put("maskRadiusX", maskRadiusX);
    writer.put("maskRadiusY", maskRadiusY);
    writer.put("maskRotation", maskRotation);
    writer.put("maskFeather", maskFeather);
    writer.put("maskInvert", maskInvert);
    return writer.finish();
}

QMExpected<CompPreset, ClipRecordDecodingError> CompPreset::fromJSON(const QMJSON& value,
                                                                     std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    CompPreset preset;
    preset.id = reader.requiredUUID("id");
    preset.name = reader.requiredString("name");
    preset.mode = reader.requiredInt64("mode");
    preset.opacity = reader.requiredDouble("opacity");
    preset.wipe = reader.requiredDouble("wipe");
    preset.wipeAngle = reader.requiredDouble("wipeAngle");
    preset.wipeFeather = reader.requiredDouble("wipeFeather");
    preset.diffGain = reader.requiredDouble("diffGain");
    preset.blendMode = reader.requiredInt64("blendMode");
    preset.keyEnabled = reader.requiredBool("keyEnabled");
    preset.keyType = reader.requiredInt64("keyType");
    preset.keyColor = reader.requiredDoubleArray("keyColor");
    preset.keySimilarity = reader.requiredDouble("keySimilarity");
    preset.keySmoothness = reader.requiredDouble("keySmoothness");
    preset.keySpill = reader.requiredDouble("keySpill");
    preset.keyInvert = reader.requiredBool("keyInvert");
    preset.keyChoke = reader.requiredDouble("keyChoke");
    preset.matteBlack = reader.optionalDouble("matteBlack");
    preset.matteWhite = reader.optionalDouble("matteWhite");
    preset.plateFG = reader.optionalBool("plateFG");
    preset.keyTargetPlate = reader.optionalBool("keyTargetPlate");
    preset.plateOffsetX = reader.requiredDouble("plateOffsetX");
    preset.plateOffsetY = reader.requiredDouble("plateOffsetY");
    preset.plateScale = reader.requiredDouble("plateScale");
    preset.maskEnabled = reader.requiredBool("maskEnabled");
    preset.maskShape = reader.requiredInt64("maskShape");
    preset.maskCenterX = reader.requiredDouble("maskCenterX");
    preset.maskCenterY = reader.requiredDouble("maskCenterY");
    preset.maskRadiusX = reader.requiredDouble("maskRadiusX");
    preset.maskRadiusY = reader.requiredDouble("maskRadiusY");
    preset.maskRotation = reader.requiredDouble("maskRotation");
    preset.maskFeather = reader.requiredDouble("maskFeather");
    preset.maskInvert = reader.requiredBool("maskInvert");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return preset;
}

std::size_t std::hash<CompPreset>::operator()(const CompPreset& p) const noexcept {
    ClipRecordHasher hasher;
    hasher.add(p.id)
        .add(p.name)
        .add(p.mode)
        .add(p.opacity)
        .add(p.wipe)
        .add(p.wipeAngle)
        .add(p.wipeFeather)
        .add(p.diffGain)
        .add(p.blendMode)
        .add(p.keyEnabled)
        .add(p.keyType)
        .add(p.keyColor)
        .add(p.keySimilarity)
        .add(p.keySmoothness)
        .add(p.keySpill)
        .add(p.keyInvert)
        .add(p.keyChoke);
    hasher.add(p.matteBlack)
        .add(p.matteWhite)
        .add(p.plateFG)
        .add(p.keyTargetPlate)
        .add(p.plateOffsetX)
        .add(p.plateOffsetY)
        .add(p.plateScale)
        .add(p.maskEnabled)
        .add(p.maskShape)
        .add(p.maskCenterX)
        .add(p.maskCenterY)
        .add(p.maskRadiusX)
        .add(p.maskRadiusY)
        .add(p.maskRotation)
        .add(p.maskFeather)
        .add(p.maskInvert);
    return hasher.value();
}
