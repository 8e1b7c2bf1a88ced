#include "SavedSourceTestSupport.h"
#include "SourceTestSupport.h"

#include <QMSettings/Source/Source.h>
#include <gtest/gtest.h>

namespace {

using namespace saved_source_test_support;
using Kind = SavedRecordDecodingError::Kind;

SavedSource constructed() {
    return SavedSource("0000000000010002", "Cam A", "", {}, "auto", "10bit YUV", 24, 2, 0, "SDI Embedded",
                       false, false, 0, 0, {}, false, 0.03, 0.03, 0.08, 0.08, SavedClipMetadata{},
                       "recordFlag", "auto", 8, "userbits", std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1.0, true, false, false,
                       "rec709", std::nullopt, "auto", "rec709SDR", true, false, "", false, false,
                       {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, 1.0, 1.0,
                       CDLProcessingStyle::legacy, false, 1.0, false, std::nullopt, "", "", "");
}

TEST(SavedSourceTrigger, MissingPresetAndAxisReadAsOlderValues) {
    const SavedSource read = decodedWith(QMJSON::object());
    EXPECT_EQ(read.recordFlagPreset, "autoBGF0");
    EXPECT_EQ(read.customRecordFlagMaskAxis, "dbb");
    const SavedSource made;
    EXPECT_EQ(made.recordFlagPreset, "auto");
    EXPECT_EQ(made.customRecordFlagMaskAxis, "userbits");
    EXPECT_EQ(constructed().customRecordFlagMaskAxis, "userbits");
    // Null reads like a missing member.
    EXPECT_EQ(decodedWith({{"recordFlagPreset", nullptr}}).recordFlagPreset, "autoBGF0");
}

TEST(SavedSourceTrigger, TriggerDefaults) {
    const SavedSource read = decodedWith(QMJSON::object());
    EXPECT_EQ(read.preRecordSeconds, 0);
    EXPECT_EQ(read.autoRecordTriggerMode, "recordFlag");
    EXPECT_EQ(read.customRecordFlagMask, 8u);
    EXPECT_FALSE(read.autoRecordStopImmediately);
    EXPECT_DOUBLE_EQ(read.autoRecordStopDelaySeconds, 1.25);
    EXPECT_FALSE(read.recordFlagPacketDropoutPolicy);
    EXPECT_FALSE(read.recordFlagOutageResumePolicy);
    EXPECT_FALSE(read.hudRecDisplayStyle);
    EXPECT_FALSE(read.hudRecROILeft);
}

TEST(SavedSourceTrigger, StopDelayIsLandedWhenRead) {
    struct Case {
        QMJSON stored;
        double expected;
    };
    const Case cases[] = {
        {0.125, 0.15}, {10.0, 10.0},  {0.1, 0.1},   {2.0, 2.0},      {0.09, 1.25},
        {10.01, 1.25}, {"2.0", 1.25}, {true, 1.25}, {nullptr, 1.25}, {-3, 1.25},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(decodedWith({{"autoRecordStopDelaySeconds", c.stored}}).autoRecordStopDelaySeconds,
                    c.expected, 1e-12)
            << c.stored.dump();
    }
}

TEST(SavedSourceTrigger, LenientMembersReadWrongFormsAsMissing) {
    const SavedSource source = decodedWith({{"autoRecordStopImmediately", "yes"},
                                            {"recordFlagPacketDropoutPolicy", 3},
                                            {"recordFlagOutageResumePolicy", {{"a", 1}}}});
    EXPECT_FALSE(source.autoRecordStopImmediately);
    EXPECT_FALSE(source.recordFlagPacketDropoutPolicy);
    EXPECT_FALSE(source.recordFlagOutageResumePolicy);
    const QMJSON json = toJSON(source).value();
    EXPECT_FALSE(json.contains("recordFlagPacketDropoutPolicy"));
    EXPECT_FALSE(json.contains("recordFlagOutageResumePolicy"));
    // Unrecognised texts are kept verbatim.
    EXPECT_EQ(decodedWith({{"recordFlagPacketDropoutPolicy", "sometimes"}}).recordFlagPacketDropoutPolicy,
              "sometimes");
}

TEST(SavedSourceTrigger, StrictMembersFail) {
    struct Case {
        QMJSON extra;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {{{"customRecordFlagMask", -1}}, Kind::dataCorrupted, "customRecordFlagMask"},
        {{{"customRecordFlagMask", 4294967296LL}}, Kind::dataCorrupted, "customRecordFlagMask"},
        {{{"customRecordFlagMask", "8"}}, Kind::typeMismatch, "customRecordFlagMask"},
        {{{"preRecordSeconds", 1.5}}, Kind::dataCorrupted, "preRecordSeconds"},
        {{{"autoRecordTriggerMode", 0}}, Kind::typeMismatch, "autoRecordTriggerMode"},
        {{{"hudRecROILeft", "0.1"}}, Kind::typeMismatch, "hudRecROILeft"},
        {{{"hudRecDisplayStyle", true}}, Kind::typeMismatch, "hudRecDisplayStyle"},
    };
    for (const Case& c : cases) {
        auto source = fromJSON<SavedSource>(withMembers(c.extra));
        ASSERT_FALSE(source) << c.extra.dump();
        EXPECT_EQ(source.error(), (SavedRecordDecodingError{c.kind, c.path})) << c.extra.dump();
    }
    EXPECT_EQ(decodedWith({{"customRecordFlagMask", 4294967295LL}}).customRecordFlagMask, 4294967295u);
}

TEST(SavedSourceTrigger, HUDRegionIsWrittenOnlyWhenPresentAndUnchanged) {
    SavedSource source = constructed();
    EXPECT_FALSE(toJSON(source).value().contains("hudRecROILeft"));
    source.hudRecROILeft = -1.0;
    const QMJSON json = toJSON(source).value();
    EXPECT_EQ(json["hudRecROILeft"], -1.0);
    EXPECT_EQ(fromJSON<SavedSource>(json).value().hudRecROILeft, -1.0);
}

TEST(SavedSourceTrigger, FollowPoliciesRecordAndRestore) {
    Source live = source_test_support::minimalSource();
    live.recordFlagPacketDropoutPolicy = RecordFlagPacketDropoutPolicy::noStop;
    live.recordFlagOutageResumePolicy = RecordFlagOutageResumePolicy::resumeNewTake;
    SavedSource saved = constructed();
    saved.recordRecordFlagFollowPolicies(live);
    EXPECT_EQ(saved.recordFlagPacketDropoutPolicy, "noStop");
    EXPECT_EQ(saved.recordFlagOutageResumePolicy, "resumeNewTake");
    EXPECT_EQ(toJSON(saved).value()["recordFlagPacketDropoutPolicy"], "noStop");

    Source restored = source_test_support::minimalSource();
    restoreRecordFlagFollowPolicies(restored, saved);
    EXPECT_EQ(restored.recordFlagPacketDropoutPolicy, RecordFlagPacketDropoutPolicy::noStop);
    EXPECT_EQ(restored.recordFlagOutageResumePolicy, RecordFlagOutageResumePolicy::resumeNewTake);

    saved.recordFlagPacketDropoutPolicy = "unheardOf";
    saved.recordFlagOutageResumePolicy.reset();
    restoreRecordFlagFollowPolicies(restored, saved);
    EXPECT_EQ(restored.recordFlagPacketDropoutPolicy, RecordFlagPacketDropoutPolicy::graceWindow);
    EXPECT_EQ(restored.recordFlagOutageResumePolicy, RecordFlagOutageResumePolicy::notifyOnly);
}

TEST(SavedSourceTrigger, StopPolicyRecordAndRestoreLandTheDelay) {
    struct Case {
        double saved;
        double live;
    };
    for (const Case& c : {Case{2.0, 2.0}, Case{25.0, 1.25}, Case{0.125, 0.15}, Case{0.0, 1.25}}) {
        SavedSource saved = constructed();
        saved.autoRecordStopImmediately = true;
        saved.autoRecordStopDelaySeconds = c.saved;
        Source live = source_test_support::minimalSource();
        restoreAutoRecordStopPolicy(live, saved);
        EXPECT_TRUE(live.autoRecordStopImmediately);
        EXPECT_NEAR(live.autoRecordStopDelaySeconds, c.live, 1e-12) << c.saved;

        live.autoRecordStopDelaySeconds = c.saved;
        live.autoRecordStopImmediately = false;
        SavedSource recorded = constructed();
        recorded.recordAutoRecordStopPolicy(live);
        EXPECT_FALSE(recorded.autoRecordStopImmediately);
        EXPECT_NEAR(recorded.autoRecordStopDelaySeconds, c.live, 1e-12) << c.saved;
    }
}

} // namespace
