#pragma once
// The ACES system release a transform belongs to. Only what the camera input colour spaces need:
// the cases and their release numbers; the colour provenance module builds on the same value.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class ACESSystemVersion {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        v1_0,
        v1_3,
        v2_0,
    };

    constexpr ACESSystemVersion(Value value) : value_(value) {}

    static constexpr std::array<ACESSystemVersion, 3> allCases() { return {v1_0, v1_3, v2_0}; }

    constexpr Value value() const { return value_; }
    // "1.0.0", "1.3.0", "2.0.0".
    std::string_view rawValue() const;
    // Exact match of the three raw values; anything else gives none.
    static std::optional<ACESSystemVersion> fromRawValue(std::string_view rawValue);

    friend constexpr bool operator==(ACESSystemVersion, ACESSystemVersion) = default;

private:
    Value value_;
};

template <> struct std::hash<ACESSystemVersion> {
    std::size_t operator()(ACESSystemVersion version) const noexcept {
        return std::hash<std::int32_t>{}(version.value());
    }
};
