#pragma once
// Whether a destination's file names follow the slate mode's token sequence or one fixed sequence.
// Coded in JSON as its raw value text.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class DestinationFilenameRule {
public:
    enum Value : std::int32_t {
        slateMode,
        fixed,
    };

    constexpr DestinationFilenameRule(Value value) : value_(value) {}

    // "slateMode" or "fixed", matched exactly.
    static std::optional<DestinationFilenameRule> fromRawValue(std::string_view rawValue);

    static constexpr std::array<DestinationFilenameRule, 2> allCases() { return {slateMode, fixed}; }

    constexpr Value value() const { return value_; }
    constexpr std::string_view rawValue() const { return value_ == slateMode ? "slateMode" : "fixed"; }

    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(DestinationFilenameRule, DestinationFilenameRule) = default;

private:
    Value value_;
};

template <> struct std::hash<DestinationFilenameRule> {
    std::size_t operator()(DestinationFilenameRule rule) const noexcept {
        return std::hash<std::string_view>{}(rule.rawValue());
    }
};
