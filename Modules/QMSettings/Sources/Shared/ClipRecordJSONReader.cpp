#include "Shared/ClipRecordJSONReader.h"

#include <cmath>
#include <limits>

namespace clip_record_json {

std::optional<std::uint64_t> uint64Value(const QMJSON& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^64 is the first double outside the unsigned range.
        if (std::isfinite(number) && number == std::trunc(number) && number >= 0.0 &&
            number < 18446744073709551616.0) {
            return static_cast<std::uint64_t>(number);
        }
    }
    return std::nullopt;
}

std::optional<double> doubleValue(const QMJSON& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace clip_record_json

using Kind = ClipRecordDecodingError::Kind;

ClipRecordJSONReader::ClipRecordJSONReader(const QMJSON& value, std::string path) : path_(std::move(path)) {
    if (value.is_object()) {
        object_ = &value;
    } else {
        error_ = ClipRecordDecodingError{Kind::typeMismatch, path_};
    }
}

void ClipRecordJSONReader::fail(ClipRecordDecodingError error) {
    if (!error_) {
        error_ = std::move(error);
    }
}

void ClipRecordJSONReader::fail(Kind kind, std::string_view key) {
    fail(ClipRecordDecodingError{kind, pathOf(key)});
}

std::string ClipRecordJSONReader::pathOf(std::string_view key) const {
    if (path_.empty()) {
        return std::string(key);
    }
    std::string path = path_;
    path += '.';
    path += key;
    return path;
}

std::string ClipRecordJSONReader::elementPath(std::string_view key, std::size_t index) const {
    return pathOf(key) + "[" + std::to_string(index) + "]";
}

const QMJSON* ClipRecordJSONReader::presentMember(std::string_view key) const {
    if (object_ == nullptr) {
        return nullptr;
    }
    const auto found = object_->find(key);
    if (found == object_->end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

const QMJSON* ClipRecordJSONReader::readable(std::string_view key) const {
    if (error_) {
        return nullptr;
    }
    return presentMember(key);
}

bool ClipRecordJSONReader::requirePresent(std::string_view key) {
    if (error_) {
        return false;
    }
    const auto found = object_->find(key);
    if (found == object_->end()) {
        fail(Kind::keyNotFound, key);
        return false;
    }
    if (found->is_null()) {
        fail(Kind::typeMismatch, key);
        return false;
    }
    return true;
}

const QMJSON* ClipRecordJSONReader::requiredOfType(std::string_view key,
                                                   bool (QMJSON::*isType)() const noexcept) {
    if (!requirePresent(key)) {
        return nullptr;
    }
    return optionalOfType(key, isType);
}

const QMJSON* ClipRecordJSONReader::optionalOfType(std::string_view key,
                                                   bool (QMJSON::*isType)() const noexcept) {
    const QMJSON* value = readable(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (!(value->*isType)()) {
        fail(Kind::typeMismatch, key);
        return nullptr;
    }
    return value;
}

std::optional<std::string> ClipRecordJSONReader::optionalString(std::string_view key) {
    const QMJSON* value = optionalOfType(key, &QMJSON::is_string);
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string ClipRecordJSONReader::requiredString(std::string_view key) {
    if (!requirePresent(key)) {
        return {};
    }
    return optionalString(key).value_or(std::string{});
}

std::optional<bool> ClipRecordJSONReader::optionalBool(std::string_view key) {
    const QMJSON* value = optionalOfType(key, &QMJSON::is_boolean);
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->get<bool>();
}

bool ClipRecordJSONReader::requiredBool(std::string_view key) {
    if (!requirePresent(key)) {
        return false;
    }
    return optionalBool(key).value_or(false);
}

std::optional<std::int64_t> ClipRecordJSONReader::optionalInt64(std::string_view key) {
    const QMJSON* value = optionalOfType(key, &QMJSON::is_number);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto number = qm_settings_json::integerValue(*value);
    if (!number) {
        fail(Kind::dataCorrupted, key);
    }
    return number;
}

std::int64_t ClipRecordJSONReader::requiredInt64(std::string_view key) {
    if (!requirePresent(key)) {
        return 0;
    }
    return optionalInt64(key).value_or(0);
}

std::optional<std::uint64_t> ClipRecordJSONReader::optionalUInt64(std::string_view key) {
    const QMJSON* value = optionalOfType(key, &QMJSON::is_number);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto number = clip_record_json::uint64Value(*value);
    if (!number) {
        fail(Kind::dataCorrupted, key);
    }
    return number;
}

std::optional<std::uint32_t> ClipRecordJSONReader::optionalUInt32(std::string_view key) {
    const auto number = optionalUInt64(key);
    if (!number) {
        return std::nullopt;
    }
    if (*number > std::numeric_limits<std::uint32_t>::max()) {
        fail(Kind::dataCorrupted, key);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*number);
}

std::optional<double> ClipRecordJSONReader::optionalDouble(std::string_view key) {
    const QMJSON* value = optionalOfType(key, &QMJSON::is_number);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto number = clip_record_json::doubleValue(*value);
    if (!number) {
        fail(Kind::dataCorrupted, key);
    }
    return number;
}

double ClipRecordJSONReader::requiredDouble(std::string_view key) {
    if (!requirePresent(key)) {
        return 0;
    }
    return optionalDouble(key).value_or(0);
}

std::optional<float> ClipRecordJSONReader::optionalFloat(std::string_view key) {
    const auto number = optionalDouble(key);
    if (!number) {
        return std::nullopt;
    }
    if (std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) {
        fail(Kind::dataCorrupted, key);
        return std::nullopt;
    }
    return static_cast<float>(*number);
}

std::optional<QMDate> ClipRecordJSONReader::optionalDate(std::string_view key) {
    const auto seconds = optionalDouble(key);
    if (!seconds) {
        return std::nullopt;
    }
    return QMDate::fromSecondsSinceReferenceDate(*seconds);
}

QMDate ClipRecordJSONReader::requiredDate(std::string_view key) {
    if (!requirePresent(key)) {
        return {};
    }
    return optionalDate(key).value_or(QMDate{});
}

std::optional<QMUUID> ClipRecordJSONReader::optionalUUID(std::string_view key) {
    const auto text = optionalString(key);
    if (!text) {
        return std::nullopt;
    }
    auto uuid = QMUUID::fromString(*text);
    if (!uuid) {
        fail(Kind::dataCorrupted, key);
    }
    return uuid;
}

QMUUID ClipRecordJSONReader::requiredUUID(std::string_view key) {
    if (!requirePresent(key)) {
        return {};
    }
    return optionalUUID(key).value_or(QMUUID{});
}

std::vector<double> ClipRecordJSONReader::requiredDoubleArray(std::string_view key) {
    return requiredArray<double>(
        key,
        [](const QMJSON& element, const std::string& path) -> QMExpected<double, ClipRecordDecodingError> {
            if (!element.is_number()) {
                return QMUnexpected(ClipRecordDecodingError{Kind::typeMismatch, path});
            }
            const auto number = clip_record_json::doubleValue(element);
            if (!number) {
                return QMUnexpected(ClipRecordDecodingError{Kind::dataCorrupted, path});
            }
            return *number;
        });
}

std::vector<std::string> ClipRecordJSONReader::requiredStringArray(std::string_view key) {
    return requiredArray<std::string>(
        key,
        [](const QMJSON& element,
           const std::string& path) -> QMExpected<std::string, ClipRecordDecodingError> {
            if (!element.is_string()) {
                return QMUnexpected(ClipRecordDecodingError{Kind::typeMismatch, path});
            }
            return element.get<std::string>();
        });
}
