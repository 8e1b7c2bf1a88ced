#pragma once
// Strict member reading shared by the delivery settings records, on top of the take records' strict
// reader: enumerations by raw value (an unknown text is corrupted data), Base64 bytes, unsigned
// 64-bit numbers and text-to-text maps.
// Internal to the module; one reader per decoding call, on the caller's thread.

#include "Shared/ClipRecordJSONReader.h"

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMBase64.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace delivery_validation_json {

using Kind = ClipRecordDecodingError::Kind;

template <class Enum>
std::optional<Enum> optionalRawValue(ClipRecordJSONReader& reader, std::string_view key) {
    const std::optional<std::string> text = reader.optionalString(key);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<Enum> value = Enum::fromRawValue(*text);
    if (!value) {
        reader.fail(Kind::dataCorrupted, key);
    }
    return value;
}

template <class Enum>
std::optional<Enum> requiredRawValue(ClipRecordJSONReader& reader, std::string_view key) {
    const std::string text = reader.requiredString(key);
    if (reader.failed()) {
        return std::nullopt;
    }
    const std::optional<Enum> value = Enum::fromRawValue(text);
    if (!value) {
        reader.fail(Kind::dataCorrupted, key);
    }
    return value;
}

inline QMExpected<std::vector<std::uint8_t>, ClipRecordDecodingError> bytesValue(const QMJSON& value,
                                                                                 const std::string& path) {
    if (!value.is_string()) {
        return QMUnexpected(ClipRecordDecodingError{Kind::typeMismatch, path});
    }
    auto bytes = QMBase64Decode(value.get_ref<const std::string&>());
    if (!bytes) {
        return QMUnexpected(ClipRecordDecodingError{Kind::dataCorrupted, path});
    }
    return std::move(*bytes);
}

inline std::optional<std::vector<std::uint8_t>> optionalBytes(ClipRecordJSONReader& reader,
                                                              std::string_view key) {
    return reader.optionalNested<std::vector<std::uint8_t>>(key, bytesValue);
}

inline std::uint64_t requiredUInt64(ClipRecordJSONReader& reader, std::string_view key) {
    const auto decode = [](const QMJSON& value,
                           const std::string& path) -> QMExpected<std::uint64_t, ClipRecordDecodingError> {
        if (!value.is_number()) {
            return QMUnexpected(ClipRecordDecodingError{Kind::typeMismatch, path});
        }
        const auto number = clip_record_json::uint64Value(value);
        if (!number) {
            return QMUnexpected(ClipRecordDecodingError{Kind::dataCorrupted, path});
        }
        return *number;
    };
    return reader.requiredNested<std::uint64_t>(key, decode).value_or(0);
}

inline std::map<std::string, std::string> requiredStringMap(ClipRecordJSONReader& reader,
                                                            std::string_view key) {
    using Map = std::map<std::string, std::string>;
    const auto decode = [](const QMJSON& value,
                           const std::string& path) -> QMExpected<Map, ClipRecordDecodingError> {
        if (!value.is_object()) {
            return QMUnexpected(ClipRecordDecodingError{Kind::typeMismatch, path});
        }
        Map entries;
        for (const auto& [entryKey, entryValue] : value.items()) {
            if (!entryValue.is_string()) {
                return QMUnexpected(ClipRecordDecodingError{Kind::typeMismatch, path + "." + entryKey});
            }
            entries.emplace(entryKey, entryValue.get<std::string>());
        }
        return entries;
    };
    return reader.requiredNested<Map>(key, decode).value_or(Map{});
}

} // namespace delivery_validation_json
