#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/LensApertureKind.h>

std::optional<LensApertureKind> LensApertureKind::stored(std::optional<LensApertureKind> kind) {
    if (!kind || *kind == unknown) {
        return std::nullopt;
    }
    return kind;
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
