#include "Input/QMWriterCallbackFailureLog.h"

#include "Device/QMDeckLinkConsole.h"

void QMLogWriterCallbackFailureNoThrow(const char* tag, const char* message) noexcept {
    qmDeckLinkLog(QMDeckLinkLogLevel::error, "[QMDeckLink] callback %s failed: %s",
                  tag != nullptr ? tag : "unknown", message != nullptr ? message : "unknown");
}
