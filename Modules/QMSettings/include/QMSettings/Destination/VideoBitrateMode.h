#pragma once
// How a destination chooses its video bit rate: automatically from the preset's data rate, or the
// operator's manual Mbit/s. Coded in JSON as its raw value text; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class VideoBitrateMode {
public:
    // Declaration order is the order of allCases(). "auto" is a keyword, hence the underscore.
    enum Value : std::int32_t {
        auto_,
        manualMbps,
    };

    constexpr VideoBitrateMode(Value value) : value_(value) {}

    // "auto" and "manualMbps", case-sensitive; anything else gives none.
    static std::optional<VideoBitrateMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<VideoBitrateMode, 2> allCases() { return {auto_, manualMbps}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const { return value_ == auto_ ? "auto" : "manualMbps"; }
    std::string_view id() const { return rawValue(); }
    // "Auto" and "Manual (Mbps)".
    std::string_view displayLabel() const { return value_ == auto_ ? "Auto" : "Manual (Mbps)"; }

    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(VideoBitrateMode, VideoBitrateMode) = default;

private:
    Value value_;
};

template <> struct std::hash<VideoBitrateMode> {
    std::size_t operator()(VideoBitrateMode mode) const noexcept {
        return std::hash<std::string_view>{}(mode.rawValue());
    }
};
