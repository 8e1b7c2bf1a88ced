#pragma once
// The codec a destination encodes its audio tracks with. Coded in JSON as its raw value text; id is
// the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class RecordingAudioCodec {
public:
    // Declaration order is the order of allCases() (PCM first).
    enum Value : std::int32_t {
        linearPCM24,
        aac,
    };

    constexpr RecordingAudioCodec(Value value) : value_(value) {}

    // "lpcm24" and "aac", case-sensitive; anything else gives none.
    static std::optional<RecordingAudioCodec> fromRawValue(std::string_view rawValue);

    static constexpr std::array<RecordingAudioCodec, 2> allCases() { return {linearPCM24, aac}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const { return value_ == linearPCM24 ? "lpcm24" : "aac"; }
    std::string_view id() const { return rawValue(); }
    // "Linear PCM · 24-bit" (a middle dot between two spaces) and "AAC".
    std::string_view displayLabel() const {
        return value_ == linearPCM24 ? "Linear PCM \u00B7 24-bit" : "AAC";
    }
    // The codec's code for the capture engine: 0 for 24-bit linear PCM, 1 for AAC.
    constexpr std::int32_t bridgeValue() const { return value_ == linearPCM24 ? 0 : 1; }

    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(RecordingAudioCodec, RecordingAudioCodec) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordingAudioCodec> {
    std::size_t operator()(RecordingAudioCodec codec) const noexcept {
        return std::hash<std::string_view>{}(codec.rawValue());
    }
};
