#include "Source/SavedSourceJSON.h"

#include <QMFoundationKit/QMBase64.h>
#include <cmath>
#include <limits>

namespace saved_record_json {

std::string joinPath(const std::string& prefix, std::string_view key) {
    if (prefix.empty()) {
        return std::string(key);
    }
    return prefix + "." + std::string(key);
}

std::string indexPath(const std::string& prefix, std::size_t index) {
    return prefix + "[" + std::to_string(index) + "]";
}

std::optional<Error> decodeValue(const QMJSON& value, std::string& out, const std::string& path) {
    if (!value.is_string()) {
        return Error{Kind::typeMismatch, path};
    }
    out = value.get_ref<const std::string&>();
    return std::nullopt;
}

std::optional<Error> decodeValue(const QMJSON& value, bool& out, const std::string& path) {
    if (!value.is_boolean()) {
        return Error{Kind::typeMismatch, path};
    }
    out = value.get<bool>();
    return std::nullopt;
}

std::optional<Error> decodeValue(const QMJSON& value, std::int64_t& out, const std::string& path) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Error{Kind::dataCorrupted, path};
        }
        out = static_cast<std::int64_t>(unsignedValue);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return std::nullopt;
    }
    if (value.is_number_float()) {
        // A whole number written with an exponent or ".0" still fits; a fraction or a value beyond
        // 64 bits does not.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0 ||
            number >= 9223372036854775808.0) {
            return Error{Kind::dataCorrupted, path};
        }
        out = static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    return Error{Kind::typeMismatch, path};
}

std::optional<Error> decodeValue(const QMJSON& value, std::uint32_t& out, const std::string& path) {
    std::int64_t wide = 0;
    if (auto failure = decodeValue(value, wide, path)) {
        return failure;
    }
    if (wide < 0 || wide > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
        return Error{Kind::dataCorrupted, path};
    }
    out = static_cast<std::uint32_t>(wide);
    return std::nullopt;
}

std::optional<Error> decodeValue(const QMJSON& value, double& out, const std::string& path) {
    if (!value.is_number()) {
        return Error{Kind::typeMismatch, path};
    }
    out = value.get<double>();
    return std::nullopt;
}

std::optional<Error> decodeValue(const QMJSON& value, std::vector<std::uint8_t>& out,
                                 const std::string& path) {
    if (!value.is_string()) {
        return Error{Kind::typeMismatch, path};
    }
    auto decoded = QMBase64Decode(value.get_ref<const std::string&>());
    if (!decoded) {
        return Error{Kind::dataCorrupted, path};
    }
    out = std::move(*decoded);
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(const std::string& value, QMJSON& out,
                                                    const std::string&) {
    out = value;
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(bool value, QMJSON& out, const std::string&) {
    out = value;
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(std::int64_t value, QMJSON& out, const std::string&) {
    out = value;
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(std::uint32_t value, QMJSON& out, const std::string&) {
    out = value;
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(double value, QMJSON& out, const std::string& path) {
    if (!std::isfinite(value)) {
        return SavedRecordEncodingError{path};
    }
    out = value;
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(const std::vector<std::uint8_t>& value, QMJSON& out,
                                                    const std::string&) {
    out = QMBase64Encode(value);
    return std::nullopt;
}

} // namespace saved_record_json
