#include "Shared/SettingsFieldHashing.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/NormalizedRect.h>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

using DecodeError = NormalizedRect::DecodeError;

double sanitizedExtent(double extent) {
    if (std::isnan(extent)) {
        return 1.0;
    }
    const double lowered = extent < 1.0 ? extent : 1.0;
    return lowered > NormalizedRect::minimumExtent ? lowered : NormalizedRect::minimumExtent;
}

double sanitizedOrigin(double origin, double extent) {
    const double farthest = 1.0 - extent;
    // A NaN origin fails the comparison and so takes the far edge.
    const double moved = origin < farthest ? origin : farthest;
    return moved < 0.0 ? 0.0 : moved;
}

QMExpected<double, DecodeError> requiredNumber(const QMJSON& object, std::string_view key) {
    const QMJSON* member = qm_settings_json::member(object, key);
    if (member == nullptr) {
        return QMUnexpected(DecodeError::missingKey);
    }
    if (!member->is_number()) {
        return QMUnexpected(DecodeError::wrongType);
    }
    return member->get<double>();
}

} // namespace

NormalizedRect NormalizedRect::sanitized() const {
    const double sanitizedWidth = sanitizedExtent(width);
    const double sanitizedHeight = sanitizedExtent(height);
    return {sanitizedOrigin(x, sanitizedWidth), sanitizedOrigin(y, sanitizedHeight), sanitizedWidth,
            sanitizedHeight};
}

QMJSON SettingsJSONCoding<NormalizedRect>::encode(const NormalizedRect& self) {
    QMJSON object = QMJSON::object();
    object["x"] = self.x;
    object["y"] = self.y;
    object["width"] = self.width;
    object["height"] = self.height;
    return object;
}

QMExpected<NormalizedRect, DecodeError> SettingsJSONCoding<NormalizedRect>::decode(const QMJSON& value) {
    if (!value.is_object()) {
        return QMUnexpected(DecodeError::notAnObject);
    }
    NormalizedRect rect;
    for (auto [key, field] : {std::pair{"x", &rect.x}, std::pair{"y", &rect.y},
                              std::pair{"width", &rect.width}, std::pair{"height", &rect.height}}) {
        const auto number = requiredNumber(value, key);
        if (!number) {
            return QMUnexpected(number.error());
        }
        *field = number.value();
    }
    return rect;
}

std::size_t std::hash<NormalizedRect>::operator()(const NormalizedRect& rect) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, rect.x);
    settings_field_hashing::combine(seed, rect.y);
    settings_field_hashing::combine(seed, rect.width);
    settings_field_hashing::combine(seed, rect.height);
    return seed;
}
