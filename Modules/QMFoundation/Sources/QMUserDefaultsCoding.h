#pragma once
// The file format of a user-defaults suite:
//
//   {"schemaVersion": 1, "values": {"<key>": <value>, ...}}
//
// Booleans, integers, doubles, texts and arrays are plain JSON. A JSON object with exactly one key
// beginning "$qm." stands for a value JSON has no form for:
//   {"$qm.data": "<base64>"}          bytes;
//   {"$qm.real": "nan"|"inf"|"-inf"}  a double that is not finite;
//   {"$qm.dictionary": {...}}         a dictionary with a key beginning "$qm." (escaped so that it
//                                     is never taken for one of the forms above).
// Every other object is a dictionary. The top-level values object is always a plain dictionary.
//
// Decoding never throws and refuses anything this encoder would not write (no JSON, another
// top-level shape, a missing or newer schema version, null, nesting deeper than the limit, a bad
// tagged form); the caller treats every refusal as a damaged file. Pure functions; any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr std::int64_t kQMUserDefaultsSchemaVersion = 1;
// Containers nested deeper than this inside one value are refused when reading and when storing.
inline constexpr std::size_t kQMUserDefaultsMaximumValueDepth = 64;

enum class QMUserDefaultsDecodeFailure : std::int32_t {
    notJSON,
    notAnEnvelope,
    newerSchemaVersion,
    unrepresentableValue,
    tooDeep,
};

QMExpected<QMPropertyListValue::Dictionary, QMUserDefaultsDecodeFailure>
QMUserDefaultsDecode(std::span<const std::uint8_t> bytes);

// The file's text (UTF-8), or none when a key or text is not well-formed UTF-8: such bytes are
// never replaced, since the value read back would then differ from the value stored.
std::optional<std::string> QMUserDefaultsEncode(const QMPropertyListValue::Dictionary& values);

// True when every text in the value (texts, and dictionary keys at every depth) is well-formed
// UTF-8.
bool QMUserDefaultsTextsAreUTF8(const QMPropertyListValue& value);

// How many containers deep the value is: 0 for a scalar, 1 for a flat array or dictionary.
std::size_t QMUserDefaultsValueDepth(const QMPropertyListValue& value);
