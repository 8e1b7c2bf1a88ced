#pragma once
// How a timecode token prints in a clip name. Stored by its raw value in saved naming tokens;
// crosses the rules core's naming interface as its format code.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class TimecodeFormat {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        hhmmss,
        hhmmssff,
        hhmmssColon,
        hhmmssffColon,
    };

    // Implicit so that `TimecodeFormat format = TimecodeFormat::hhmmss;` reads like the enumeration.
    constexpr TimecodeFormat(Value value) : value_(value) {}

    // The case whose raw value is exactly the text: "HHMMSS", "HHMMSSFF", "HH:MM:SS", "HH:MM:SS:FF".
    static std::optional<TimecodeFormat> fromRawValue(std::string_view rawValue);
    // The case of a rules-core format code: 0 to 3 in the order of allCases(); none otherwise.
    static std::optional<TimecodeFormat> fromRulesCoreCode(std::int64_t code);

    static constexpr std::array<TimecodeFormat, 4> allCases() {
        return {hhmmss, hhmmssff, hhmmssColon, hhmmssffColon};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // The same text as the raw value.
    std::string_view displayLabel() const { return rawValue(); }
    // The format code of the rules core: the case's position in allCases(), 0 to 3.
    constexpr std::uint32_t rulesCoreCode() const { return static_cast<std::uint32_t>(value_); }

    friend constexpr bool operator==(TimecodeFormat, TimecodeFormat) = default;

private:
    Value value_;
};

template <> struct std::hash<TimecodeFormat> {
    std::size_t operator()(TimecodeFormat format) const noexcept {
        return std::hash<std::int32_t>{}(format.value());
    }
};
