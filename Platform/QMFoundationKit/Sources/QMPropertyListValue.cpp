#include <QMFoundationKit/QMPropertyListValue.h>

std::optional<bool> QMPropertyListValue::boolValue() const {
    if (const auto* value = std::get_if<bool>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> QMPropertyListValue::integerValue() const {
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<double> QMPropertyListValue::doubleValue() const {
    if (const auto* value = std::get_if<double>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::string_view QMPropertyListKindName(QMPropertyListValue::Kind kind) {
    switch (kind) {
    case QMPropertyListValue::Kind::boolean:
        return "boolean";
    case QMPropertyListValue::Kind::integer:
        return "integer";
    case QMPropertyListValue::Kind::real:
        return "real";
    case QMPropertyListValue::Kind::string:
        return "string";
    case QMPropertyListValue::Kind::data:
        return "data";
    case QMPropertyListValue::Kind::array:
        return "array";
    case QMPropertyListValue::Kind::dictionary:
        return "dictionary";
    }
    return "unknown";
}
