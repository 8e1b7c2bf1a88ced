#include "Models/ClipRecordHashing.h"
#include "Models/ClipRecordJSONReader.h"
#include "Models/ClipRecordJSONWriter.h"

#include <QMSettings/ShotInfo.h>

std::optional<LensAperture> ShotInfo::lensAperture() const {
    return LensAperture::make(lensFStop, lensApertureKind.value_or(LensApertureKind::unknown));
}

QMExpected<QMJSON, ClipRecordEncodingError> ShotInfo::toJSON(std::string_view codingPath) const {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    writer.put("cameraExposureTimeMicroseconds", cameraExposureTimeMicroseconds);
    if (reportCameraFields) {
        writer.putEncoded(
            "reportCameraFields",
            qm_shot_report_evidence_map::toJSON(*reportCameraFields, writer.pathOf("reportCameraFields")));
    }
    if (reportHUDFields) {
        writer.putEncoded("reportHUDFields", qm_shot_report_evidence_map::toJSON(
                                                 *reportHUDFields, writer.pathOf("reportHUDFields")));
    }
    if (lensFocusDistance) {
        writer.putEncoded("lensFocusDistance", lensFocusDistance->toJSON());
    }
    if (sdiOutputColorSpace) {
        writer.putEncoded("sdiOutputColorSpace", sdiOutputColorSpace->toJSON());
    }
    writer.put("lensModel", lensModel);
    writer.put("sensorFPS", sensorFPS);
    writer.put("cameraReel", cameraReel);
    writer.put("cameraClip", cameraClip);
    writer.put("reportStartTimecode", reportStartTimecode);
    writer.put("clipName", clipName);
    writer.put("cameraMake", cameraMake);
    writer.put("cameraModel", cameraModel);
    writer.put("notes", notes);
    writer.put("cameraMetadataSource", cameraMetadataSource);
    writer.put("timecode", timecode);
    if (finalFileTimecode) {
        writer.putEncoded("finalFileTimecode", finalFileTimecode->toJSON());
    }
    writer.put("iso", iso);
    writer.put("colorTempK", colorTempK);
    writer.put("tint", tint);
    writer.put("shutterAngle", shutterAngle);
    writer.put("lensFocalMM", lensFocalMM);
    writer.put("lensFStop", lensFStop);
    if (lensApertureKind) {
        writer.putEncoded("lensApertureKind", lensApertureKind->toJSON());
    }
    writer.put("fps", fps);
    writer.put("cdlEnabled", cdlEnabled);
    writer.put("cdlSlope", cdlSlope);
    writer.put("cdlOffset", cdlOffset);
    writer.put("cdlPower", cdlPower);
    writer.put("cdlLift", cdlLift);
    writer.put("cdlSaturation", cdlSaturation);
    writer.put("cdlAmount", cdlAmount);
    if (cdlProcessingStyle) {
        writer.putEncoded("cdlProcessingStyle", cdlProcessingStyle->toJSON());
    }
    writer.put("cdlBaked", cdlBaked);
    writer.put("lutName", lutName);
    writer.put("inputColorSpace", inputColorSpace);
    writer.put("outputColorSpace", outputColorSpace);
    if (comp) {
        writer.putEncoded("comp", comp->toJSON(writer.pathOf("comp")));
    }
    writer.put("compositeBaked", compositeBaked);
    writer.put("ndOpticalDensity", ndOpticalDensity);
    return writer.finish();
}

QMExpected<ShotInfo, ClipRecordDecodingError> ShotInfo::fromJSON(const QMJSON& value,
                                                                 std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    ShotInfo info;
    info.cameraExposureTimeMicroseconds = reader.optionalUInt32("cameraExposureTimeMicroseconds");
    info.reportCameraFields = reader.optionalNested<QMShotReportEvidenceMap>(
        "reportCameraFields", [](const QMJSON& member, const std::string& path) {
            return qm_shot_report_evidence_map::fromJSON(member, path);
        });
    info.reportHUDFields = reader.optionalNested<QMShotReportEvidenceMap>(
        "reportHUDFields", [](const QMJSON& member, const std::string& path) {
            return qm_shot_report_evidence_map::fromJSON(member, path);
        });
    info.lensFocusDistance = reader.optionalNested<QMLensFocusDistance>(
        "lensFocusDistance", [](const QMJSON& member, const std::string& path) {
            return QMLensFocusDistance::fromJSON(member, path);
        });
    info.sdiOutputColorSpace = reader.optionalNested<QMSDIOutputColorSpace>(
        "sdiOutputColorSpace", [](const QMJSON& member, const std::string& path) {
            return QMSDIOutputColorSpace::fromJSON(member, path);
        });
    info.lensModel = reader.optionalString("lensModel");
    info.sensorFPS = reader.optionalDouble("sensorFPS");
    info.cameraReel = reader.optionalString("cameraReel");
    info.cameraClip = reader.optionalString("cameraClip");
    info.reportStartTimecode = reader.optionalString("reportStartTimecode");
    info.clipName = reader.requiredString("clipName");
    info.cameraMake = reader.requiredString("cameraMake");
    info.cameraModel = reader.requiredString("cameraModel");
    info.notes = reader.optionalString("notes");
    info.cameraMetadataSource = reader.optionalString("cameraMetadataSource");
    info.timecode = reader.requiredString("timecode");
    info.finalFileTimecode = reader.optionalNested<NLEFinalFileTimecode>(
        "finalFileTimecode", [](const QMJSON& member, const std::string& path) {
            return NLEFinalFileTimecode::fromJSON(member, path);
        });
    info.iso = reader.optionalInt64("iso");
    info.colorTempK = reader.optionalInt64("colorTempK");
    info.tint = reader.optionalInt64("tint");
    info.shutterAngle = reader.optionalDouble("shutterAngle");
    info.lensFocalMM = reader.optionalDouble("lensFocalMM");
    info.lensFStop = reader.optionalDouble("lensFStop");
    // Lenient: a kind this version does not know (or a value that is not text) reads as unknown.
    if (!reader.failed()) {
        if (const QMJSON* kind = reader.presentMember("lensApertureKind")) {
            info.lensApertureKind = LensApertureKind::fromJSON(*kind);
        }
    }
    info.fps = reader.optionalDouble("fps");
    info.cdlEnabled = reader.requiredBool("cdlEnabled");
    info.cdlSlope = reader.requiredDoubleArray("cdlSlope");
    info.cdlOffset = reader.requiredDoubleArray("cdlOffset");
    info.cdlPower = reader.requiredDoubleArray("cdlPower");
    info.cdlLift = reader.requiredDoubleArray("cdlLift");
    info.cdlSaturation = reader.requiredDouble("cdlSaturation");
    info.cdlAmount = reader.requiredDouble("cdlAmount");
    info.cdlProcessingStyle = reader.optionalNested<CDLProcessingStyle>(
        "cdlProcessingStyle", [](const QMJSON& member, const std::string& path) {
            return CDLProcessingStyle::fromJSON(member, path);
        });
    info.cdlBaked = reader.optionalBool("cdlBaked");
    info.lutName = reader.requiredString("lutName");
    info.inputColorSpace = reader.requiredString("inputColorSpace");
    info.outputColorSpace = reader.requiredString("outputColorSpace");
    info.comp = reader.optionalNested<CompPreset>("comp", [](const QMJSON& member, const std::string& path) {
        return CompPreset::fromJSON(member, path);
    });
    info.compositeBaked = reader.optionalBool("compositeBaked");
    info.ndOpticalDensity = reader.optionalDouble("ndOpticalDensity");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return info;
}

std::size_t std::hash<ShotInfo>::operator()(const ShotInfo& info) const noexcept {
    ClipRecordHasher hasher;
    hasher.add(info.cameraExposureTimeMicroseconds)
        .add(info.reportCameraFields)
        .add(info.reportHUDFields)
        .add(info.lensFocusDistance)
        .add(info.sdiOutputColorSpace)
        .add(info.lensModel)
        .add(info.sensorFPS)
        .add(info.cameraReel)
        .add(info.cameraClip)
        .add(info.reportStartTimecode);
    hasher.add(info.clipName)
        .add(info.cameraMake)
        .add(info.cameraModel)
        .add(info.notes)
        .add(info.cameraMetadataSource)
        .add(info.timecode)
        .add(info.finalFileTimecode)
        .add(info.iso)
        .add(info.colorTempK)
        .add(info.tint)
        .add(info.shutterAngle)
        .add(info.lensFocalMM)
        .add(info.lensFStop)
        .add(info.lensApertureKind)
        .add(info.fps);
    hasher.add(info.cdlEnabled)
        .add(info.cdlSlope)
        .add(info.cdlOffset)
        .add(info.cdlPower)
        .add(info.cdlLift)
        .add(info.cdlSaturation)
        .add(info.cdlAmount)
        .add(info.cdlProcessingStyle)
        .add(info.cdlBaked)
        .add(info.lutName)
        .add(info.inputColorSpace)
        .add(info.outputColorSpace)
        .add(info.comp)
        .add(info.compositeBaked)
        .add(info.ndOpticalDensity);
    return hasher.value();
}
