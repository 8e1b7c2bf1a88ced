#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"
#include "Shared/ClipRecordJSONWriter.h"
#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/QMShotReportEvidence.h>

QMShotReportEvidence::QMShotReportEvidence(std::string textValue, std::string sourceValue,
                                           std::optional<QMDate> observedAtValue,
                                           std::optional<float> confidenceValue,
                                           std::optional<std::string> timecodeValue,
                                           std::optional<std::uint64_t> epochValue)
    : text(std::move(textValue)), source(std::move(sourceValue)), observedAt(observedAtValue),
      confidence(confidenceValue), timecode(std::move(timecodeValue)), epoch(epochValue) {}

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<QMShotReportEvidence>::encode(const QMShotReportEvidence& self,
                                                 std::string_view codingPath) {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    writer.put("text", self.text);
    writer.put("source", self.source);
    writer.put("observedAt", self.observedAt);
    writer.put("confidence", self.confidence);
    writer.put("timecode", self.timecode);
    writer.put("epoch", self.epoch);
    return writer.finish();
}

QMExpected<QMShotReportEvidence, ClipRecordDecodingError>
SettingsJSONCoding<QMShotReportEvidence>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    std::string textValue = reader.requiredString("text");
    std::string sourceValue = reader.requiredString("source");
    const auto observedAtValue = reader.optionalDate("observedAt");
    const auto confidenceValue = reader.optionalFloat("confidence");
    auto timecodeValue = reader.optionalString("timecode");
    const auto epochValue = reader.optionalUInt64("epoch");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return QMShotReportEvidence(std::move(textValue), std::move(sourceValue), observedAtValue,
                                confidenceValue, std::move(timecodeValue), epochValue);
}

namespace qm_shot_report_evidence_map {

namespace {
std::string memberPath(std::string_view codingPath, const std::string& key) {
    if (codingPath.empty()) {
        return key;
    }
    return std::string(codingPath) + "." + key;
}
} // namespace

QMExpected<QMJSON, ClipRecordEncodingError> toJSON(const QMShotReportEvidenceMap& map,
                                                   std::string_view codingPath) {
    QMJSON object = QMJSON::object();
    for (const auto& [key, evidence] : map) {
        auto encoded = ::toJSON(evidence, memberPath(codingPath, key));
        if (!encoded) {
            return QMUnexpected(encoded.error());
        }
        object[key] = std::move(*encoded);
    }
    return object;
}

QMExpected<QMShotReportEvidenceMap, ClipRecordDecodingError> fromJSON(const QMJSON& value,
                                                                      std::string_view codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            ClipRecordDecodingError{ClipRecordDecodingError::Kind::typeMismatch, std::string(codingPath)});
    }
    QMShotReportEvidenceMap map;
    for (const auto& [key, member] : value.items()) {
        auto evidence = ::fromJSON<QMShotReportEvidence>(member, memberPath(codingPath, key));
        if (!evidence) {
            return QMUnexpected(evidence.error());
        }
        map.emplace(key, std::move(*evidence));
    }
    return map;
}

std::size_t hashValue(const QMShotReportEvidenceMap& map) noexcept {
    return ClipRecordHasher().add(map).value();
}

} // namespace qm_shot_report_evidence_map

std::size_t std::hash<QMShotReportEvidence>::operator()(const QMShotReportEvidence& evidence) const noexcept {
    return ClipRecordHasher()
        .add(evidence.text)
        .add(evidence.source)
        .add(evidence.observedAt)
        .add(evidence.confidence)
        .add(evidence.timecode)
        .add(evidence.epoch)
        .value();
}
