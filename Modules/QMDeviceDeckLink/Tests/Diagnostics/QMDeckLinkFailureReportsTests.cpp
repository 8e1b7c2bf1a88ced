#include "Diagnostics/QMDeckLinkFailureReports.h"

#include <gtest/gtest.h>

namespace reports = QMDeckLinkFailureReports;

namespace {

constexpr std::int64_t kDeviceID = 0x5A000001;
constexpr HRESULT kFailed = static_cast<HRESULT>(0x80000008u);

struct ReportCase {
    const char* name;
    QMDeckLinkReportLine line;
    QMDeckLinkLogLevel level;
    const char* text;
};

} // namespace

TEST(QMDeckLinkFailureReports, EachReportHasItsLevelAndExactText) {
    const ReportCase cases[] = {
        {"settle callback", reports::nativeMediaPositionCallbackThrew(QMDeckLinkLogLevel::standard),
         QMDeckLinkLogLevel::standard, "[QMDeckLink] native media position callback threw"},
        {"request callback", reports::nativeMediaPositionCallbackThrew(QMDeckLinkLogLevel::error),
         QMDeckLinkLogLevel::error, "[QMDeckLink] native media position callback threw"},
        {"destructor", reports::destructorReachedWithHardwareCleanupPending(), QMDeckLinkLogLevel::fault,
         "[QMDeckLink] destructor reached with hardware cleanup pending \xE2\x80\x94 direct-delete invariant "
         "breach"},
        {"release", reports::finalReleaseBlockedByPendingHardwareCleanup(), QMDeckLinkLogLevel::fault,
         "[QMDeckLink] final Release blocked by pending hardware cleanup"},
        {"pause",
         reports::formatChangeStreamCallFailed(reports::FormatChangeStreamCall::pauseStreams, kFailed),
         QMDeckLinkLogLevel::error, "[QMDeckLink] format-change PauseStreams failed hr=0x80000008"},
        {"flush",
         reports::formatChangeStreamCallFailed(reports::FormatChangeStreamCall::flushStreams, kFailed),
         QMDeckLinkLogLevel::error, "[QMDeckLink] format-change FlushStreams failed hr=0x80000008"},
        {"start", reports::formatChangeStreamCallFailed(reports::FormatChangeStreamCall::startStreams, 1),
         QMDeckLinkLogLevel::error, "[QMDeckLink] format-change StartStreams failed hr=0x1"},
        {"hold", reports::programOutSourceAuthorityHold(7, "requested video input connector changed"),
         QMDeckLinkLogLevel::error,
         "[QMDeckLink] Program Out source-authority hold epoch=7 reason=requested video input connector "
         "changed"},
        {"hold without reason", reports::programOutSourceAuthorityHold(18446744073709551615ull, nullptr),
         QMDeckLinkLogLevel::error,
         "[QMDeckLink] Program Out source-authority hold epoch=18446744073709551615 reason=unknown"},
        {"take join", reports::bufferedTakeOutlivedTeardownJoin(kDeviceID), QMDeckLinkLogLevel::fault,
         "[QMDeckLink] buffered take outlived its teardown join id=0x5a000001"},
        {"finaliser join", reports::bufferedTakeFinalizerOutlivedTeardownJoin(kDeviceID),
         QMDeckLinkLogLevel::fault,
         "[QMDeckLink] buffered take finalizer outlived its teardown join id=0x5a000001"},
        {"audio time", reports::rejectingAudioPacketWithInvalidSDKTime(kDeviceID, kFailed),
         QMDeckLinkLogLevel::error,
         "[QMDeckLink] rejecting audio packet with invalid SDK time id=0x5a000001 hr=0x80000008"},
        {"nil video", reports::nilOnlyVideoCallbackDelivery(5, kDeviceID), QMDeckLinkLogLevel::error,
         "[QMDeckLink] nil-only video callback delivery >5s while recording \xE2\x80\x94 terminating take "
         "without classifying signal loss id=0x5a000001"},
        {"pairing gap", reports::audioPairingGap(kDeviceID, 2, -1), QMDeckLinkLogLevel::error,
         "[QMDeckLink] audio pairing gap id=0x5a000001 videoWithoutAudio=2 audioOnly=-1 \xE2\x80\x94 valid "
         "video "
         "frames arrived with a null audio packet; cause not determined (BMD DEV-12013-A1 names a "
         "PCIe/system-memory traffic spike as a common one)"},
        {"route change", reports::audioRouteChangedDuringConsume(kDeviceID), QMDeckLinkLogLevel::error,
         "[QMDeckLink] audio route changed during consume; rejecting ambiguous packets id=0x5a000001"},
        {"audio input", reports::audioInputSelectionReadBackFailed(), QMDeckLinkLogLevel::standard,
         "[QMDeckLink] audio input selection/read-back failed"},
        {"input connection", reports::inputConnectionReadBackFailed(), QMDeckLinkLogLevel::standard,
         "[QMDeckLink] input connection SetInt succeeded but read-back failed"},
        {"unticketed target", reports::rejectedUnticketedProgramOutTarget(), QMDeckLinkLogLevel::error,
         "[QMDeckLink] rejected unticketed non-null Program Out target"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line.level, c.level);
        EXPECT_EQ(c.line.text, c.text);
    }
}

TEST(QMDeckLinkFailureReports, WriteGivesOneConsoleLineWithTheText) {
    testing::internal::CaptureStderr();
    reports::write(reports::audioRouteChangedDuringConsume(-1));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[QMDeckLink] audio route changed during consume; rejecting ambiguous packets "
                       "id=0xffffffffffffffff\n");
}
