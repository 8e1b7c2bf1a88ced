#include <QMSettings/Capture/CaptureInputConfigurationPublicationPolicy.h>
#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <gtest/gtest.h>

namespace {

using Policy = CaptureInputConfigurationPublicationPolicy;

const QMUUID kRequest = QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").value();
const QMUUID kOtherRequest = QMUUID::fromString("00000000-0000-0000-0000-0000000000AB").value();

} // namespace

TEST(CaptureInputConfigurationPublicationPolicy, AcceptsOnlyACurrentMatchingPublication) {
    const CaptureInputFormatSelection selection{false, 1, 2};
    const CaptureInputFormatSelection other{false, 1, 3};
    const struct {
        const char* what;
        CaptureInputFormatSelection current;
        std::int64_t currentConnection;
        std::optional<QMUUID> currentRequest;
        bool lifecycleCurrent;
        bool instanceCurrent;
        bool accepted;
    } rows[] = {
        {"everything matches", selection, 1, kRequest, true, true, true},
        {"lifecycle no longer current", selection, 1, kRequest, false, true, false},
        {"instance no longer current", selection, 1, kRequest, true, false, false},
        {"current request absent", selection, 1, std::nullopt, true, true, false},
        {"another request", selection, 1, kOtherRequest, true, true, false},
        {"selections differ", other, 1, kRequest, true, true, false},
        {"connections differ", selection, 2, kRequest, true, true, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Policy::accepts(selection, row.current, 1, row.currentConnection, kRequest,
                                  row.currentRequest, row.lifecycleCurrent, row.instanceCurrent),
                  row.accepted)
            << row.what;
    }
}

TEST(CaptureInputConfigurationPublicationPolicy, WorksForEverySelectionKind) {
    const UVCCaptureFormatSelection uvc{false, "fmt", 1, 30};
    EXPECT_TRUE(Policy::accepts(uvc, uvc, 0, 0, kRequest, kRequest, true, true));
    EXPECT_FALSE(
        Policy::accepts(uvc, UVCCaptureFormatSelection::auto_(), 0, 0, kRequest, kRequest, true, true));
    // AJA passes its link arrangement code.
    EXPECT_TRUE(Policy::accepts(2, 2, 0, 0, kRequest, kRequest, true, true));
    EXPECT_FALSE(Policy::accepts(2, 1, 0, 0, kRequest, kRequest, true, true));
}
