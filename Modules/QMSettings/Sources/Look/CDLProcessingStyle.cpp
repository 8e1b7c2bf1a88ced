#include "Look/LookJSON.h"

#include <QMSettings/Look/CDLProcessingStyle.h>
#include <cmath>
#include <string>

QMExpected<CDLProcessingStyle, ClipRecordDecodingError>
SettingsJSONCoding<CDLProcessingStyle>::decode(const QMJSON& value, std::string_view codingPath) {
    const auto failure = [codingPath](ClipRecordDecodingError::Kind kind) {
        return QMUnexpected(ClipRecordDecodingError{kind, std::string(codingPath)});
    };
    if (!value.is_number()) {
        return failure(ClipRecordDecodingError::Kind::typeMismatch);
    }
    std::optional<CDLProcessingStyle> style;
    if (value.is_number_unsigned()) {
        // Read unsigned so that numbers beyond the signed range cannot wrap onto a case.
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(CDLProcessingStyle::ascNoClamp)) {
            style = CDLProcessingStyle::fromRawValue(static_cast<std::int64_t>(number));
        }
    } else if (value.is_number_integer()) {
        style = CDLProcessingStyle::fromRawValue(value.get<std::int64_t>());
    } else {
        // A whole-valued double such as 1.0 names its case; a fraction names none.
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && number >= 0.0 && number <= 2.0) {
            style = CDLProcessingStyle::fromRawValue(static_cast<std::int64_t>(number));
        }
    }
    if (!style) {
        return failure(ClipRecordDecodingError::Kind::dataCorrupted);
    }
    return *style;
}
