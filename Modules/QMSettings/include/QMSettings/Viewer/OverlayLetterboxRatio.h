#pragma once
// A letterbox mask of a target aspect ratio over a source's picture. Coded in JSON as its raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class OverlayLetterboxRatio {
public:
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        off,
        w16x9,
        w185,
        w235,
        w239,
        w43,
    };

    enum class DecodeError { notAText, unknownRawValue };

    constexpr OverlayLetterboxRatio(Value value) : value_(value) {}

    // Exactly "off", "16:9", "1.85", "2.35", "2.39" or "4:3"; none otherwise.
    static std::optional<OverlayLetterboxRatio> fromRawValue(std::string_view rawValue);

    static constexpr std::array<OverlayLetterboxRatio, 6> allCases() {
        return {off, w16x9, w185, w235, w239, w43};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Fixed English: "Off", "16:9", "1.85:1", "2.35:1", "2.39:1", "4:3".
    std::string_view displayLabel() const;
    // Width divided by height of the mask's opening; none for off.
    std::optional<double> aspect() const;

    friend constexpr bool operator==(OverlayLetterboxRatio, OverlayLetterboxRatio) = default;

private:
    Value value_;
};

template <> struct std::hash<OverlayLetterboxRatio> {
    std::size_t operator()(OverlayLetterboxRatio ratio) const noexcept {
        return std::hash<std::int32_t>{}(ratio.value());
    }
};
