#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string lowerCased(std::string_view value) {
    std::string lower(value);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool isOneOf(const char* value, const std::array<std::string_view, 4>& words) {
    const std::string lower = lowerCased(value);
    for (const auto word : words) {
        if (lower == word) {
            return true;
        }
    }
    return false;
}

} // namespace

bool QMPerformanceDiagnosticsSwitchIsOn(const char* value) {
    return value != nullptr && isOneOf(value, {"1", "true", "yes", "on"});
}

bool QMPerformanceDiagnosticsSwitchIsNotOff(const char* value) {
    return value == nullptr || !isOneOf(value, {"0", "false", "no", "off"});
}

bool QMPerfDiagEnabled() {
    static const bool enabled = QMPerformanceDiagnosticsSwitchIsOn(std::getenv("QM_PERF_DIAG"));
    return enabled;
}

bool QMPreviewDiagEnabled() {
    static const bool enabled = QMPerformanceDiagnosticsSwitchIsOn(std::getenv("QM_PREVIEW_DIAG"));
    return enabled;
}

bool QMPreviewVsyncLockEnabled() {
    static const bool enabled = QMPerformanceDiagnosticsSwitchIsNotOff(std::getenv("QM_PREVIEW_VSYNC_LOCK"));
    return enabled;
}
