#include <QMColorProcessing/Preview/PreviewHDRMonitoringStatus.h>
#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <QMMedia/QMPixelFormat.h>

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
