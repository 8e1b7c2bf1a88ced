#pragma once
// Enumerations stored by a raw text. One table of {case, raw value} gives rawValue(),
// fromRawValue(), allCases(), equality and std::hash, so each case's text is written once:
//
//   struct ClipKindCases {
//       enum Value : std::int32_t { take, still };
//   };
//   class ClipKind : public QMRawValueEnum<ClipKind, ClipKindCases> {
//   public:
//       using QMRawValueEnum::QMRawValueEnum;
//       static constexpr QMRawValueCase<Value> rawValues[] = {{take, "take"}, {still, "still"}};
//   };
//   static_assert(ClipKind::hasDistinctRows());
//
// The table lists every case once; allCases() keeps its order. Raw values compare byte for byte.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

template <class Value> struct QMRawValueCase {
    Value value;
    std::string_view rawValue;
};

template <class Derived, class Cases> class QMRawValueEnum : public Cases {
public:
    using Value = typename Cases::Value;
    using QMRawValueEnumBase = QMRawValueEnum;

    constexpr QMRawValueEnum(Value value) : value_(value) {}

    constexpr Value value() const { return value_; }

    // The case's text in the table; empty for a value the table does not list.
    constexpr std::string_view rawValue() const {
        for (const QMRawValueCase<Value>& row : Derived::rawValues) {
            if (row.value == value_) {
                return row.rawValue;
            }
        }
        return {};
    }

    // The case whose raw value is exactly the text (letter case included); none otherwise.
    static constexpr std::optional<Derived> fromRawValue(std::string_view rawValue) {
        for (const QMRawValueCase<Value>& row : Derived::rawValues) {
            if (row.rawValue == rawValue) {
                return Derived(row.value);
            }
        }
        return std::nullopt;
    }

    static constexpr auto allCases() {
        return []<std::size_t... index>(std::index_sequence<index...>) {
            return std::array<Derived, sizeof...(index)>{Derived(Derived::rawValues[index].value)...};
        }
        (std::make_index_sequence<std::size(Derived::rawValues)>());
    }

    // No case and no raw value appears twice in the table.
    static constexpr bool hasDistinctRows() {
        const auto& rows = Derived::rawValues;
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            for (std::size_t j = i + 1; j < std::size(rows); ++j) {
                if (rows[i].value == rows[j].value || rows[i].rawValue == rows[j].rawValue) {
                    return false;
                }
            }
        }
        return true;
    }

    friend constexpr bool operator==(QMRawValueEnum a, QMRawValueEnum b) { return a.value_ == b.value_; }

private:
    Value value_;
};

template <class T>
concept QMRawValueEnumType = requires {
    typename T::QMRawValueEnumBase;
}
&&std::derived_from<T, typename T::QMRawValueEnumBase>;

template <QMRawValueEnumType T> struct std::hash<T> {
    std::size_t operator()(T value) const noexcept {
        return std::hash<std::underlying_type_t<typename T::Value>>{}(value.value());
    }
};
