#include <QMSettings/SettingsJSON.h>

#include <QMFoundationKit/QMBase64.h>

#include <cmath>
#include <limits>

namespace qm_settings_json {

QMExpected<QMJSON, ParseError> parse(std::string_view text, std::size_t maximumDepth) {
    bool tooDeep = false;
    const auto limitDepth = [&](int depth, QMJSON::parse_event_t event, QMJSON&) {
        if ((event == QMJSON::parse_event_t::object_start || event == QMJSON::parse_event_t::array_start) &&
            static_cast<std::size_t>(depth) >= maximumDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    QMJSON value = QMJSON::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) {
        return QMUnexpected(ParseError::tooDeep);
    }
    if (value.is_discarded()) {
        return QMUnexpected(ParseError::malformed);
    }
    return value;
}

std::string dumpIndented(const QMJSON& value) {
    return value.dump(2, ' ', false, QMJSON::error_handler_t::replace);
}

std::string dumpCompact(const QMJSON& value) { return value.dump(-1, ' ', false, QMJSON::error_handler_t::replace); }

const QMJSON* member(const QMJSON& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> readString(const QMJSON& object, std::string_view key) {
    const QMJSON* value = member(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<bool> readBool(const QMJSON& object, std::string_view key) {
    const QMJSON* value = member(object, key);
    if (value == nullptr || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::int64_t> integerValue(const QMJSON& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is the first double outside the signed range.
        if (std::isfinite(number) && number == std::trunc(number) && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> readInt64(const QMJSON& object, std::string_view key) {
    const QMJSON* value = member(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return integerValue(*value);
}

std::optional<double> readDouble(const QMJSON& object, std::string_view key) {
    const QMJSON* value = member(object, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    const double number = value->get<double>();
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<QMDate> readDate(const QMJSON& object, std::string_view key) {
    const auto seconds = readDouble(object, key);
    if (!seconds) {
        return std::nullopt;
    }
    return QMDate::fromSecondsSinceReferenceDate(*seconds);
}

std::optional<QMUUID> readUUID(const QMJSON& object, std::string_view key) {
    const auto text = readString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return QMUUID::fromString(*text);
}

std::optional<std::vector<std::uint8_t>> readBytes(const QMJSON& object, std::string_view key) {
    const auto text = readString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return QMBase64Decode(*text);
}

QMJSON dateValue(QMDate date) { return date.secondsSinceReferenceDate(); }
QMJSON uuidValue(const QMUUID& uuid) { return uuid.uuidString(); }
QMJSON bytesValue(const std::vector<std::uint8_t>& bytes) { return QMBase64Encode(bytes); }

} // namespace qm_settings_json
