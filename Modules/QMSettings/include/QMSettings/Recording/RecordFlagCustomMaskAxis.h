#pragma once
// The bit space a stored custom record-flag mask refers to. Masks on the older AJA DBB register
// axis are no longer honoured; every newly saved mask is on the packed timecode user-bit axis
// (binary groups 1 to 8 in 32 bits, group 1 in the lowest four bits, the standard record bit
// 0x00000008).
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class RecordFlagCustomMaskAxis {
public:
    enum Value : std::int32_t {
        dbbRegister,
        packedUserBits,
    };

    constexpr RecordFlagCustomMaskAxis(Value value) : value_(value) {}

    // The axis every newly saved mask is written with.
    static constexpr RecordFlagCustomMaskAxis current() { return packedUserBits; }

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<RecordFlagCustomMaskAxis> fromRawValue(std::string_view rawValue);
    // The reading of a stored axis text: any text that is no raw value, the empty text included,
    // reads as dbbRegister, so a mask saved before the axis was recorded counts as a DBB mask.
    static RecordFlagCustomMaskAxis migrating(std::string_view storedValue);

    static constexpr std::array<RecordFlagCustomMaskAxis, 2> allCases() {
        return {dbbRegister, packedUserBits};
    }

    constexpr Value value() const { return value_; }
    // "dbb" or "userbits".
    std::string_view rawValue() const;

    friend constexpr bool operator==(RecordFlagCustomMaskAxis, RecordFlagCustomMaskAxis) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordFlagCustomMaskAxis> {
    std::size_t operator()(RecordFlagCustomMaskAxis axis) const noexcept {
        return std::hash<std::int32_t>{}(axis.value());
    }
};
