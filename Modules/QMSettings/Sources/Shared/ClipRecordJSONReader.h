#pragma once
// Strict member reading for the take records. Unlike the lenient settings readers, a present member
// of the wrong type is an error here, and a required member must be present and not null; a missing
// member or null reads as absent for the optional readers. The reader keeps the first failure and
// answers defaults after it, so a record reads all its members in order and checks failed() once.
// Internal to the module; one reader per decoding call, on the caller's thread.

#include "Shared/SettingsJSON.h"

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ClipRecordJSONReader {
public:
    // Fails at once (type mismatch at path) when the value is not a JSON object.
    ClipRecordJSONReader(const QMJSON& value, std::string path);

    bool failed() const { return error_.has_value(); }
    const std::optional<ClipRecordDecodingError>& error() const { return error_; }

    std::string requiredString(std::string_view key);
    std::optional<std::string> optionalString(std::string_view key);
    bool requiredBool(std::string_view key);
    std::optional<bool> optionalBool(std::string_view key);
    std::int64_t requiredInt64(std::string_view key);
    std::optional<std::int64_t> optionalInt64(std::string_view key);
    std::optional<std::uint32_t> optionalUInt32(std::string_view key);
    std::optional<std::uint64_t> optionalUInt64(std::string_view key);
    double requiredDouble(std::string_view key);
    std::optional<double> optionalDouble(std::string_view key);
    // A number that fits a 32-bit float.
    std::optional<float> optionalFloat(std::string_view key);
    QMDate requiredDate(std::string_view key);
    std::optional<QMDate> optionalDate(std::string_view key);
    QMUUID requiredUUID(std::string_view key);
    std::optional<QMUUID> optionalUUID(std::string_view key);
    std::vector<double> requiredDoubleArray(std::string_view key);
    std::vector<std::string> requiredStringArray(std::string_view key);

    // The member (null counts as absent), or none. Never fails.
    const QMJSON* presentMember(std::string_view key) const;

    // Nested values: decode is called as decode(json, codingPath) and answers
    // QMExpected<T, ClipRecordDecodingError>; its error is kept as this reader's failure.
    template <class T, class Decode> std::optional<T> optionalNested(std::string_view key, Decode&& decode) {
        const QMJSON* value = readable(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        auto result = decode(*value, pathOf(key));
        if (!result) {
            fail(result.error());
            return std::nullopt;
        }
        return std::move(*result);
    }

    template <class T, class Decode> std::optional<T> requiredNested(std::string_view key, Decode&& decode) {
        if (!requirePresent(key)) {
            return std::nullopt;
        }
        return optionalNested<T>(key, std::forward<Decode>(decode));
    }

    template <class T, class Decode> std::vector<T> requiredArray(std::string_view key, Decode&& decode) {
        const QMJSON* value = requiredOfType(key, &QMJSON::is_array);
        std::vector<T> elements;
        if (value == nullptr) {
            return elements;
        }
        elements.reserve(value->size());
        std::size_t index = 0;
        for (const QMJSON& element : *value) {
            auto result = decode(element, elementPath(key, index));
            if (!result) {
                fail(result.error());
                return {};
            }
            elements.push_back(std::move(*result));
            ++index;
        }
        return elements;
    }

    // Field-list reading: the member's type picks the reader. A plain member is required and an
    // optional one may be missing; a nested value reads through its type's fromJSON(json, path), or
    // through the coding given with the field (its static decode(json, path)).
    void field(std::string_view key, std::string& out) { out = requiredString(key); }
    void field(std::string_view key, bool& out) { out = requiredBool(key); }
    void field(std::string_view key, std::int64_t& out) { out = requiredInt64(key); }
    void field(std::string_view key, double& out) { out = requiredDouble(key); }
    void field(std::string_view key, std::vector<double>& out) { out = requiredDoubleArray(key); }
    void field(std::string_view key, QMUUID& out) { out = requiredUUID(key); }
    void field(std::string_view key, std::optional<std::string>& out) { out = optionalString(key); }
    void field(std::string_view key, std::optional<bool>& out) { out = optionalBool(key); }
    void field(std::string_view key, std::optional<std::int64_t>& out) { out = optionalInt64(key); }
    void field(std::string_view key, std::optional<std::uint32_t>& out) { out = optionalUInt32(key); }
    void field(std::string_view key, std::optional<double>& out) { out = optionalDouble(key); }
    template <class T>
    requires requires(const QMJSON& json, const std::string& path) { fromJSON<T>(json, path); }
    void field(std::string_view key, std::optional<T>& out) {
        out = optionalNested<T>(
            key, [](const QMJSON& json, const std::string& path) { return fromJSON<T>(json, path); });
    }
    template <class T, class Coding> void field(std::string_view key, std::optional<T>& out, Coding) {
        out = optionalNested<T>(key, &Coding::decode);
    }

    void fail(ClipRecordDecodingError error);
    void fail(ClipRecordDecodingError::Kind kind, std::string_view key);

    std::string pathOf(std::string_view key) const;

private:
    // The member when present and not null, else none; none also once the reader has failed.
    const QMJSON* readable(std::string_view key) const;
    bool requirePresent(std::string_view key);
    const QMJSON* requiredOfType(std::string_view key, bool (QMJSON::*isType)() const noexcept);
    const QMJSON* optionalOfType(std::string_view key, bool (QMJSON::*isType)() const noexcept);
    std::string elementPath(std::string_view key, std::size_t index) const;

    const QMJSON* object_ = nullptr;
    std::string path_;
    std::optional<ClipRecordDecodingError> error_;
};

// A record read over its field list (Record::forEachField) from a new record; the first failure, if
// any, instead.
template <class Record>
QMExpected<Record, ClipRecordDecodingError> decodeFields(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    Record record;
    Record::forEachField(record, [&reader](std::string_view key, auto& member, const auto&... coding) {
        reader.field(key, member, coding...);
    });
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return record;
}

// Number conversions shared by the reader and single-value decoders. None when the value is not a
// number, is not whole (for the integer forms) or does not fit.
namespace clip_record_json {
std::optional<std::uint64_t> uint64Value(const QMJSON& value);
std::optional<double> doubleValue(const QMJSON& value);
} // namespace clip_record_json
