#include "Shared/ClipRecordJSONWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace clip_record_json {

QMJSON floatValue(float value) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size() - 1, value);
    *result.ptr = '\0';
    return std::strtod(text.data(), nullptr);
}

} // namespace clip_record_json

ClipRecordJSONWriter::ClipRecordJSONWriter(std::string path) : path_(std::move(path)) {}

std::string ClipRecordJSONWriter::pathOf(std::string_view key) const {
    if (path_.empty()) {
        return std::string(key);
    }
    std::string path = path_;
    path += '.';
    path += key;
    return path;
}

void ClipRecordJSONWriter::fail(std::string_view key) {
    if (!error_) {
        error_ = ClipRecordEncodingError{pathOf(key)};
    }
}

void ClipRecordJSONWriter::put(std::string_view key, const std::string& value) {
    object_[std::string(key)] = value;
}
void ClipRecordJSONWriter::put(std::string_view key, bool value) {
    object_[std::string(key)] = value;
}
void ClipRecordJSONWriter::put(std::string_view key, std::int64_t value) {
    object_[std::string(key)] = value;
}
void ClipRecordJSONWriter::put(std::string_view key, std::uint64_t value) {
    object_[std::string(key)] = value;
}
void ClipRecordJSONWriter::put(std::string_view key, std::uint32_t value) {
    object_[std::string(key)] = value;
}

void ClipRecordJSONWriter::put(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        fail(key);
        return;
    }
    object_[std::string(key)] = value;
}

void ClipRecordJSONWriter::put(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        fail(key);
        return;
    }
    object_[std::string(key)] = clip_record_json::floatValue(value);
}

void ClipRecordJSONWriter::put(std::string_view key, QMDate value) {
    put(key, value.secondsSinceReferenceDate());
}

void ClipRecordJSONWriter::put(std::string_view key, const QMUUID& value) {
    object_[std::string(key)] = value.uuidString();
}

void ClipRecordJSONWriter::put(std::string_view key, const std::vector<double>& values) {
    QMJSON array = QMJSON::array();
    for (const double value : values) {
        if (!std::isfinite(value)) {
            fail(key);
            return;
        }
        array.push_back(value);
    }
    object_[std::string(key)] = std::move(array);
}

void ClipRecordJSONWriter::put(std::string_view key, const std::vector<std::string>& values) {
    QMJSON array = QMJSON::array();
    for (const std::string& value : values) {
        array.push_back(value);
    }
    object_[std::string(key)] = std::move(array);
}

void ClipRecordJSONWriter::putEncoded(std::string_view key,
                                      QMExpected<QMJSON, ClipRecordEncodingError> encoded) {
    if (!encoded) {
        if (!error_) {
            error_ = encoded.error();
        }
        return;
    }
    object_[std::string(key)] = std::move(*encoded);
}

QMExpected<QMJSON, ClipRecordEncodingError> ClipRecordJSONWriter::finish() const {
    if (error_) {
        return QMUnexpected(*error_);
    }
    return object_;
}
