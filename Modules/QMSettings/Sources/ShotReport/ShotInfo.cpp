#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"
#include "Shared/ClipRecordJSONWriter.h"
#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/ShotInfo.h>

std::optional<LensAperture> ShotInfo::lensAperture() const {
    return LensAperture::make(lensFStop, lensApertureKind.value_or(LensApertureKind::unknown));
}

namespace {

// The evidence maps are coded by their own functions.
struct EvidenceMapCoding {
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const QMShotReportEvidenceMap& map,
                                                              const std::string& path) {
        return qm_shot_report_evidence_map::toJSON(map, path);
    }
    static QMExpected<QMShotReportEvidenceMap, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                               const std::string& path) {
        return qm_shot_report_evidence_map::fromJSON(value, path);
    }
};

// Lenient: a kind this version does not know (or a value that is not text) reads as unknown.
struct LenientApertureKindCoding {
    static QMJSON encode(LensApertureKind kind, const std::string&) { return toJSON(kind); }
    static QMExpected<LensApertureKind, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                        const std::string&) {
        return fromJSON<LensApertureKind>(value);
    }
};

} // namespace

// Plain members are required, optional ones may be missing; nested ones read through their type or
// the coding given beside them.
template <class Self, class Visit> void ShotInfo::forEachField(Self& info, Visit&& visit) {
    visit("cameraExposureTimeMicroseconds", info.cameraExposureTimeMicroseconds);
    visit("reportCameraFields", info.reportCameraFields, EvidenceMapCoding{});
    visit("reportHUDFields", info.reportHUDFields, EvidenceMapCoding{});
    visit("lensFocusDistance", info.lensFocusDistance);
    visit("sdiOutputColorSpace", info.sdiOutputColorSpace);
    visit("lensModel", info.lensModel);
    visit("sensorFPS", info.sensorFPS);
    visit("cameraReel", info.cameraReel);
    visit("cameraClip", info.cameraClip);
    visit("reportStartTimecode", info.reportStartTimecode);
    visit("clipName", info.clipName);
    visit("cameraMake", info.cameraMake);
    visit("cameraModel", info.cameraModel);
    visit("notes", info.notes);
    visit("cameraMetadataSource", info.cameraMetadataSource);
    visit("timecode", info.timecode);
    visit("finalFileTimecode", info.finalFileTimecode);
    forEachClipCameraValue(info, visit);
    visit("lensApertureKind", info.lensApertureKind, LenientApertureKindCoding{});
    forEachCDLGradeField(info, visit);
    visit("cdlProcessingStyle", info.cdlProcessingStyle);
    visit("cdlBaked", info.cdlBaked);
    visit("lutName", info.lutName);
    visit("inputColorSpace", info.inputColorSpace);
    visit("outputColorSpace", info.outputColorSpace);
    visit("comp", info.comp);
    visit("compositeBaked", info.compositeBaked);
    visit("ndOpticalDensity", info.ndOpticalDensity);
}

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<ShotInfo>::encode(const ShotInfo& self, std::string_view codingPath) {
    return encodeFields(self, codingPath);
}

QMExpected<ShotInfo, ClipRecordDecodingError>
SettingsJSONCoding<ShotInfo>::decode(const QMJSON& value, std::string_view codingPath) {
    return decodeFields<ShotInfo>(value, codingPath);
}

std::size_t std::hash<ShotInfo>::operator()(const ShotInfo& info) const noexcept {
    return hashOfFields(info);
}
