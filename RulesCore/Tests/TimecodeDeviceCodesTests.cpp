#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

QMCoreSDITiming hd(int64_t frameDuration, int64_t timeScale, int32_t scan = 1) {
    return QMCoreSDITiming{1920, 1080, frameDuration, timeScale, scan};
}

TEST(TimecodeDeviceCodes, CustomSourceRateOfATiming) {
    struct Case {
        const char* name;
        QMCoreSDITiming timing;
        int32_t frameRate;
    };
    const Case cases[] = {
        {"23.98", hd(1001, 24000), 7},
        {"23.98 written 48000/2002", hd(2002, 48000), 7},
        {"24", hd(1, 24), 6},
        {"25 interlaced", hd(1, 25, 2), 5},
        {"29.97", hd(1001, 30000), 4},
        {"30 PsF", hd(100, 3000, 3), 3},
        {"50", hd(1, 50), 8},
        {"59.94", hd(1001, 60000), 2},
        {"60", hd(1, 60), 1},
        {"48 is never produced", hd(1, 48), 0},
        {"47.95 is never produced", hd(1001, 48000), 0},
        {"120 is never produced", hd(1, 120), 0},
        {"119.88 is never produced", hd(1001, 120000), 0},
        {"15 is never produced", hd(1, 15), 0},
        {"scan 0", hd(1, 25, 0), 0},
        {"scan 4", hd(1, 25, 4), 0},
        {"frame duration 0", hd(0, 25), 0},
        {"time scale 0", hd(1, 0), 0},
        {"no raster", QMCoreSDITiming{0, 0, 1, 25, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_t2_aja_custom_source_rate(&c.timing), c.frameRate) << c.name;
    }
    EXPECT_EQ(qm_core_t2_aja_custom_source_rate(nullptr), 0);
}

TEST(TimecodeDeviceCodes, TimecodeFormatOfAFrameRate) {
    // Frame rate codes 0..15: the format without and with drop-frame.
    const uint32_t withoutDrop[16] = {0, 7, 7, 3, 3, 2, 1, 1, 6, 5, 5, 7, 7, 3, 3, 0};
    const uint32_t withDrop[16] = {0, 0, 8, 0, 4, 0, 0, 0, 0, 0, 0, 0, 8, 0, 4, 0};
    for (uint32_t rate = 0; rate < 16; ++rate) {
        const QMCoreAJATimecodeFormat plain = qm_core_t2_aja_timecode_format(rate, 0);
        EXPECT_EQ(plain.format, withoutDrop[rate]) << "rate code " << rate;
        EXPECT_EQ(plain.found, withoutDrop[rate] != 0 ? 1u : 0u) << "rate code " << rate;
        const QMCoreAJATimecodeFormat drop = qm_core_t2_aja_timecode_format(rate, 1);
        EXPECT_EQ(drop.format, withDrop[rate]) << "rate code " << rate << " drop-frame";
        EXPECT_EQ(drop.found, withDrop[rate] != 0 ? 1u : 0u) << "rate code " << rate << " drop-frame";
    }
    EXPECT_EQ(qm_core_t2_aja_timecode_format(UINT32_MAX, 0).found, 0u);
    EXPECT_EQ(qm_core_t2_aja_timecode_format(UINT32_MAX, 1).format, 0u);
}

TEST(TimecodeDeviceCodes, FieldDominance) {
    struct Case {
        const char* code;
        uint32_t value;
        int32_t hint;
    };
    const Case cases[] = {
        {"psf ", 0x70736620u, -4}, {"uppr", 0x75707072u, -3},
        {"lowr", 0x6C6F7772u, -3}, {"prog", 0x70726F67u, -2},
        {"zero", 0u, -1},          {"PSF ", 0x50534620u, -1},
        {" fsp", 0x20667370u, -1}, {"psf\\0", 0x70736600u, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_t2_field_structure_hint(c.value), c.hint) << c.code;
        EXPECT_EQ(qm_core_t2_field_is_psf(c.value), c.hint == -4 ? 1 : 0) << c.code;
    }
}

TEST(TimecodeDeviceCodes, PsFBaselineAppliesOnlyToAMatchingRecordedEntry) {
    struct Case {
        const char* name;
        bool lease, present;
        uint64_t leaseConfiguration, entryConfiguration;
        bool blocked, recorded, psf;
        bool applies;
    };
    const Case cases[] = {
        {"all hold, PsF", true, true, 7, 7, false, true, true, true},
        {"all hold, not PsF", true, true, 7, 7, false, true, false, true},
        {"no lease", false, true, 7, 7, false, true, true, false},
        {"no entry", true, false, 7, 7, false, true, true, false},
        {"other configuration", true, true, 7, 8, false, true, true, false},
        {"blocked entry", true, true, 7, 7, true, true, true, false},
        {"nothing recorded", true, true, 7, 7, false, false, true, false},
        {"identity 0 on both sides", true, true, 0, 0, false, true, false, true},
    };
    for (const Case& c : cases) {
        const QMCorePsFBaseline baseline = qm_core_t2_psf_baseline(
            c.lease, c.present, c.leaseConfiguration, c.entryConfiguration, c.blocked, c.recorded, c.psf);
        EXPECT_EQ(baseline.applies, c.applies ? 1u : 0u) << c.name;
        EXPECT_EQ(baseline.baselinePsF, c.psf ? 1u : 0u) << c.name << ": the flag is echoed";
    }
}

TEST(TimecodeDeviceCodes, TimecodeRunThresholds) {
    struct Case {
        const char* name;
        uint64_t numerator, denominator;
        int32_t half, twoFifths;
        bool valid, defaulted;
    };
    const uint64_t big = UINT64_C(1) << 20;
    const Case cases[] = {
        {"0/0 defaults to 60", 0, 0, 30, 24, true, true},
        {"60", 60, 1, 30, 24, true, false},
        {"24", 24, 1, 12, 10, true, false},
        {"29.97", 30000, 1001, 15, 12, true, false},
        {"25", 25, 1, 13, 10, true, false},
        {"1", 1, 1, 1, 1, true, false},
        {"120", 120, 1, 60, 48, true, false},
        {"29.97 in terms above 32 bits", 30000 * big, 1001 * big, 15, 12, true, false},
        {"1 in the largest terms", UINT64_MAX, UINT64_MAX, 1, 1, true, false},
        {"121", 121, 1, 0, 0, false, false},
        {"0 over 1", 0, 1, 0, 0, false, false},
        {"1 over 0", 1, 0, 0, 0, false, false},
        {"below 1 fps", 1, 2, 0, 0, false, false},
        {"irreducible above 32 bits", (UINT64_C(1) << 32) + 1, UINT64_C(1) << 32, 0, 0, false, false},
        {"above 120 without overflow", UINT64_MAX, UINT64_MAX / 121, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const QMCoreTimecodeRunThresholds t = qm_core_t2_timecode_run_thresholds(c.numerator, c.denominator);
        EXPECT_EQ(t.halfSecondFrames, c.half) << c.name;
        EXPECT_EQ(t.twoFifthsSecondFrames, c.twoFifths) << c.name;
        EXPECT_EQ(t.valid, c.valid ? 1u : 0u) << c.name;
        EXPECT_EQ(t.defaulted, c.defaulted ? 1u : 0u) << c.name;
    }
}

TEST(TimecodeDeviceCodes, ResultRecordsKeepTheirWords) {
    // The second-word flags sit at byte 8, so that the records cross as two 64-bit words.
    EXPECT_EQ(offsetof(QMCoreNominalRate, valid), 8u);
    EXPECT_EQ(offsetof(QMCoreParsedTimecodeLabel, exact), 8u);
    EXPECT_EQ(sizeof(QMCoreNominalRate), 16u);
    EXPECT_EQ(sizeof(QMCoreParsedTimecodeLabel), 16u);
    EXPECT_EQ(offsetof(QMCoreTimecodeRunThresholds, valid), 8u);
    EXPECT_EQ(offsetof(QMCoreTimecodeRunThresholds, defaulted), 12u);
    EXPECT_EQ(offsetof(QMCorePsFBaseline, baselinePsF), 4u);
    EXPECT_EQ(sizeof(QMCoreTimecodeLabel), 16u);
    EXPECT_EQ(sizeof(QMCoreFrameDuration), 32u);
}

} // namespace
