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
//
// Where a case carries more facts than its text, the table's rows are the enumeration's own struct
// with `value` and `rawValue` first and the other facts after them; row() gives a case's row, so
// every fact of a case sits on one line of one table:
//
//   struct Row { Value value; std::string_view rawValue; std::string_view labelKey; };
//   static constexpr Row rawValues[] = {{take, "take", "clip.take"}, {still, "still", "clip.still"}};
//   std::string_view labelKey() const { return row().labelKey; }
//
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

// The row of a value the table does not list: every fact value-initialised (an empty raw value).
template <class Row> inline constexpr Row qmRawValueMissingRow{};

template <class Derived, class Cases> class QMRawValueEnum : public Cases {
public:
    using Value = typename Cases::Value;
    using QMRawValueEnumBase = QMRawValueEnum;

    constexpr QMRawValueEnum(Value value) : value_(value) {}

    constexpr Value value() const { return value_; }

    // The case's row in the table; a value-initialised row for a value the table does not list.
    constexpr const auto& row() const {
        for (const auto& candidate : Derived::rawValues) {
            if (candidate.value == value_) {
                return candidate;
            }
        }
        return qmRawValueMissingRow<std::remove_cvref_t<decltype(Derived::rawValues[0])>>;
    }

    // The case's text in the table; empty for a value the table does not list.
    constexpr std::string_view rawValue() const { return row().rawValue; }

    // The case whose raw value is exactly the text (letter case included); none otherwise.
    static constexpr std::optional<Derived> fromRawValue(std::string_view rawValue) {
        for (const auto& row : Derived::rawValues) {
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
