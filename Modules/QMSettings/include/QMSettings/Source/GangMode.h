#pragma once
// Which sources a gang (all-sources) command reaches. The raw value is also the identity and the
// label (fixed English, not localised).
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class GangMode {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        selectedOnly,
        allVisible,
        allEnabled,
    };

    constexpr GangMode(Value value) : value_(value) {}

    // Exactly "Selected Only", "All Visible" or "All Enabled"; none otherwise.
    static std::optional<GangMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<GangMode, 3> allCases() { return {selectedOnly, allVisible, allEnabled}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }

    friend constexpr bool operator==(GangMode, GangMode) = default;

private:
    Value value_;
};

template <> struct std::hash<GangMode> {
    std::size_t operator()(GangMode mode) const noexcept { return std::hash<std::int32_t>{}(mode.value()); }
};
