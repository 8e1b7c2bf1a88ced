#pragma once
// The three readers the capture-format states share when they read an engine bridge dictionary.
// A missing key or a value of the wrong kind reads as none; the caller decides what none means.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace capture_format_bridge {

using Dictionary = QMPropertyListValue::Dictionary;

inline const QMPropertyListValue* find(const Dictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// A Boolean number.
inline std::optional<bool> flag(const QMPropertyListValue* value) {
    return value == nullptr ? std::nullopt : value->boolValue();
}

// A number that is not a Boolean and whose decimal text is an integer of the width Int: an
// integer in range, or a whole-valued finite double in range ("29.97" and overflows are none).
template <std::integral Int> std::optional<Int> integer(const QMPropertyListValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    constexpr auto lowest = std::numeric_limits<Int>::min();
    constexpr auto highest = std::numeric_limits<Int>::max();
    if (const auto whole = value->integerValue()) {
        if (!std::in_range<Int>(*whole)) {
            return std::nullopt;
        }
        return static_cast<Int>(*whole);
    }
    if (const auto real = value->doubleValue()) {
        if (!std::isfinite(*real) || *real != std::trunc(*real)) {
            return std::nullopt;
        }
        // highest + 1 is a power of two and so exact as a double, unlike highest itself.
        if (*real < static_cast<double>(lowest) || *real >= static_cast<double>(highest / 2 + 1) * 2.0) {
            return std::nullopt;
        }
        return static_cast<Int>(*real);
    }
    return std::nullopt;
}

// Any number that is not a Boolean, as a double.
inline std::optional<double> number(const QMPropertyListValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto whole = value->integerValue()) {
        return static_cast<double>(*whole);
    }
    return value->doubleValue();
}

inline const std::string* text(const QMPropertyListValue* value) {
    return value == nullptr ? nullptr : value->stringValue();
}

inline const QMPropertyListValue::Array* list(const QMPropertyListValue* value) {
    return value == nullptr ? nullptr : value->arrayValue();
}

} // namespace capture_format_bridge
