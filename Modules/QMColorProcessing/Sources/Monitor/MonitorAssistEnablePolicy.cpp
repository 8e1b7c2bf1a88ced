#include <QMColorProcessing/Monitor/MonitorAssistEnablePolicy.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>

bool MonitorAssistEnablePolicy::pictureBlocksEnable(const QMPixelBufferRef& picture) {
    if (!picture) {
        return true;
    }
    const auto contract = QMCoreVideoFrameSignalContract::resolve(*picture);
    if (!contract) {
        return true;
    }
    return contract->colorSpace() == VideoColorSpace::rec2020PQ ||
           contract->colorSpace() == VideoColorSpace::rec2020HLG;
}
