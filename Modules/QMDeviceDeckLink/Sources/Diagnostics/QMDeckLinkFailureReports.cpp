#include "Diagnostics/QMDeckLinkFailureReports.h"

#include <cstdarg>
#include <cstdio>

namespace QMDeckLinkFailureReports {
namespace {

__attribute__((format(printf, 2, 3))) QMDeckLinkReportLine line(QMDeckLinkLogLevel level, const char* format,
                                                                ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return {level, written < 0 ? std::string() : std::string(text)};
}

unsigned long long hex(std::int64_t identifier) {
    return static_cast<unsigned long long>(identifier);
}

unsigned resultCode(HRESULT result) {
    return static_cast<unsigned>(result);
}

} // namespace

void write(const QMDeckLinkReportLine& reportLine) noexcept {
    qmDeckLinkLog(reportLine.level, "%s", reportLine.text.c_str());
}

QMDeckLinkReportLine nativeMediaPositionCallbackThrew(QMDeckLinkLogLevel level) {
    return {level, "[QMDeckLink] native media position callback threw"};
}

QMDeckLinkReportLine destructorReachedWithHardwareCleanupPending() {
    return {QMDeckLinkLogLevel::fault, "[QMDeckLink] destructor reached with hardware cleanup pending "
                                       "\xE2\x80\x94 direct-delete invariant breach"};
}

QMDeckLinkReportLine finalReleaseBlockedByPendingHardwareCleanup() {
    return {QMDeckLinkLogLevel::fault, "[QMDeckLink] final Release blocked by pending hardware cleanup"};
}

QMDeckLinkReportLine formatChangeStreamCallFailed(FormatChangeStreamCall call, HRESULT result) {
    const char* name = "StartStreams";
    if (call == FormatChangeStreamCall::pauseStreams) {
        name = "PauseStreams";
    } else if (call == FormatChangeStreamCall::flushStreams) {
        name = "FlushStreams";
    }
    return line(QMDeckLinkLogLevel::error, "[QMDeckLink] format-change %s failed hr=0x%x", name,
                resultCode(result));
}

QMDeckLinkReportLine programOutSourceAuthorityHold(std::uint64_t epoch, const char* reason) {
    return line(QMDeckLinkLogLevel::error,
                "[QMDeckLink] Program Out source-authority hold epoch=%llu reason=%s",
                static_cast<unsigned long long>(epoch), reason != nullptr ? reason : "unknown");
}

QMDeckLinkReportLine bufferedTakeOutlivedTeardownJoin(std::int64_t deviceID) {
    return line(QMDeckLinkLogLevel::fault, "[QMDeckLink] buffered take outlived its teardown join id=0x%llx",
                hex(deviceID));
}

QMDeckLinkReportLine bufferedTakeFinalizerOutlivedTeardownJoin(std::int64_t deviceID) {
    return line(QMDeckLinkLogLevel::fault,
                "[QMDeckLink] buffered take finalizer outlived its teardown join id=0x%llx", hex(deviceID));
}

QMDeckLinkReportLine rejectingAudioPacketWithInvalidSDKTime(std::int64_t deviceID, HRESULT result) {
    return line(QMDeckLinkLogLevel::error,
                "[QMDeckLink] rejecting audio packet with invalid SDK time id=0x%llx hr=0x%x", hex(deviceID),
                resultCode(result));
}

QMDeckLinkReportLine nilOnlyVideoCallbackDelivery(std::uint64_t seconds, std::int64_t deviceID) {
    return line(QMDeckLinkLogLevel::error,
                "[QMDeckLink] nil-only video callback delivery >%llus while recording \xE2\x80\x94 "
                "terminating take without classifying signal loss id=0x%llx",
                static_cast<unsigned long long>(seconds), hex(deviceID));
}

QMDeckLinkReportLine audioPairingGap(std::int64_t deviceID, std::int64_t videoWithoutAudio,
                                     std::int64_t audioOnly) {
    return line(QMDeckLinkLogLevel::error,
                "[QMDeckLink] audio pairing gap id=0x%llx videoWithoutAudio=%lld audioOnly=%lld \xE2\x80\x94 "
                "valid video frames arrived with a null audio packet; cause not determined (BMD "
                "DEV-12013-A1 names a PCIe/system-memory traffic spike as a common one)",
                hex(deviceID), static_cast<long long>(videoWithoutAudio), static_cast<long long>(audioOnly));
}

QMDeckLinkReportLine audioRouteChangedDuringConsume(std::int64_t deviceID) {
    return line(QMDeckLinkLogLevel::error,
                "[QMDeckLink] audio route changed during consume; rejecting ambiguous packets id=0x%llx",
                hex(deviceID));
}

QMDeckLinkReportLine audioInputSelectionReadBackFailed() {
    return {QMDeckLinkLogLevel::standard, "[QMDeckLink] audio input selection/read-back failed"};
}

QMDeckLinkReportLine inputConnectionReadBackFailed() {
    return {QMDeckLinkLogLevel::standard,
            "[QMDeckLink] input connection SetInt succeeded but read-back failed"};
}

QMDeckLinkReportLine rejectedUnticketedProgramOutTarget() {
    return {QMDeckLinkLogLevel::error, "[QMDeckLink] rejected unticketed non-null Program Out target"};
}

} // namespace QMDeckLinkFailureReports
