#include "Delivery/DeliveryValidationJSON.h"
#include "Look/LookJSON.h"
#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"
#include "Shared/ClipRecordJSONWriter.h"

#include <QMSettings/Look/LookPreset.h>

namespace {

QMExpected<std::vector<double>, ClipRecordDecodingError> decodeDoubleArray(const QMJSON& value,
                                                                           const std::string& path) {
    if (!value.is_array()) {
        return QMUnexpected(ClipRecordDecodingError{ClipRecordDecodingError::Kind::typeMismatch, path});
    }
    std::vector<double> numbers;
    numbers.reserve(value.size());
    std::size_t index = 0;
    for (const QMJSON& element : value) {
        const auto number = clip_record_json::doubleValue(element);
        if (!number) {
            return QMUnexpected(ClipRecordDecodingError{ClipRecordDecodingError::Kind::typeMismatch,
                                                        path + "[" + std::to_string(index) + "]"});
        }
        numbers.push_back(*number);
        ++index;
    }
    return numbers;
}

} // namespace

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<LookPreset>::encode(const LookPreset& self, std::string_view codingPath) {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    writer.put("id", self.id);
    writer.put("name", self.name);
    writer.put("createdAt", self.createdAt);
    writer.put("cdlEnabled", self.cdlEnabled);
    writer.put("cdlSlope", self.cdlSlope);
    writer.put("cdlOffset", self.cdlOffset);
    writer.put("cdlPower", self.cdlPower);
    writer.put("cdlSaturation", self.cdlSaturation);
    writer.put("cdlLift", self.cdlLift);
    writer.put("cdlAmount", self.cdlAmount);
    if (self.cdlProcessingStyle) {
        writer.putEncoded("cdlProcessingStyle", toJSON(*self.cdlProcessingStyle));
    }
    if (self.lutBookmark) {
        writer.putEncoded("lutBookmark", qm_settings_json::bytesValue(*self.lutBookmark));
    }
    writer.put("lutStrength", self.lutStrength);
    return writer.finish();
}

QMExpected<LookPreset, ClipRecordDecodingError>
SettingsJSONCoding<LookPreset>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    LookPreset preset;
    preset.id = reader.requiredUUID("id");
    preset.name = reader.requiredString("name");
    preset.createdAt = reader.requiredDate("createdAt");
    preset.cdlEnabled = reader.requiredBool("cdlEnabled");
    preset.cdlSlope = reader.requiredDoubleArray("cdlSlope");
    preset.cdlOffset = reader.requiredDoubleArray("cdlOffset");
    preset.cdlPower = reader.requiredDoubleArray("cdlPower");
    preset.cdlSaturation = reader.requiredDouble("cdlSaturation");
    preset.cdlLift = reader.optionalNested<std::vector<double>>("cdlLift", decodeDoubleArray);
    preset.cdlAmount = reader.optionalDouble("cdlAmount");
    preset.cdlProcessingStyle = reader.optionalNested<CDLProcessingStyle>(
        "cdlProcessingStyle", [](const QMJSON& member, const std::string& path) {
            return fromJSON<CDLProcessingStyle>(member, path);
        });
    preset.lutBookmark = delivery_validation_json::optionalBytes(reader, "lutBookmark");
    preset.lutStrength = reader.requiredDouble("lutStrength");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return preset;
}

std::size_t std::hash<LookPreset>::operator()(const LookPreset& p) const noexcept {
    ClipRecordHasher hasher;
    hasher.add(p.id)
        .add(p.name)
        .add(p.createdAt)
        .add(p.cdlEnabled)
        .add(p.cdlSlope)
        .add(p.cdlOffset)
        .add(p.cdlPower)
        .add(p.cdlSaturation)
        .add(p.cdlLift)
        .add(p.cdlAmount)
        .add(p.cdlProcessingStyle)
        .add(p.lutBookmark)
        .add(p.lutStrength);
    return hasher.value();
}
