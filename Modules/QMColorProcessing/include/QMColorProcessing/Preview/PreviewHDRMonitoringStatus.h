#pragma once
// What the HDR preview path is doing for a device: waiting for HDR input, showing it natively on
// an EDR layer, tone-mapping it to SDR, paused by colour effects, or unable to show it. The raw
// value is the status's localisation key; the user interface looks its text up by that key.
// A plain value; any thread.

#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class PreviewHDRMonitoringStatus {
public:
    enum Value : std::int32_t {
        waiting,
        native,
        toneMapped,
        effects,
        unsupported,
    };

    constexpr PreviewHDRMonitoringStatus(Value value) : value_(value) {}

    static constexpr std::array<PreviewHDRMonitoringStatus, 5> allCases() {
        return {waiting, native, toneMapped, effects, unsupported};
    }

    // Exactly the five keys ("monitor.hdr.path.waiting", ...); none for any other text.
    static std::optional<PreviewHDRMonitoringStatus> fromRawValue(std::string_view rawValue);

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    // The English text of the key.
    std::string_view englishText() const;

    // The status of a frame: waiting without an HDR (PQ/HLG) colour space; effects when the colour
    // effects in force do not allow the HDR path; unsupported for a pixel format other than
    // 'v210', 'x420' and 'xf20' or an inexact PQ/HLG contract; then native (layer in HDR) or
    // tone-mapped (layer in SDR) when that pipeline is ready, else waiting.
    static PreviewHDRMonitoringStatus
    resolve(const std::optional<QMCoreVideoFrameSignalContract>& signalContract, std::uint32_t pixelFormat,
            bool effectsAllowed, bool layerIsHDR, bool nativePipelineReady, bool sdrPipelineReady);

    friend constexpr bool operator==(PreviewHDRMonitoringStatus, PreviewHDRMonitoringStatus) = default;

private:
    Value value_;
};

template <> struct std::hash<PreviewHDRMonitoringStatus> {
    std::size_t operator()(PreviewHDRMonitoringStatus status) const noexcept {
        return std::hash<std::string_view>{}(status.rawValue());
    }
};
