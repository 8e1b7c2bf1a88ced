#pragma once
// Where the primary tile of a spotlight layout sits; the strip of the other tiles takes the
// opposite side. Raw values are single letters, written inside the layout's raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class SpotEdge {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        bigLeft,
        bigRight,
        bigTop,
        bigBottom,
    };

    constexpr SpotEdge(Value value) : value_(value) {}

    // Exactly "L", "R", "T" or "B"; none otherwise.
    static std::optional<SpotEdge> fromRawValue(std::string_view rawValue);

    static constexpr std::array<SpotEdge, 4> allCases() { return {bigLeft, bigRight, bigTop, bigBottom}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    friend constexpr bool operator==(SpotEdge, SpotEdge) = default;

private:
    Value value_;
};

template <> struct std::hash<SpotEdge> {
    std::size_t operator()(SpotEdge edge) const noexcept { return std::hash<std::int32_t>{}(edge.value()); }
};
