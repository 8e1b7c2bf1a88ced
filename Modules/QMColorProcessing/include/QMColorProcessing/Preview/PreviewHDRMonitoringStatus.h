#pragma once
// What the HDR preview path is doing for a device: waiting for HDR input, showing it natively on
// an EDR layer, tone-mapping it to SDR, paused by colour effects, or unable to show it. The raw
// value is the status's localisation key; the user interface looks its text up by that key.
// A plain value; any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct PreviewHDRMonitoringStatusCases {
    enum Value : std::int32_t {
        waiting,
        native,
        toneMapped,
        effects,
        unsupported,
    };
};

class PreviewHDRMonitoringStatus
    : public QMRawValueEnum<PreviewHDRMonitoringStatus, PreviewHDRMonitoringStatusCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // The raw value is the key ("monitor.hdr.path.waiting", ..., matched exactly); englishText is
    // the key's English text.
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view englishText;
    };
    static constexpr Row rawValues[] = {
        {waiting, "monitor.hdr.path.waiting", "Waiting for HDR input"},
        {native, "monitor.hdr.path.native", "HDR preview · EDR"},
        {toneMapped, "monitor.hdr.path.sdr", "HDR preview · SDR tone mapping"},
        {effects, "monitor.hdr.path.effects",
         "HDR display paused: turn off LUT, CDL, compositing, masks and monitor assists."},
        {unsupported, "monitor.hdr.path.unsupported",
         "HDR display unavailable: exact BT.2020 PQ/HLG metadata and 10-bit v210 input are required."},
    };

    std::string_view englishText() const { return row().englishText; }

    // The status of a frame: waiting without an HDR (PQ/HLG) colour space; effects when the colour
    // effects in force do not allow the HDR path; unsupported for a pixel format other than
    // 'v210', 'x420' and 'xf20' or an inexact PQ/HLG contract; then native (layer in HDR) or
    // tone-mapped (layer in SDR) when that pipeline is ready, else waiting.
    static PreviewHDRMonitoringStatus
    resolve(const std::optional<QMCoreVideoFrameSignalContract>& signalContract, std::uint32_t pixelFormat,
            bool effectsAllowed, bool layerIsHDR, bool nativePipelineReady, bool sdrPipelineReady);
};
static_assert(PreviewHDRMonitoringStatus::hasDistinctRows());
