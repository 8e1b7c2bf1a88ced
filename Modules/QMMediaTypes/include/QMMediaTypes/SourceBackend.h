#pragma once
// The kind of hardware or network feed behind a capture source, and which capture features each
// kind has. A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class SourceBackend {
public:
    enum Value : std::int32_t {
        deckLink = 0,
        aja = 1,
        uvc = 2,
        ndi = 3,
    };

    // Implicit so that `SourceBackend backend = SourceBackend::ndi;` reads like the enumeration it is.
    constexpr SourceBackend(Value value) : value_(value) {}

    // Only 0 to 3 name a backend.
    static constexpr std::optional<SourceBackend> fromRawValue(std::int64_t rawValue) {
        if (rawValue < deckLink || rawValue > ndi) {
            return std::nullopt;
        }
        return SourceBackend(static_cast<Value>(rawValue));
    }

    static constexpr std::array<SourceBackend, 4> allCases() { return {deckLink, aja, uvc, ndi}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    // "DeckLink", "AJA", "UVC / AVFoundation" or "NDI"; fixed English, not a localisation key.
    std::string_view displayName() const;

    // The feed carries the camera's own record state.
    bool supportsIntrinsicCameraRecord() const;
    bool supportsHUDRecordTrigger() const;
    bool supportsCapturePreRecord() const;
    bool supportsEmbeddedTimecode() const;
    bool supportsAudioRouteOverride() const;
    bool supportsSignalInterpretationOverride() const;
    bool supportsAudioPhaseInvert() const;
    bool supportsHardwareOutput() const;
    // Captured and dropped frame counts are reported.
    bool reportsCaptureFrameCounts() const;

    friend constexpr bool operator==(SourceBackend, SourceBackend) = default;

private:
    Value value_;
};

template <> struct std::hash<SourceBackend> {
    std::size_t operator()(SourceBackend backend) const noexcept {
        return std::hash<std::int32_t>{}(backend.rawValue());
    }
};
