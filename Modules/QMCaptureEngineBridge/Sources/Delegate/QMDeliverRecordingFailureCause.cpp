#include <QMCaptureEngineBridge/Delegate/CaptureEngineBridgeDelegate.h>
#include <QMThreadKit/QMThreadAffinity.h>

void QMDeliverRecordingFailureCause(const std::shared_ptr<CaptureEngineBridgeDelegate>& delegate,
                                    std::int64_t deviceID, const std::string& line) {
    QMThreadAffinityReleaseCheckOnMain(__FILE__, __LINE__);
    if (line.empty()) {
        return;
    }
    if (auto taker = std::dynamic_pointer_cast<CaptureEngineBridgeRecordingFailureCauseDelegate>(delegate)) {
        taker->recordingFailureCauseReceived(deviceID, line);
    }
}
