#include <QMColorProcessing/Preview/PreviewHDRMonitoringStatus.h>
#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <QMMedia/QMPixelFormat.h>

namespace {

struct StatusText {
    std::string_view key;
    std::string_view english;
};

constexpr StatusText texts[] = {
    {"monitor.hdr.path.waiting", "Waiting for HDR input"},
    {"monitor.hdr.path.native", "HDR preview · EDR"},
    {"monitor.hdr.path.sdr", "HDR preview · SDR tone mapping"},
    {"monitor.hdr.path.effects",
     "HDR display paused: turn off LUT, CDL, compositing, masks and monitor assists."},
    {"monitor.hdr.path.unsupported",
     "HDR display unavailable: exact BT.2020 PQ/HLG metadata and 10-bit v210 input are required."},
};

} // namespace

std::optional<PreviewHDRMonitoringStatus>
PreviewHDRMonitoringStatus::fromRawValue(std::string_view rawValue) {
    for (const PreviewHDRMonitoringStatus status : allCases()) {
        if (status.rawValue() == rawValue) {
            return status;
        }
    }
    return std::nullopt;
}

std::string_view PreviewHDRMonitoringStatus::rawValue() const {
    return texts[value_].key;
}

std::string_view PreviewHDRMonitoringStatus::englishText() const {
    return texts[value_].english;
}

PreviewHDRMonitoringStatus
PreviewHDRMonitoringStatus::resolve(const std::optional<QMCoreVideoFrameSignalContract>& signalContract,
                                    std::uint32_t pixelFormat, bool effectsAllowed, bool layerIsHDR,
                                    bool nativePipelineReady, bool sdrPipelineReady) {
    if (!signalContract || (signalContract->colorSpace() != VideoColorSpace::rec2020PQ &&
                            signalContract->colorSpace() != VideoColorSpace::rec2020HLG)) {
        return waiting;
    }
    if (!effectsAllowed) {
        return effects;
    }
    const bool tenBitFormat = pixelFormat == kQMPixelFormatV210 || pixelFormat == kQMPixelFormatX420 ||
                              pixelFormat == kQMPixelFormatXf20;
    if (!tenBitFormat || !PreviewHDRToneMapping::transfer(*signalContract)) {
        return unsupported;
    }
    if (layerIsHDR) {
        return nativePipelineReady ? native : waiting;
    }
    return sdrPipelineReady ? toneMapped : waiting;
}
