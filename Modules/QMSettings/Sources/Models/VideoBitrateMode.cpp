#include <QMSettings/VideoBitrateMode.h>

std::optional<VideoBitrateMode> VideoBitrateMode::fromRawValue(std::string_view rawValue) {
    for (VideoBitrateMode mode : allCases()) {
        if (mode.rawValue() == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}

QMExpected<VideoBitrateMode, VideoBitrateMode::DecodeError> VideoBitrateMode::fromJSON(const QMJSON& json) {
    if (!json.is_string()) {
        return QMUnexpected(DecodeError::notAText);
    }
    const auto mode = fromRawValue(json.get_ref<const std::string&>());
    if (!mode) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *mode;
}
