#pragma once
// The H.264 profile and level a destination asks the encoder for. Coded in JSON as its raw value
// text; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class H264Profile {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        baselineAuto,
        mainAuto,
        highAuto,
        high40,
        high41,
        high42,
    };

    constexpr H264Profile(Value value) : value_(value) {}

    // Exact, case-sensitive match of the raw values; anything else gives none.
    static std::optional<H264Profile> fromRawValue(std::string_view rawValue);

    static constexpr std::array<H264Profile, 6> allCases() {
        return {baselineAuto, mainAuto, highAuto, high40, high41, high42};
    }
    // What the destination editor offers: every case but high42.
    static std::vector<H264Profile> selectableCases();

    constexpr Value value() const { return value_; }
    // The case name ("baselineAuto" ... "high42").
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // "Baseline Auto", "Main Auto", "High Auto", "High 4.0", "High 4.1", "High 4.2".
    std::string_view displayLabel() const;

    // The profile handed to the platform encoder: high42 becomes highAuto, the others stay.
    H264Profile normalizedForAVFoundation() const { return value_ == high42 ? H264Profile(highAuto) : *this; }

    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(H264Profile, H264Profile) = default;

private:
    Value value_;
};

template <> struct std::hash<H264Profile> {
    std::size_t operator()(H264Profile profile) const noexcept {
        return std::hash<std::string_view>{}(profile.rawValue());
    }
};
