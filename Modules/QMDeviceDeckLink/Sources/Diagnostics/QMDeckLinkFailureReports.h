#pragma once
// The capture device's rare failure reports on the developers' console: one function per report, each
// building its line (level and exact text) from the identifiers it names. The device behaviour around
// a report belongs to the operation that writes it; nothing depends on whether a line was written.
// Identifiers in the texts are the device ID and the result code of the failed runtime call.
//
// Plain values and pure functions; write() may be called from any thread and never throws.

#include "Device/QMDeckLinkConsole.h"

#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <cstdint>
#include <string>

struct QMDeckLinkReportLine {
    QMDeckLinkLogLevel level = QMDeckLinkLogLevel::standard;
    std::string text;
    friend bool operator==(const QMDeckLinkReportLine&, const QMDeckLinkReportLine&) = default;
};

namespace QMDeckLinkFailureReports {

// Writes the line through the DeckLink console.
void write(const QMDeckLinkReportLine& line) noexcept;

// A native media position callback threw: at the default level from the settle, at the error level
// from the request's immediate answer.
QMDeckLinkReportLine nativeMediaPositionCallbackThrew(QMDeckLinkLogLevel level);
// The device is destroyed with its hardware cleanup pending and a final cleanup attempt failed.
QMDeckLinkReportLine destructorReachedWithHardwareCleanupPending();
// The last reference was released while hardware cleanup is pending; the device stays alive.
QMDeckLinkReportLine finalReleaseBlockedByPendingHardwareCleanup();

// The three stream calls of the format-change restart; the restart goes on after each.
enum class FormatChangeStreamCall : std::uint8_t { pauseStreams, flushStreams, startStreams };
QMDeckLinkReportLine formatChangeStreamCallFailed(FormatChangeStreamCall call, HRESULT result);

// A new program-out source-authority hold epoch began; a missing reason is written as "unknown".
QMDeckLinkReportLine programOutSourceAuthorityHold(std::uint64_t epoch, const char* reason);
// The teardown join's deadline passed with the buffered take, or its finaliser, still running.
QMDeckLinkReportLine bufferedTakeOutlivedTeardownJoin(std::int64_t deviceID);
QMDeckLinkReportLine bufferedTakeFinalizerOutlivedTeardownJoin(std::int64_t deviceID);

// Frame arrival: an audio packet whose time the runtime could not give is rejected.
QMDeckLinkReportLine rejectingAudioPacketWithInvalidSDKTime(std::int64_t deviceID, HRESULT result);
// Frame arrival: only null video frames for more than that many seconds while recording.
QMDeckLinkReportLine nilOnlyVideoCallbackDelivery(std::uint64_t seconds, std::int64_t deviceID);
// Valid video frames arrived with a null audio packet while recording (once until the latch resets).
QMDeckLinkReportLine audioPairingGap(std::int64_t deviceID, std::int64_t videoWithoutAudio,
                                     std::int64_t audioOnly);
// The audio route changed while packets were consumed; the ambiguous packets are rejected.
QMDeckLinkReportLine audioRouteChangedDuringConsume(std::int64_t deviceID);

// Input connection mutation: selecting or reading back the audio input failed; setting the video
// input connection succeeded but reading it back failed.
QMDeckLinkReportLine audioInputSelectionReadBackFailed();
QMDeckLinkReportLine inputConnectionReadBackFailed();

// A non-null program-out target offered through the unticketed entry is refused.
QMDeckLinkReportLine rejectedUnticketedProgramOutTarget();

} // namespace QMDeckLinkFailureReports
