#pragma once
// The rotation a destination applies to the recorded picture, in clockwise degrees. Coded in JSON
// as its integer raw value; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class VideoRotation {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        none = 0,
        cw90 = 90,
        cw180 = 180,
        cw270 = 270,
    };

    static constexpr std::string_view noneLabelKey = "dest.rotation.none";

    constexpr VideoRotation(Value value) : value_(value) {}

    // Only 0, 90, 180 and 270.
    static constexpr std::optional<VideoRotation> fromRawValue(std::int64_t rawValue) {
        for (VideoRotation rotation : allCases()) {
            if (rotation.rawValue() == rawValue) {
                return rotation;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<VideoRotation, 4> allCases() { return {none, cw90, cw180, cw270}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }
    constexpr std::int32_t id() const { return value_; }

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // none: the text of "dest.rotation.none", looked up on every call; the others "90°", "180°",
    // "270°".
    std::string displayLabel(const LocalizationLookup& localize) const;

    enum class DecodeError { notAnInteger, unknownRawValue };

    friend constexpr bool operator==(VideoRotation, VideoRotation) = default;

private:
    Value value_;
};

template <> struct std::hash<VideoRotation> {
    std::size_t operator()(VideoRotation rotation) const noexcept {
        return std::hash<std::int32_t>{}(rotation.rawValue());
    }
};
