// Recording trigger, record flag and HUD record settings: their defaults and the values derived
// from them for the follow logic and the HUD reading.
#include "SourceTestSupport.h"

#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using source_test_support::at;
using source_test_support::minimalSource;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(SourceTrigger, CreationDefaults) {
    const Source s = minimalSource();
    EXPECT_EQ(s.autoRecordTriggerMode, AutoRecordTriggerMode::recordFlag);
    EXPECT_EQ(s.hudRecDisplayStyle, HUDRecDisplayStyle::text);
    EXPECT_EQ(s.hudRecROIMode, HUDRecROIMode::learned);
    EXPECT_EQ(s.hudRecROILeft, -1.0);
    EXPECT_EQ(s.hudRecROIRight, -1.0);
    EXPECT_EQ(s.hudRecROITop, -1.0);
    EXPECT_EQ(s.hudRecROIBottom, -1.0);
    EXPECT_EQ(s.hudRecROILeft, SourceVisualScalarPolicy::invalidHUDRecROIInset);
    EXPECT_EQ(s.hudRecROILockedSignature, "");
    EXPECT_EQ(s.recordFlagPreset, RecordFlagPreset::auto_);
    EXPECT_EQ(s.customRecordFlagMask, 8U);
    EXPECT_FALSE(s.autoRecordStopImmediately);
    EXPECT_EQ(s.autoRecordStopDelaySeconds, 1.25);
    EXPECT_EQ(s.recordFlagPacketDropoutPolicy, RecordFlagPacketDropoutPolicy::graceWindow);
    EXPECT_EQ(s.recordFlagOutageResumePolicy, RecordFlagOutageResumePolicy::notifyOnly);
    EXPECT_EQ(s.preRecordSeconds, 0);
    EXPECT_TRUE(s.isRecordFlagEnabled);

    EXPECT_FALSE(s.hudRecROI().has_value()) << "all insets -1";
    EXPECT_EQ(s.cameraFollowStopDelaySeconds(), 1.25);
    EXPECT_EQ(s.recordFlagPacketDropoutGraceSeconds(), 1.25);
}

TEST(SourceTrigger, HUDRecordRegionNeedsFourValidInsetsLeavingPictureOnBothAxes) {
    const struct {
        double left, right, top, bottom;
        bool exists;
    } rows[] = {
        {0.1, 0.1, 0.1, 0.1, true},   {0.0, 0.0, 0.0, 0.0, true},        {0.49, 0.5, 0.0, 0.99, true},
        {0.5, 0.5, 0.1, 0.1, false},  {0.1, 0.1, 0.5, 0.5, false},       {1.0, 0.0, 0.0, 0.0, false},
        {0.0, 0.0, 0.0, 1.0, false},  {-1.0, 0.1, 0.1, 0.1, false},      {0.1, -0.01, 0.1, 0.1, false},
        {kNaN, 0.1, 0.1, 0.1, false}, {0.1, 0.1, kInfinity, 0.1, false}, {0.1, 0.1, 0.1, -kInfinity, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.left << " " << row.right << " " << row.top << " " << row.bottom);
        Source s = minimalSource();
        s.hudRecROILeft = row.left;
        s.hudRecROIRight = row.right;
        s.hudRecROITop = row.top;
        s.hudRecROIBottom = row.bottom;
        const auto region = s.hudRecROI();
        ASSERT_EQ(region.has_value(), row.exists);
        if (region) {
            EXPECT_EQ(*region, (HUDRecROIRect{row.left, row.right, row.top, row.bottom}));
        }
        EXPECT_EQ(region, SourceVisualScalarPolicy::hudRecROI(row.left, row.right, row.top, row.bottom));
        EXPECT_EQ(std::isnan(s.hudRecROILeft) ? 0.0 : s.hudRecROILeft, std::isnan(row.left) ? 0.0 : row.left)
            << "deriving the region changes no field";
    }
}

TEST(SourceTrigger, FollowStopDelaySnapsStoredValuesAndReplacesOutOfRangeOnes) {
    const struct {
        double stored;
        double delay;
    } rows[] = {
        {1.25, 1.25}, {0.125, 0.15}, {0.1, 0.1},        {10.0, 10.0},       {9.99, 10.0},
        {0.11, 0.1},  {2.0, 2.0},    {0.09, 1.25},      {10.01, 1.25},      {-1.0, 1.25},
        {0.0, 1.25},  {kNaN, 1.25},  {kInfinity, 1.25}, {-kInfinity, 1.25},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "stored " << row.stored);
        Source s = minimalSource();
        s.autoRecordStopDelaySeconds = row.stored;
        EXPECT_DOUBLE_EQ(s.cameraFollowStopDelaySeconds(), row.delay);
        EXPECT_DOUBLE_EQ(s.recordFlagPacketDropoutGraceSeconds(), std::max(row.delay, 1.0));
        if (std::isnan(row.stored)) {
            EXPECT_TRUE(std::isnan(s.autoRecordStopDelaySeconds)) << "the stored value is left as it is";
        } else {
            EXPECT_EQ(s.autoRecordStopDelaySeconds, row.stored) << "the stored value is left as it is";
        }
    }
}

TEST(SourceTrigger, AnImmediateStopHasNoDelayButKeepsAOneSecondGrace) {
    for (double stored : {1.25, 5.0, kNaN}) {
        Source s = minimalSource();
        s.autoRecordStopImmediately = true;
        s.autoRecordStopDelaySeconds = stored;
        EXPECT_EQ(s.cameraFollowStopDelaySeconds(), 0.0);
        EXPECT_EQ(s.recordFlagPacketDropoutGraceSeconds(), 1.0);
    }
    Source shortDelay = minimalSource();
    shortDelay.autoRecordStopDelaySeconds = 0.5;
    EXPECT_EQ(shortDelay.recordFlagPacketDropoutGraceSeconds(), 1.0);
    Source longDelay = minimalSource();
    longDelay.autoRecordStopDelaySeconds = 4.0;
    EXPECT_EQ(longDelay.recordFlagPacketDropoutGraceSeconds(), 4.0);
}

TEST(SourceTrigger, CameraFollowStopAndPacketDropoutPolicyByBackendTriggerAndPreset) {
    using T = AutoRecordTriggerMode;
    using P = RecordFlagPreset;
    for (SourceBackend backend : SourceBackend::allCases()) {
        const bool carriesRecordState = backend == SourceBackend::deckLink || backend == SourceBackend::aja;
        for (T trigger : T::allCases()) {
            for (P preset : P::allCases()) {
                SCOPED_TRACE(::testing::Message() << backend.displayName() << " " << trigger.rawValue() << " "
                                                  << preset.rawValue());
                Source s = minimalSource(backend);
                s.autoRecordTriggerMode = trigger;
                s.recordFlagPreset = preset;
                const bool follows =
                    carriesRecordState && (trigger != T::recordFlag || preset != P::diagnosticOnly);
                const bool usesDropout = carriesRecordState && trigger == T::recordFlag && preset == P::auto_;
                EXPECT_EQ(s.hasCameraFollowStop(), follows);
                EXPECT_EQ(s.usesRecordFlagPacketDropoutPolicy(), usesDropout);
            }
        }
    }
}

TEST(SourceTrigger, NamedFollowCases) {
    Source deckLink = minimalSource(SourceBackend::deckLink);
    deckLink.recordFlagPreset = RecordFlagPreset::diagnosticOnly;
    EXPECT_FALSE(deckLink.hasCameraFollowStop()) << "record flag read for diagnosis only";
    deckLink.autoRecordTriggerMode = AutoRecordTriggerMode::hudRec;
    EXPECT_TRUE(deckLink.hasCameraFollowStop()) << "the HUD reading follows the camera";

    const Source ndi = minimalSource(SourceBackend::ndi);
    EXPECT_FALSE(ndi.hasCameraFollowStop());
    EXPECT_FALSE(ndi.usesRecordFlagPacketDropoutPolicy());
    EXPECT_TRUE(minimalSource(SourceBackend::aja).usesRecordFlagPacketDropoutPolicy());
}

TEST(SourceTrigger, CustomMaskNoticeKeyIsTheDeviceUIDElseTheDeviceName) {
    Source s = minimalSource();
    EXPECT_EQ(s.customMaskDemotionNoticeKey(), "Device A");
    s.deviceUID = "DL-0042";
    EXPECT_EQ(s.customMaskDemotionNoticeKey(), "DL-0042");
}

TEST(SourceTrigger, HUDLayoutInputsNeedAnObservedFormatAndTakeOnlyAFreshWireCameraModel) {
    Source s = minimalSource();
    s.metadata.sdiAutoProtocol = "ARRI SDI Metadata";
    s.metadata.sdiAutoLastSeen = at(100);
    s.metadata.sdiAutoCameraModel = "ALEXA 35";

    EXPECT_FALSE(s.hudOCRLayoutInputs(7, at(101)).has_value()) << "no input format observed yet";

    s.observedInputFormatForDisplay = "2160p23.98";
    const auto fresh = s.hudOCRLayoutInputs(7, at(103));
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(*fresh, (CameraHUDOCRLayoutInputs{"ALEXA 35", "2160p23.98", 7}));

    const auto stale = s.hudOCRLayoutInputs(8, at(103.5));
    ASSERT_TRUE(stale.has_value());
    EXPECT_EQ(*stale, (CameraHUDOCRLayoutInputs{std::nullopt, "2160p23.98", 8}));

    s.metadata.sdiAutoProtocol = "HUD";
    EXPECT_EQ(s.hudOCRLayoutInputs(9, at(101))->wireCameraModel, std::nullopt)
        << "camera values that did not come over SDI metadata do not name the wire model";
}
