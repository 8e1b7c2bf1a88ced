#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

QMCoreSDITiming timing(int32_t width, int32_t height, int64_t frameDuration, int64_t timeScale,
                       int32_t scan) {
    return QMCoreSDITiming{width, height, frameDuration, timeScale, scan};
}

QMCoreSDITiming progressive(int32_t width, int32_t height, int64_t frameDuration, int64_t timeScale) {
    return timing(width, height, frameDuration, timeScale, QM_CORE_SDI_SCAN_PROGRESSIVE);
}

struct PlanCase {
    const char* name;
    QMCoreSDITiming source;
    QMCoreSDITiming output;
    uint64_t sourceFrames;
    uint64_t outputFrames; // 0: no plan
    bool scaled;
    bool cadence;
};

TEST(SdiConversionPlan, PlansFollowTheCadenceTable) {
    const QMCoreSDITiming hd2398 = progressive(1920, 1080, 1001, 24000);
    const QMCoreSDITiming hd5994 = progressive(1920, 1080, 1001, 60000);
    const QMCoreSDITiming hd720p5994 = progressive(1280, 720, 1001, 60000);
    const PlanCase cases[] = {
        {"1080p23.98 to 1080p59.94", hd2398, hd5994, 2, 5, false, true},
        {"1080p23.98 to 720p59.94", hd2398, hd720p5994, 2, 5, true, true},
        {"48000/2002 counts as 23.98", progressive(1920, 1080, 2002, 48000), hd5994, 2, 5, false, true},
        {"1080p24 to 1080p60", progressive(1920, 1080, 1, 24), progressive(1920, 1080, 1, 60), 2, 5, false,
         true},
        {"1080p25 to 1080p50", progressive(1920, 1080, 1, 25), progressive(1920, 1080, 1, 50), 1, 2, false,
         true},
        {"1080p29.97 to 720p59.94", progressive(1920, 1080, 1001, 30000), hd720p5994, 1, 2, true, true},
        {"1080p30 to 1080p60", progressive(1920, 1080, 100, 3000), progressive(1920, 1080, 1, 60), 1, 2,
         false, true},
        {"same timing", hd5994, hd5994, 1, 1, false, false},
        {"same interlaced timing", timing(1920, 1080, 1, 25, 2), timing(1920, 1080, 1, 25, 2), 1, 1, false,
         false},
        {"same PsF timing", timing(1920, 1080, 1, 25, 3), timing(1920, 1080, 1, 25, 3), 1, 1, false, false},
        {"1080p25 to 720p25", progressive(1920, 1080, 1, 25), progressive(1280, 720, 1, 25), 1, 1, true,
         false},
        {"1080i29.97 to 720p59.94", timing(1920, 1080, 1001, 30000, 2), hd720p5994, 0, 0, false, false},
        {"1080p59.94 to 1080i29.97", hd5994, timing(1920, 1080, 1001, 30000, 2), 0, 0, false, false},
        {"1080i25 to 720i25", timing(1920, 1080, 1, 25, 2), timing(1280, 720, 1, 25, 2), 0, 0, false, false},
        {"1080PsF25 to 1080p25", timing(1920, 1080, 1, 25, 3), progressive(1920, 1080, 1, 25), 0, 0, false,
         false},
        {"23.98 to 60", hd2398, progressive(1920, 1080, 1, 60), 0, 0, false, false},
        {"24 to 59.94", progressive(1920, 1080, 1, 24), hd5994, 0, 0, false, false},
        {"lowering 59.94 to 29.97", hd5994, progressive(1920, 1080, 1001, 30000), 0, 0, false, false},
        {"lowering 50 to 25", progressive(1920, 1080, 1, 50), progressive(1920, 1080, 1, 25), 0, 0, false,
         false},
        {"25 to 60", progressive(1920, 1080, 1, 25), progressive(1920, 1080, 1, 60), 0, 0, false, false},
        {"invalid source", progressive(0, 1080, 1, 25), progressive(1920, 1080, 1, 50), 0, 0, false, false},
        {"invalid output", progressive(1920, 1080, 1, 25), progressive(1920, 1080, 1, 0), 0, 0, false, false},
    };
    for (const PlanCase& c : cases) {
        const QMCoreSDIConversionPlan plan = qm_core_sdi_plan_conversion(&c.source, &c.output);
        const bool expectPlan = c.outputFrames != 0;
        EXPECT_EQ(plan.valid, expectPlan ? 1u : 0u) << c.name;
        EXPECT_EQ(plan.sourceFrames, c.sourceFrames) << c.name;
        EXPECT_EQ(plan.outputFrames, c.outputFrames) << c.name;
        EXPECT_EQ(plan.scaled, c.scaled ? 1u : 0u) << c.name;
        EXPECT_EQ(plan.cadence, c.cadence ? 1u : 0u) << c.name;
        EXPECT_EQ(plan.reserved, 0u) << c.name;
    }
    const QMCoreSDITiming valid = progressive(1920, 1080, 1, 25);
    EXPECT_EQ(qm_core_sdi_plan_conversion(nullptr, &valid).valid, 0u);
    EXPECT_EQ(qm_core_sdi_plan_conversion(&valid, nullptr).valid, 0u);
}

QMCoreSDIConversionPlan plan(uint64_t sourceFrames, uint64_t outputFrames) {
    return QMCoreSDIConversionPlan{sourceFrames, outputFrames, 1, 0, 1, 0};
}

TEST(SdiFrameIndex, PulldownRepeatsAlternateThreeAndTwo) {
    const QMCoreSDIConversionPlan pulldown = plan(2, 5);
    const uint64_t expectedRepeats[] = {3, 2, 3, 2, 3, 2};
    for (uint64_t s = 0; s < 6; ++s) {
        const QMCoreSDIFrameIndex repeats = qm_core_sdi_output_repeats_for_source(&pulldown, s);
        EXPECT_EQ(repeats.ok, 1) << "source " << s;
        EXPECT_EQ(repeats.value, expectedRepeats[s]) << "source " << s;
    }
    const uint64_t expectedSource[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
    for (uint64_t o = 0; o < 10; ++o) {
        const QMCoreSDIFrameIndex source = qm_core_sdi_source_frame_for_output(&pulldown, o);
        EXPECT_EQ(source.ok, 1) << "output " << o;
        EXPECT_EQ(source.value, expectedSource[o]) << "output " << o;
    }
    const uint64_t expectedAnchor[] = {0, 2, 5, 7, 10};
    for (uint64_t s = 0; s < 5; ++s) {
        const QMCoreSDIFrameIndex anchor = qm_core_sdi_output_frame_anchor(&pulldown, s);
        EXPECT_EQ(anchor.ok, 1) << "source " << s;
        EXPECT_EQ(anchor.value, expectedAnchor[s]) << "source " << s;
    }
    const uint64_t expectedCount[] = {0, 3, 5, 8, 10};
    for (uint64_t n = 0; n < 5; ++n) {
        const QMCoreSDIFrameIndex count = qm_core_sdi_output_frames_for_source_count(&pulldown, n);
        EXPECT_EQ(count.ok, 1) << n << " source frames";
        EXPECT_EQ(count.value, expectedCount[n]) << n << " source frames";
    }
}

TEST(SdiFrameIndex, FrameDoublingIndices) {
    const QMCoreSDIConversionPlan doubling = plan(1, 2);
    const QMCoreSDIFrameIndex repeats = qm_core_sdi_output_repeats_for_source(&doubling, 7);
    EXPECT_EQ(repeats.ok, 1);
    EXPECT_EQ(repeats.value, 2u);
    const QMCoreSDIFrameIndex source = qm_core_sdi_source_frame_for_output(&doubling, 15);
    EXPECT_EQ(source.ok, 1);
    EXPECT_EQ(source.value, 7u);
    const QMCoreSDIFrameIndex count = qm_core_sdi_output_frames_for_source_count(&doubling, 10);
    EXPECT_EQ(count.ok, 1);
    EXPECT_EQ(count.value, 20u);
    const QMCoreSDIFrameIndex anchor = qm_core_sdi_output_frame_anchor(&doubling, 7);
    EXPECT_EQ(anchor.ok, 1);
    EXPECT_EQ(anchor.value, 14u);
}

TEST(SdiFrameIndex, ProductsAreExactBeyondSixtyFourBits) {
    const QMCoreSDIConversionPlan pulldown = plan(2, 5);
    const QMCoreSDIFrameIndex source = qm_core_sdi_source_frame_for_output(&pulldown, UINT64_MAX);
    EXPECT_EQ(source.ok, 1);
    EXPECT_EQ(source.value, UINT64_C(7378697629483820646)); // (2^64 - 1) * 2 / 5, exactly
    const QMCoreSDIConversionPlan oneToOne = plan(1, 1);
    const QMCoreSDIFrameIndex repeats = qm_core_sdi_output_repeats_for_source(&oneToOne, UINT64_MAX - 1);
    EXPECT_EQ(repeats.ok, 1);
    EXPECT_EQ(repeats.value, 1u);
    const QMCoreSDIConversionPlan doubling = plan(1, 2);
    const QMCoreSDIFrameIndex lastCount = qm_core_sdi_output_frames_for_source_count(&doubling, INT64_MAX);
    EXPECT_EQ(lastCount.ok, 1);
    EXPECT_EQ(lastCount.value, UINT64_MAX - 1);
}

TEST(SdiFrameIndex, RefusalsGiveNotOkAndZero) {
    const QMCoreSDIConversionPlan doubling = plan(1, 2);
    const QMCoreSDIConversionPlan invalid{1, 2, 0, 0, 1, 0};
    const QMCoreSDIConversionPlan noSource = plan(0, 2);
    const QMCoreSDIConversionPlan noOutput = plan(1, 0);
    const QMCoreSDIConversionPlan* unusable[] = {nullptr, &invalid, &noSource, &noOutput};
    for (const QMCoreSDIConversionPlan* p : unusable) {
        for (const QMCoreSDIFrameIndex result :
             {qm_core_sdi_source_frame_for_output(p, 3), qm_core_sdi_output_frame_anchor(p, 3),
              qm_core_sdi_output_frames_for_source_count(p, 3),
              qm_core_sdi_output_repeats_for_source(p, 3)}) {
            EXPECT_EQ(result.ok, 0);
            EXPECT_EQ(result.value, 0u);
        }
    }

    struct Overflow {
        const char* name;
        QMCoreSDIFrameIndex result;
    };
    const QMCoreSDIConversionPlan decimation = plan(2, 1);
    const Overflow overflows[] = {
        {"anchor past 64 bits", qm_core_sdi_output_frame_anchor(&doubling, UINT64_MAX)},
        {"count past 64 bits", qm_core_sdi_output_frames_for_source_count(&doubling, UINT64_C(1) << 63)},
        {"source past 64 bits", qm_core_sdi_source_frame_for_output(&decimation, UINT64_MAX)},
        {"repeats of the last source frame", qm_core_sdi_output_repeats_for_source(&doubling, UINT64_MAX)},
        {"a source frame that is never shown", qm_core_sdi_output_repeats_for_source(&decimation, 1)},
    };
    for (const Overflow& o : overflows) {
        EXPECT_EQ(o.result.ok, 0) << o.name;
        EXPECT_EQ(o.result.value, 0u) << o.name;
    }
    const QMCoreSDIFrameIndex shown = qm_core_sdi_output_repeats_for_source(&decimation, 0);
    EXPECT_EQ(shown.ok, 1) << "with 2 : 1 the even source frames are shown once";
    EXPECT_EQ(shown.value, 1u);
}

} // namespace
