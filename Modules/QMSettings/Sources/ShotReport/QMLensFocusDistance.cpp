#include "Shared/ClipRecordJSONReader.h"
#include "ShotReport/ShotReportJSON.h"

#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <QMSettings/ShotReport/QMLensFocusDistance.h>
#include <cstdio>
#include <limits>

std::optional<QMLensFocusDistance> QMLensFocusDistance::fromMetadata(std::int64_t unitCode,
                                                                     std::int64_t raw) {
    std::optional<Unit> unit;
    for (const Unit::Row& row : Unit::rawValues) {
        if (row.metadataCode == unitCode) {
            unit = row.value;
        }
    }
    if (!unit) {
        return std::nullopt;
    }
    if (raw != infiniteRaw && (raw < 1 || raw > maximumMetadataRaw)) {
        return std::nullopt;
    }
    return QMLensFocusDistance(*unit, raw);
}

namespace {

// raw plus the rounding term, held at the top of the range instead of overflowing; only values that
// creation never produces (but a stored record could carry) reach the hold.
std::int64_t roundedRaw(std::int64_t raw, std::int64_t half) {
    if (raw > std::numeric_limits<std::int64_t>::max() - half) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return raw + half;
}

} // namespace

std::string QMLensFocusDistance::reportText() const {
    if (raw == infiniteRaw) {
        return "\xE2\x88\x9E"; // U+221E INFINITY
    }
    char text[96];
    if (unit == Unit::meter) {
        const long long r = roundedRaw(raw, 5);
        const long long metres = r / 1000;
        const long long centimetres = (r / 10) % 100;
        std::snprintf(text, sizeof text, "%lld.%02lld m", metres, centimetres);
        return text;
    }
    const long long r = roundedRaw(raw, 50);
    const long long tenths = r / 100;
    const long long feet = r / 12000;
    const long long tenthsInFoot = tenths - 120 * (tenths / 120);
    const long long inches = tenthsInFoot / 10;
    const long long tenthDigit = tenthsInFoot % 10;
    if (tenthDigit != 0) {
        std::snprintf(text, sizeof text, "%lld'%lld.%lld\"", feet, inches, tenthDigit);
    } else {
        std::snprintf(text, sizeof text, "%lld'%lld\"", feet, inches);
    }
    return text;
}

QMJSON SettingsJSONCoding<QMLensFocusDistance>::encode(const QMLensFocusDistance& self) {
    QMJSON object = QMJSON::object();
    object["unit"] = std::string(self.unit.rawValue());
    object["raw"] = self.raw;
    return object;
}

QMExpected<QMLensFocusDistance, ClipRecordDecodingError>
SettingsJSONCoding<QMLensFocusDistance>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    const std::string unitText = reader.requiredString("unit");
    const auto unitValue = QMLensFocusDistance::Unit::fromRawValue(unitText);
    if (!reader.failed() && !unitValue) {
        reader.fail(ClipRecordDecodingError::Kind::dataCorrupted, "unit");
    }
    const std::int64_t rawValue = reader.requiredInt64("raw");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return QMLensFocusDistance(*unitValue, rawValue);
}

std::size_t std::hash<QMLensFocusDistance>::operator()(const QMLensFocusDistance& distance) const noexcept {
    std::size_t seed = std::hash<QMLensFocusDistance::Unit>{}(distance.unit);
    seed = QMDeviceKitHashing::combine(seed, std::hash<std::int64_t>{}(distance.raw));
    return seed;
}
