#include <QMSettings/Recording/RecordFlagCustomMaskAxis.h>

std::optional<RecordFlagCustomMaskAxis> RecordFlagCustomMaskAxis::fromRawValue(std::string_view rawValue) {
    if (rawValue == "dbb") {
        return dbbRegister;
    }
    if (rawValue == "userbits") {
        return packedUserBits;
    }
    return std::nullopt;
}

RecordFlagCustomMaskAxis RecordFlagCustomMaskAxis::migrating(std::string_view storedValue) {
    return fromRawValue(storedValue).value_or(dbbRegister);
}

std::string_view RecordFlagCustomMaskAxis::rawValue() const {
    return value_ == dbbRegister ? "dbb" : "userbits";
}
