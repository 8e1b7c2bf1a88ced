#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/LensApertureKind.h>

std::optional<LensApertureKind> LensApertureKind::fromRawValue(std::string_view rawValue) {
    for (const LensApertureKind kind : allCases()) {
        if (kind.rawValue() == rawValue) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<LensApertureKind> LensApertureKind::stored(std::optional<LensApertureKind> kind) {
    if (!kind || *kind == unknown) {
        return std::nullopt;
    }
    return kind;
}

std::string_view LensApertureKind::rawValue() const {
    switch (value_) {
    case tStop:
        return "tStop";
    case fNumber:
        return "fNumber";
    case unknown:
        return "unknown";
    }
    return "unknown";
}

QMJSON SettingsJSONCoding<LensApertureKind>::encode(const LensApertureKind& self) {
    return std::string(self.rawValue());
}

LensApertureKind SettingsJSONCoding<LensApertureKind>::decode(const QMJSON& value) {
    if (!value.is_string()) {
        return LensApertureKind::unknown;
    }
    return LensApertureKind::fromRawValue(value.get_ref<const std::string&>())
        .value_or(LensApertureKind::unknown);
}
