#pragma once
// The JSON coding of the ShotReport records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Delivery/DeliveryJSON.h"
#include "Look/LookJSON.h"
#include "Shared/SettingsJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/ShotReport/LensApertureKind.h>
#include <QMSettings/ShotReport/QMLensFocusDistance.h>
#include <QMSettings/ShotReport/QMSDIOutputColorSpace.h>
#include <QMSettings/ShotReport/QMShotReportEvidence.h>
#include <QMSettings/ShotReport/QMShotReportPreferences.h>
#include <QMSettings/ShotReport/ShotInfo.h>

template <> struct SettingsJSONCoding<LensApertureKind> {
    static QMJSON encode(const LensApertureKind& self);
    // Never fails: anything but one of the raw values reads as unknown.
    static LensApertureKind decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<QMLensFocusDistance> {
    // JSON form: {"unit": raw value of the unit, "raw": number}; both required, and a unit text other
    // than the two raw values fails the read.
    static QMJSON encode(const QMLensFocusDistance& self);
    static QMExpected<QMLensFocusDistance, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                           std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<QMSDIOutputColorSpace> {
    // JSON form: the raw value as a string; any other value fails the read.
    static QMJSON encode(const QMSDIOutputColorSpace& self);
    static QMExpected<QMSDIOutputColorSpace, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<QMShotReportEvidence> {
    // JSON form: {"text", "source", "observedAt", "confidence", "timecode", "epoch"}; absent values
    // write no key. Reading requires "text" and "source"; a missing key or null reads as absent, a
    // present value of the wrong type fails; unknown keys are ignored. Writing fails for a confidence
    // or date that is not finite.
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const QMShotReportEvidence& self,
                                                              std::string_view codingPath = {});
    static QMExpected<QMShotReportEvidence, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                            std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<QMShotReportPreferences> {
    // The JSON object of the stored form ("hidden" written in table order).
    static QMJSON encode(const QMShotReportPreferences& self);
    // None when the object does not read (see above).
    static std::optional<QMShotReportPreferences> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<ShotInfo> {
    // JSON form: one object keyed by the field names. clipName, cameraMake, cameraModel, timecode,
    // the CDL values (cdlEnabled to cdlAmount), lutName, inputColorSpace and outputColorSpace are
    // always written and required on reading; the others are written only when present, and a
    // missing key or null reads as absent. A missing or malformed required value or a malformed
    // optional one fails the read, except lensApertureKind, which reads any unknown value as unknown.
    // Unknown keys are ignored. Writing fails when a number is not finite.
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const ShotInfo& self,
                                                              std::string_view codingPath = {});
    static QMExpected<ShotInfo, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                std::string_view codingPath = {});
};

namespace qm_shot_report_evidence_map {
// JSON form: an object whose member names are the keys and whose members are evidence objects.
QMExpected<QMJSON, ClipRecordEncodingError> toJSON(const QMShotReportEvidenceMap& map,
                                                   std::string_view codingPath = {});
QMExpected<QMShotReportEvidenceMap, ClipRecordDecodingError> fromJSON(const QMJSON& value,
                                                                      std::string_view codingPath = {});
} // namespace qm_shot_report_evidence_map
