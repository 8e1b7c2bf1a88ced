#pragma once
// Strict member readers and finite-checking writers shared by the saved records of the configuration
// document (saved source, saved clip metadata, saved slate, saved overlay preferences).
// The reader keeps the first failure and ignores every later call, so the order of the calls decides
// which failure a record reports. Neither class throws; both are used on one thread at a time.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Source/SavedSourceCodingError.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saved_record_json {

using Error = SavedRecordDecodingError;
using Kind = SavedRecordDecodingError::Kind;

std::string joinPath(const std::string& prefix, std::string_view key);
std::string indexPath(const std::string& prefix, std::size_t index);

// Each decoder reads one non-null JSON value; the error carries `path`.
std::optional<Error> decodeValue(const QMJSON& value, std::string& out, const std::string& path);
std::optional<Error> decodeValue(const QMJSON& value, bool& out, const std::string& path);
std::optional<Error> decodeValue(const QMJSON& value, std::int64_t& out, const std::string& path);
std::optional<Error> decodeValue(const QMJSON& value, std::uint32_t& out, const std::string& path);
std::optional<Error> decodeValue(const QMJSON& value, double& out, const std::string& path);
std::optional<Error> decodeValue(const QMJSON& value, std::vector<std::uint8_t>& out,
                                 const std::string& path);
template <class T>
std::optional<Error> decodeValue(const QMJSON& value, std::vector<T>& out, const std::string& path) {
    if (!value.is_array()) {
        return Error{Kind::typeMismatch, path};
    }
    std::vector<T> result;
    result.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        const QMJSON& element = value[index];
        const std::string elementPath = indexPath(path, index);
        if (element.is_null()) {
            return Error{Kind::valueNotFound, elementPath};
        }
        T item{};
        if (auto failure = decodeValue(element, item, elementPath)) {
            return failure;
        }
        result.push_back(std::move(item));
    }
    out = std::move(result);
    return std::nullopt;
}

class Reader {
public:
    Reader(const QMJSON& object, std::string pathPrefix) : object_(object), prefix_(std::move(pathPrefix)) {}

    // Missing gives keyNotFound, null gives valueNotFound.
    template <class T> void required(std::string_view key, T& out) {
        if (error_) {
            return;
        }
        const QMJSON* value = qm_settings_json::member(object_, key);
        if (value == nullptr) {
            error_ = Error{Kind::keyNotFound, joinPath(prefix_, key)};
            return;
        }
        if (value->is_null()) {
            error_ = Error{Kind::valueNotFound, joinPath(prefix_, key)};
            return;
        }
        error_ = decodeValue(*value, out, joinPath(prefix_, key));
    }

    // Missing or null leaves `out` as it is (the caller's default); a wrong form fails.
    template <class T> void field(std::string_view key, T& out) {
        if (error_) {
            return;
        }
        const QMJSON* value = qm_settings_json::member(object_, key);
        if (value == nullptr || value->is_null()) {
            return;
        }
        T read = out;
        error_ = decodeValue(*value, read, joinPath(prefix_, key));
        if (!error_) {
            out = std::move(read);
        }
    }

    // Missing or null gives nothing; a wrong form fails.
    template <class T> void field(std::string_view key, std::optional<T>& out) {
        if (error_) {
            return;
        }
        out.reset();
        const QMJSON* value = qm_settings_json::member(object_, key);
        if (value == nullptr || value->is_null()) {
            return;
        }
        T read{};
        error_ = decodeValue(*value, read, joinPath(prefix_, key));
        if (!error_) {
            out = std::move(read);
        }
    }

    // The member's type tells its presence: an optional one may be missing or null, any other is
    // required.
    template <class T> void requiredUnlessOptional(std::string_view key, T& out) { required(key, out); }
    template <class T> void requiredUnlessOptional(std::string_view key, std::optional<T>& out) {
        field(key, out);
    }

    // A wrong form counts as missing: `out` keeps the caller's default.
    template <class T> void lenient(std::string_view key, T& out) {
        if (error_) {
            return;
        }
        const QMJSON* value = qm_settings_json::member(object_, key);
        if (value == nullptr || value->is_null()) {
            return;
        }
        T read = out;
        if (!decodeValue(*value, read, joinPath(prefix_, key))) {
            out = std::move(read);
        }
    }

    template <class T> void lenient(std::string_view key, std::optional<T>& out) {
        if (error_) {
            return;
        }
        out.reset();
        const QMJSON* value = qm_settings_json::member(object_, key);
        if (value == nullptr || value->is_null()) {
            return;
        }
        T read{};
        if (!decodeValue(*value, read, joinPath(prefix_, key))) {
            out = std::move(read);
        }
    }

    void fail(Error error) {
        if (!error_) {
            error_ = std::move(error);
        }
    }
    const std::string& prefix() const { return prefix_; }
    const QMJSON& object() const { return object_; }
    bool failed() const { return error_.has_value(); }
    const std::optional<Error>& error() const { return error_; }

private:
    const QMJSON& object_;
    std::string prefix_;
    std::optional<Error> error_;
};

// Each encoder fails only for a double that is not finite.
std::optional<SavedRecordEncodingError> encodeValue(const std::string& value, QMJSON& out,
                                                    const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(bool value, QMJSON& out, const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(std::int64_t value, QMJSON& out, const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(std::uint32_t value, QMJSON& out,
                                                    const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(double value, QMJSON& out, const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(const std::vector<std::uint8_t>& value, QMJSON& out,
                                                    const std::string& path);
template <class T>
std::optional<SavedRecordEncodingError> encodeValue(const std::vector<T>& value, QMJSON& out,
                                                    const std::string& path) {
    out = QMJSON::array();
    for (std::size_t index = 0; index < value.size(); ++index) {
        QMJSON element;
        if (auto failure = encodeValue(value[index], element, indexPath(path, index))) {
            return failure;
        }
        out.push_back(std::move(element));
    }
    return std::nullopt;
}

class Writer {
public:
    explicit Writer(std::string pathPrefix) : prefix_(std::move(pathPrefix)) {}

    template <class T> void write(std::string_view key, const T& value) {
        if (error_) {
            return;
        }
        QMJSON encoded;
        error_ = encodeValue(value, encoded, joinPath(prefix_, key));
        if (!error_) {
            object_[std::string(key)] = std::move(encoded);
        }
    }
    template <class T> void write(std::string_view key, const std::optional<T>& value) {
        if (value) {
            write(key, *value);
        }
    }
    // The reader's three forms all write the same way.
    template <class T> void required(std::string_view key, const T& value) { write(key, value); }
    template <class T> void field(std::string_view key, const T& value) { write(key, value); }
    template <class T> void lenient(std::string_view key, const T& value) { write(key, value); }

    void fail(SavedRecordEncodingError error) {
        if (!error_) {
            error_ = std::move(error);
        }
    }
    const std::string& prefix() const { return prefix_; }
    QMJSON& object() { return object_; }
    const std::optional<SavedRecordEncodingError>& error() const { return error_; }

private:
    QMJSON object_ = QMJSON::object();
    std::string prefix_;
    std::optional<SavedRecordEncodingError> error_;
};

} // namespace saved_record_json
