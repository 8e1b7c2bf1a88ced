#pragma once
// Member writing for the take records: every member is written under its field name, optional ones
// only when present (never as null), and a non-finite number makes the whole write fail, because
// JSON has no spelling for it. The writer keeps the first failure.
// Internal to the module; one writer per encoding call, on the caller's thread.

#include "Shared/SettingsJSON.h"

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClipRecordJSONWriter {
public:
    explicit ClipRecordJSONWriter(std::string path);

    void put(std::string_view key, const std::string& value);
    void put(std::string_view key, bool value);
    void put(std::string_view key, std::int64_t value);
    void put(std::string_view key, std::uint64_t value);
    void put(std::string_view key, std::uint32_t value);
    void put(std::string_view key, double value);
    void put(std::string_view key, float value);
    void put(std::string_view key, QMDate value);
    void put(std::string_view key, const QMUUID& value);
    void put(std::string_view key, const std::vector<double>& values);
    void put(std::string_view key, const std::vector<std::string>& values);
    // A text literal would otherwise convert to bool.
    void put(std::string_view key, const char* value) = delete;

    template <class T> void put(std::string_view key, const std::optional<T>& value) {
        if (value) {
            put(key, *value);
        }
    }

    // A nested value that was encoded already (its failure, if any, becomes this writer's failure).
    void putEncoded(std::string_view key, QMExpected<QMJSON, ClipRecordEncodingError> encoded);

    // Field-list writing: a plain or optional member as put writes it; a nested value through its
    // type's toJSON (given the member's coding path where it takes one), or through the coding given
    // with the field (its static encode(value, path)).
    template <class T> void field(std::string_view key, const T& value) { put(key, value); }
    template <class T>
    requires requires(const T& value) { toJSON(value); }
    void field(std::string_view key, const std::optional<T>& value) {
        if (!value) {
            return;
        }
        if constexpr (requires { toJSON(*value, std::string_view{}); }) {
            putEncoded(key, toJSON(*value, pathOf(key)));
        } else {
            putEncoded(key, toJSON(*value));
        }
    }
    template <class T, class Coding> void field(std::string_view key, const std::optional<T>& value, Coding) {
        if (value) {
            putEncoded(key, Coding::encode(*value, pathOf(key)));
        }
    }

    std::string pathOf(std::string_view key) const;
    bool failed() const { return error_.has_value(); }

    QMExpected<QMJSON, ClipRecordEncodingError> finish() const;

private:
    void fail(std::string_view key);

    QMJSON object_ = QMJSON::object();
    std::string path_;
    std::optional<ClipRecordEncodingError> error_;
};

// A record's JSON object, written over its field list (Record::forEachField).
template <class Record>
QMExpected<QMJSON, ClipRecordEncodingError> encodeFields(const Record& record, std::string_view codingPath) {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    Record::forEachField(record, [&writer](std::string_view key, const auto& member, const auto&... coding) {
        writer.field(key, member, coding...);
    });
    return writer.finish();
}

namespace clip_record_json {
// A float as the JSON number of its shortest decimal form, so 0.9f is written 0.9 and reads back as
// the same float.
QMJSON floatValue(float value);
} // namespace clip_record_json
