#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(OutputRulesScope, GamutWarning) {
    struct Case {
        uint64_t outOfGamut, measured;
        uint32_t threshold;
        bool warns;
    };
    const Case cases[] = {
        {11, 1000, 10, true},
        {10, 1000, 10, false},
        {0, 1000, 0, false},
        {1, 1000, 0, true},
        {1000, 1000, 1000, false},
        {1000, 1000, 999, true},
        {5, 0, 10, false},       // nothing measured
        {1001, 1000, 10, false}, // more out of gamut than measured
        {1000, 1000, 1001, false},
        {UINT64_MAX, UINT64_MAX, 999, true}, // exact in 128 bits
        {UINT64_MAX / 100, UINT64_MAX, 10, false},
        {UINT64_MAX / 100 + 1, UINT64_MAX, 10, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_scope_gamut_warning(c.outOfGamut, c.measured, c.threshold), c.warns ? 1 : 0)
            << c.outOfGamut << " of " << c.measured << " at " << c.threshold;
    }
}

TEST(OutputRulesScope, MeasurementAcceptsKnownColorSpaces) {
    for (uint32_t code = 0; code < 10; ++code) {
        EXPECT_EQ(qm_core_scope_measurement_accepts(code), code >= 1 && code <= 7 ? 1 : 0) << code;
    }
    EXPECT_EQ(qm_core_scope_measurement_accepts(UINT32_MAX), 0);
}

TEST(OutputRulesScope, ActiveArea) {
    struct Case {
        uint32_t width, height;
        bool found;
        QMCoreScopeR103ActiveArea area;
    };
    const Case cases[] = {
        {720, 576, true, {9, 0, 711, 576}},
        {1920, 1080, true, {0, 0, 1920, 1080}},
        {1280, 720, true, {0, 0, 1280, 720}},
        {3840, 2160, true, {0, 0, 3840, 2160}},
        {720, 480, false, {}},
        {720, 486, false, {}},
        {1279, 720, false, {}},
        {1280, 719, false, {}},
        {0, 0, false, {}},
    };
    for (const Case& c : cases) {
        QMCoreScopeR103ActiveArea area{1, 2, 3, 4};
        EXPECT_EQ(qm_core_scope_r103_active_area(c.width, c.height, -3, &area), c.found ? 1 : 0)
            << c.width << "x" << c.height;
        const QMCoreScopeR103ActiveArea expected = c.found ? c.area : QMCoreScopeR103ActiveArea{1, 2, 3, 4};
        EXPECT_EQ(area.x, expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(area.y, expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(area.width, expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(area.height, expected.height) << c.width << "x" << c.height;
    }
    EXPECT_EQ(qm_core_scope_r103_active_area(1920, 1080, -2, nullptr), 0);
}

TEST(OutputRulesScope, ApertureDeclared) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double aw, ah, ho, vo, bw, bh;
        bool declared;
    };
    const Case cases[] = {
        {"whole buffer", 1920, 1080, 0, 0, 1920, 1080, true},
        {"centred inset", 1888, 1062, 0, 0, 1920, 1080, true},
        {"offset to the edge", 1888, 1062, 16, -9, 1920, 1080, true},
        {"offset past the edge", 1888, 1062, 16.5, 0, 1920, 1080, false},
        {"vertical offset past the edge", 1888, 1062, 0, -9.5, 1920, 1080, false},
        {"wider than the buffer", 1921, 1080, 0, 0, 1920, 1080, false},
        {"taller than the buffer", 1920, 1081, 0, 0, 1920, 1080, false},
        {"zero width", 0, 1080, 0, 0, 1920, 1080, false},
        {"negative height", 1920, -1, 0, 0, 1920, 1080, false},
        {"NaN width", nan, 1080, 0, 0, 1920, 1080, false},
        {"infinite height", 1920, inf, 0, 0, 1920, 1080, false},
        {"NaN offset", 1920, 1080, nan, 0, 1920, 1080, false},
        {"infinite offset", 1920, 1080, 0, -inf, 1920, 1080, false},
        {"infinite buffer", 1920, 1080, 0, 0, inf, 1080, false},
        {"NaN buffer", 1920, 1080, 0, 0, 1920, nan, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_scope_r103_aperture_declared(c.aw, c.ah, c.ho, c.vo, c.bw, c.bh),
                  c.declared ? 1 : 0)
            << c.name;
    }
}

TEST(OutputRulesScope, ClaimStatusAndFieldStep) {
    struct Case {
        int32_t scan;
        uint32_t width, height;
        uint32_t claim;
    };
    const Case cases[] = {
        {-3, 720, 576, 1},  {-2, 720, 576, 2},   {-4, 720, 576, 2},   {-1, 1280, 720, 0},
        {0, 1920, 1080, 0}, {-5, 1920, 1080, 0}, {-2, 1920, 1080, 1}, {-3, 720, 480, 2},
        {-3, 720, 486, 2},  {-2, 720, 487, 1},   {-2, 720, 479, 1},   {-2, 704, 480, 1},
    };
    for (const Case& c : cases) {
        for (const qm_core_bool declared : {qm_core_bool{0}, qm_core_bool{1}}) {
            EXPECT_EQ(qm_core_scope_r103_claim_status(c.scan, c.width, c.height, declared), c.claim)
                << "scan " << c.scan << " " << c.width << "x" << c.height;
        }
    }
    struct Step {
        int32_t scan;
        uint32_t step;
    };
    const Step steps[] = {{-4, 1}, {-3, 2}, {-2, 1}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {INT32_MIN, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(qm_core_scope_r103_field_step(s.scan), s.step) << s.scan;
    }
}

} // namespace
