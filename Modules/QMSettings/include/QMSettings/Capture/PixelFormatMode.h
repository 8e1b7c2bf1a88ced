#pragma once
// The pixel format a source captures in. Saved by its raw value, which is also its identity and its
// label (not localised). A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class PixelFormatMode {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        yuv8bit,
        yuv10bit,
    };

    constexpr PixelFormatMode(Value value) : value_(value) {}

    // Exactly "8bit YUV" or "10bit YUV".
    static std::optional<PixelFormatMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<PixelFormatMode, 2> allCases() { return {yuv8bit, yuv10bit}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }

    friend constexpr bool operator==(PixelFormatMode, PixelFormatMode) = default;

private:
    Value value_;
};

template <> struct std::hash<PixelFormatMode> {
    std::size_t operator()(PixelFormatMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
