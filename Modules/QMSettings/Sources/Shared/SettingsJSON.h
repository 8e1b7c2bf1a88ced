#pragma once
// The coding conventions every stored settings record follows:
// - member names are the field names; members a record does not name are ignored;
// - optional values are written only when present, never as null;
// - dates are seconds since 2001-01-01 00:00:00 UTC, bytes are Base64 text, UUIDs upper-case text;
// - objects are written with their members sorted by name (nlohmann::json keeps objects sorted);
// - texts are written exactly as they are; a value holding a text that is not UTF-8 is refused.
// Readers are lenient helpers: a member that is missing or of the wrong type reads as none, and
// each record decides what none means. Nothing here throws. Pure functions; any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMBoundedJSON.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Shared/SettingsJSONCoding.h>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using QMJSON = nlohmann::json;

// The JSON coding of one stored type, specialised in its feature's private header
// (Sources/<Feature>/<Feature>JSON.h) with static encode(const T&, ...) and decode(const QMJSON&, ...),
// so that the public headers, and every module that includes them, stay free of the JSON library.
template <class T> struct SettingsJSONCoding {};

// toJSON(value, ...) and fromJSON<T>(json, ...) call the type's coding.
template <class T, class... Arguments>
auto toJSON(const T& value, Arguments&&... arguments)
    -> decltype(SettingsJSONCoding<T>::encode(value, std::forward<Arguments>(arguments)...)) {
    return SettingsJSONCoding<T>::encode(value, std::forward<Arguments>(arguments)...);
}

template <class T, class... Arguments>
auto fromJSON(const QMJSON& json, Arguments&&... arguments)
    -> decltype(SettingsJSONCoding<T>::decode(json, std::forward<Arguments>(arguments)...)) {
    return SettingsJSONCoding<T>::decode(json, std::forward<Arguments>(arguments)...);
}

namespace qm_settings_json {

// Parsing refuses, as values, malformed text and documents nested deeper than maximumDepth
// (ParseError::malformed and ParseError::tooDeep), in time linear in the length of the text.
using ParseError = QMBoundedJSON::Error;
QMExpected<QMJSON, ParseError> parse(std::string_view text, std::size_t maximumDepth = 64);

// A member name or string that is not well-formed UTF-8. JSON text is UTF-8; writing such bytes
// would mean changing them, and the value read back would be another text (a Linux file path, whose
// bytes need not be UTF-8, would name another file), so the writers refuse the whole value instead.
struct InvalidTextError {
    // Where the text is: member names joined by "." and array elements as "[n]"
    // ("sources[0].lutPath"); empty for a bare string. Bytes that are not UTF-8 appear as "\xNN".
    std::string codingPath;

    // "A text that is not valid UTF-8 cannot be written at \"<coding path>\"."
    std::string description() const;

    friend bool operator==(const InvalidTextError&, const InvalidTextError&) = default;
};

// The first text in the value, in member order, that is not well-formed UTF-8.
std::optional<InvalidTextError> findInvalidText(const QMJSON& value);

// The text of the value, byte for byte as its strings hold them, or the first text it cannot hold.
// Indented with sorted members, as configuration documents are written.
QMExpected<std::string, InvalidTextError> dumpIndented(const QMJSON& value);
// Compact, as small embedded values are written.
QMExpected<std::string, InvalidTextError> dumpCompact(const QMJSON& value);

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
