#include "Shared/SettingsJSON.h"

#include <QMFoundationKit/QMBase64.h>
#include <QMText/QMUTF8.h>
#include <cmath>
#include <limits>

namespace qm_settings_json {

QMExpected<QMJSON, ParseError> parse(std::string_view text, std::size_t maximumDepth) {
    return QMBoundedJSON::parse(text, maximumDepth);
}

namespace {

// "outer" followed by an inner coding path ("", "[2]" or "name...").
std::string joinedPath(std::string outer, const std::string& inner) {
    if (!inner.empty() && inner.front() != '[') {
        outer += '.';
    }
    return outer + inner;
}

std::optional<std::string> invalidTextPath(const QMJSON& value) {
    if (value.is_string()) {
        return QMUTF8IsValid(value.get_ref<const std::string&>()) ? std::nullopt
                                                                  : std::optional<std::string>("");
    }
    if (value.is_object()) {
        for (auto element = value.begin(); element != value.end(); ++element) {
            const std::string& key = element.key();
            if (!QMUTF8IsValid(key)) {
                return QMUTF8EscapedForDiagnostics(key);
            }
            if (auto inner = invalidTextPath(element.value())) {
                return joinedPath(key, *inner);
            }
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (auto inner = invalidTextPath(value[index])) {
                return joinedPath("[" + std::to_string(index) + "]", *inner);
            }
        }
    }
    return std::nullopt;
}

QMExpected<std::string, InvalidTextError> checkedDump(const QMJSON& value, int indent) {
    if (auto invalid = findInvalidText(value)) {
        return QMUnexpected(std::move(*invalid));
    }
    // Every text was checked above, so the strict writer has nothing to refuse.
    return value.dump(indent, ' ', false, QMJSON::error_handler_t::strict);
}

} // namespace

std::string InvalidTextError::description() const {
    if (codingPath.empty()) {
        return "A text that is not valid UTF-8 cannot be written.";
    }
    return "A text that is not valid UTF-8 cannot be written at \"" + codingPath + "\".";
}

std::optional<InvalidTextError> findInvalidText(const QMJSON& value) {
    if (auto path = invalidTextPath(value)) {
        return InvalidTextError{std::move(*path)};
    }
    return std::nullopt;
}

QMExpected<std::string, InvalidTextError> dumpIndented(const QMJSON& value) {
    return checkedDump(value, 2);
}

QMExpected<std::string, InvalidTextError> dumpCompact(const QMJSON& value) {
    return checkedDump(value, -1);
}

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
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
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

QMJSON dateValue(QMDate date) {
    return date.secondsSinceReferenceDate();
}
QMJSON uuidValue(const QMUUID& uuid) {
    return uuid.uuidString();
}
QMJSON bytesValue(const std::vector<std::uint8_t>& bytes) {
    return QMBase64Encode(bytes);
}

} // namespace qm_settings_json
