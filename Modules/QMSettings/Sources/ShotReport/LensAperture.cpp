#include "Shared/ClipRecordHashing.h"

#include <QMSettings/ShotReport/LensAperture.h>
#include <cmath>

std::optional<LensAperture> LensAperture::make(std::optional<double> value,
                                               std::optional<LensApertureKind> kind) {
    if (!value || !std::isfinite(*value) || !(*value > 0)) {
        return std::nullopt;
    }
    return LensAperture(*value, kind.value_or(LensApertureKind::unknown));
}

std::size_t std::hash<LensAperture>::operator()(const LensAperture& aperture) const noexcept {
    return ClipRecordHasher().add(aperture.value()).add(aperture.kind()).value();
}
