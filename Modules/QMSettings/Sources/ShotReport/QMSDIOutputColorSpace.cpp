#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/QMSDIOutputColorSpace.h>

namespace {
// "2020" read as four ASCII bytes, most significant first.
constexpr std::uint32_t kArriRec2020Code = 0x32303230;
} // namespace

std::optional<QMSDIOutputColorSpace> QMSDIOutputColorSpace::fromArriCode(std::uint32_t code) {
    for (const QMSDIOutputColorSpace space : allCases()) {
        if (space.arriCode() == code) {
            return space;
        }
    }
    return std::nullopt;
}

std::uint32_t QMSDIOutputColorSpace::arriCode() const {
    switch (value()) {
    case rec709:
        return 0;
    case logCWideGamut:
        return 2;
    case rec2020:
        return kArriRec2020Code;
    }
    return 0;
}

std::string_view QMSDIOutputColorSpace::reportText() const {
    switch (value()) {
    case rec709:
        return "Rec.709";
    case logCWideGamut:
        return "LogC Wide Gamut";
    case rec2020:
        return "Rec.2020";
    }
    return "Rec.709";
}

QMJSON SettingsJSONCoding<QMSDIOutputColorSpace>::encode(const QMSDIOutputColorSpace& self) {
    return std::string(self.rawValue());
}

QMExpected<QMSDIOutputColorSpace, ClipRecordDecodingError>
SettingsJSONCoding<QMSDIOutputColorSpace>::decode(const QMJSON& value, std::string_view codingPath) {
    if (!value.is_string()) {
        return QMUnexpected(
            ClipRecordDecodingError{ClipRecordDecodingError::Kind::typeMismatch, std::string(codingPath)});
    }
    const auto space = QMSDIOutputColorSpace::fromRawValue(value.get_ref<const std::string&>());
    if (!space) {
        return QMUnexpected(
            ClipRecordDecodingError{ClipRecordDecodingError::Kind::dataCorrupted, std::string(codingPath)});
    }
    return *space;
}
