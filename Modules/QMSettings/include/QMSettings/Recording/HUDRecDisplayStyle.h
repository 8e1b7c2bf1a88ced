#pragma once
// How a camera shows its REC state on its monitor picture, for the camera HUD reading: detected
// automatically, as text, as a dot or as a frame. Stored by its raw value. (The HUD reading owns
// this value and its landing rules; only the value sits here until that subsystem exists.)
// A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class HUDRecDisplayStyle {
public:
    // Declaration order is the order of allCases(). The automatic case is spelled auto_ because auto
    // is a keyword; its raw value is "auto".
    enum Value : std::int32_t {
        auto_,
        text,
        dot,
        frame,
    };

    constexpr HUDRecDisplayStyle(Value value) : value_(value) {}

    // Exactly "auto", "text", "dot" or "frame" (letter case included); none otherwise.
    static constexpr std::optional<HUDRecDisplayStyle> fromRawValue(std::string_view rawValue) {
        for (HUDRecDisplayStyle style : allCases()) {
            if (style.rawValue() == rawValue) {
                return style;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<HUDRecDisplayStyle, 4> allCases() { return {auto_, text, dot, frame}; }

    constexpr Value value() const { return value_; }
    constexpr std::string_view rawValue() const {
        switch (value_) {
        case auto_:
            return "auto";
        case text:
            return "text";
        case dot:
            return "dot";
        case frame:
            break;
        }
        return "frame";
    }

    friend constexpr bool operator==(HUDRecDisplayStyle, HUDRecDisplayStyle) = default;

private:
    Value value_;
};

template <> struct std::hash<HUDRecDisplayStyle> {
    std::size_t operator()(HUDRecDisplayStyle style) const noexcept {
        return std::hash<std::int32_t>{}(style.value());
    }
};
