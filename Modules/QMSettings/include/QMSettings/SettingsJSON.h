#pragma once
// The coding conventions every stored settings record follows:
// - member names are the field names; members a record does not name are ignored;
// - optional values are written only when present, never as null;
// - dates are seconds since 2001-01-01 00:00:00 UTC, bytes are Base64 text, UUIDs upper-case text;
// - objects are written with their members sorted by name (nlohmann::json keeps objects sorted).
// Readers are lenient helpers: a member that is missing or of the wrong type reads as none, and
// each record decides what none means. Nothing here throws. Pure functions; any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using QMJSON = nlohmann::json;

namespace qm_settings_json {

// Parsing refuses, as values, malformed text and documents nested deeper than maximumDepth.
enum class ParseError { malformed, tooDeep };
QMExpected<QMJSON, ParseError> parse(std::string_view text, std::size_t maximumDepth = 64);

// Indented with sorted members, as configuration documents are written.
std::string dumpIndented(const QMJSON& value);
// Compact, as small embedded values are written.
std::string dumpCompact(const QMJSON& value);

const QMJSON* member(const QMJSON& object, std::string_view key);

std::optional<std::string> readString(const QMJSON& object, std::string_view key);
std::optional<bool> readBool(const QMJSON& object, std::string_view key);
// Integers must be whole numbers inside the 64-bit range (a whole-valued double is accepted).
std::optional<std::int64_t> readInt64(const QMJSON& object, std::string_view key);
// The same rule for a bare value (an array element, a value read on its own).
std::optional<std::int64_t> integerValue(const QMJSON& value);
// Any JSON number; non-finite values cannot occur in JSON text.
std::optional<double> readDouble(const QMJSON& object, std::string_view key);
std::optional<QMDate> readDate(const QMJSON& object, std::string_view key);
std::optional<QMUUID> readUUID(const QMJSON& object, std::string_view key);
std::optional<std::vector<std::uint8_t>> readBytes(const QMJSON& object, std::string_view key);

QMJSON dateValue(QMDate date);
QMJSON uuidValue(const QMUUID& uuid);
QMJSON bytesValue(const std::vector<std::uint8_t>& bytes);

// Writes the member only when the value is present.
template <class T> void putOptional(QMJSON& object, const char* key, const std::optional<T>& value) {
    if (value) {
        object[key] = *value;
    }
}

// A value stored as its raw value, for the types that answer fromRawValue and name their refusals
// notAText or notAnInteger (the wrong kind of value) and unknownRawValue (a value they do not name).
template <class T> QMExpected<T, typename T::DecodeError> textRawValue(const QMJSON& value) {
    if (!value.is_string()) {
        return QMUnexpected(T::DecodeError::notAText);
    }
    const auto decoded = T::fromRawValue(value.get_ref<const std::string&>());
    if (!decoded) {
        return QMUnexpected(T::DecodeError::unknownRawValue);
    }
    return *decoded;
}

template <class T> QMExpected<T, typename T::DecodeError> integerRawValue(const QMJSON& value) {
    const auto integer = integerValue(value);
    if (!integer) {
        return QMUnexpected(T::DecodeError::notAnInteger);
    }
    const auto decoded = T::fromRawValue(*integer);
    if (!decoded) {
        return QMUnexpected(T::DecodeError::unknownRawValue);
    }
    return *decoded;
}

} // namespace qm_settings_json
