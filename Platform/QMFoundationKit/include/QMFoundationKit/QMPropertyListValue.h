#pragma once
// A property-list value: what user defaults store and what notification user info carries.
// One of a Boolean, a signed 64-bit integer, a double, a text, bytes, an array of values or a
// dictionary from text keys to values. Absence is expressed by the caller (an optional or a
// missing key), never by a null value.
//
// Value type: copies are deep and independent. Thread-safety as for any value: concurrent reads
// of one value are safe, a write needs exclusive access.

#include <compare>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class QMPropertyListValue {
public:
    enum class Kind : std::int32_t { boolean = 0, integer, real, string, data, array, dictionary };

    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<QMPropertyListValue>;
    using Dictionary = std::map<std::string, QMPropertyListValue, std::less<>>;

    // Only a real bool: pointers and wide unsigned integers must not quietly turn into Booleans.
    template <std::same_as<bool> T> QMPropertyListValue(T value) : storage_(value) {}
    // Every signed integer type, and unsigned types narrower than 64 bits (all of which fit).
    // Unsigned 64-bit values do not convert: they may not fit.
    template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
        QMPropertyListValue(T value)
        : storage_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T> QMPropertyListValue(T value) : storage_(static_cast<double>(value)) {}
    QMPropertyListValue(std::string value) : storage_(std::move(value)) {}
    QMPropertyListValue(std::string_view value) : storage_(std::string(value)) {}
    QMPropertyListValue(const char* value) : storage_(std::string(value)) {}
    QMPropertyListValue(Data value) : storage_(std::move(value)) {}
    QMPropertyListValue(Array value) : storage_(std::move(value)) {}
    QMPropertyListValue(Dictionary value) : storage_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }

    // Exact-kind accessors: none (or null) when the value is of another kind. A Boolean is not an
    // integer here and an integer is not a double; callers that want the looser number reading of
    // user defaults use the store's typed reads.
    std::optional<bool> boolValue() const;
    std::optional<std::int64_t> integerValue() const;
    std::optional<double> doubleValue() const;
    const std::string* stringValue() const { return std::get_if<std::string>(&storage_); }
    const Data* dataValue() const { return std::get_if<Data>(&storage_); }
    const Array* arrayValue() const { return std::get_if<Array>(&storage_); }
    const Dictionary* dictionaryValue() const { return std::get_if<Dictionary>(&storage_); }

    // Equal when kind and contents are equal (a double NaN is equal to nothing).
    friend bool operator==(const QMPropertyListValue&, const QMPropertyListValue&) = default;

private:
    std::variant<bool, std::int64_t, double, std::string, Data, Array, Dictionary> storage_;
};

// The name of a kind, for diagnostics: "boolean", "integer", "real", "string", "data", "array",
// "dictionary".
std::string_view QMPropertyListKindName(QMPropertyListValue::Kind kind);
