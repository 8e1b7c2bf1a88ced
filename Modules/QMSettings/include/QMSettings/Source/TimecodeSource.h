#pragma once
// Where a source's timecode comes from. Saved by its raw value, which is also its identity and its
// label (not localised). Only the embedded timecode of the signal ever takes effect: the other two
// cases can be named and saved, but capture and recording use normalizedForCapture().
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class TimecodeSource {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        videoCardEmbedded,
        videoCardAudioLTC,
        applicationClock,
    };

    constexpr TimecodeSource(Value value) : value_(value) {}

    // Exactly "SDI Embedded", "Audio LTC" or "Mac Clock".
    static std::optional<TimecodeSource> fromRawValue(std::string_view rawValue);

    static constexpr std::array<TimecodeSource, 3> allCases() {
        return {videoCardEmbedded, videoCardAudioLTC, applicationClock};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }

    // Always videoCardEmbedded, whatever the case.
    constexpr TimecodeSource normalizedForCapture() const { return videoCardEmbedded; }

    friend constexpr bool operator==(TimecodeSource, TimecodeSource) = default;

private:
    Value value_;
};

template <> struct std::hash<TimecodeSource> {
    std::size_t operator()(TimecodeSource source) const noexcept {
        return std::hash<std::int32_t>{}(source.value());
    }
};
