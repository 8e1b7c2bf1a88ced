#include "Bridge/QMBridgeDebugLog.h"

#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <cstdlib>

bool QMCaptureBridgeDebugLogEnabled() {
    static const bool enabled = QMPerformanceDiagnosticsSwitchIsOn(std::getenv("QM_CAPTURE_DEBUG_LOG"));
    return enabled;
}
