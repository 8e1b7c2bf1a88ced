#include <QMColorProcessing/Preview/PreviewHDRPolicy.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct Effects {
    bool lutEnabled = false;
    float lutStrength = 1;
    PreviewCDLParams cdl;
    PreviewCompositeParams composite;
    PreviewMonitorAssistParams assist;
    PreviewMaskParams mask;
    bool admits() const {
        return PreviewHDREncodedPathAdmission::admits(lutEnabled, lutStrength, cdl, composite, assist, mask);
    }
};

TEST(PreviewHDREncodedPathAdmission, AdmitsOnlyWhenEveryEffectIsInert) {
    struct Case {
        const char* name;
        void (*change)(Effects&);
        bool expected;
    };
    const Case cases[] = {
        {"defaults", [](Effects&) {}, true},
        {"LUT enabled at 0", [](Effects& e) { e.lutEnabled = true, e.lutStrength = 0; }, true},
        {"LUT enabled below 0", [](Effects& e) { e.lutEnabled = true, e.lutStrength = -1; }, true},
        {"LUT enabled at 0.01", [](Effects& e) { e.lutEnabled = true, e.lutStrength = 0.01f; }, false},
        {"LUT enabled at NaN", [](Effects& e) { e.lutEnabled = true, e.lutStrength = nan; }, false},
        {"LUT disabled at NaN", [](Effects& e) { e.lutStrength = nan; }, true},
        {"CDL on at amount 0", [](Effects& e) { e.cdl.enabled = 1, e.cdl.strengthInv = 1; }, true},
        {"CDL on with strengthInv 0.999", [](Effects& e) { e.cdl.enabled = 1, e.cdl.strengthInv = 0.999f; },
         false},
        {"CDL on at full", [](Effects& e) { e.cdl.enabled = 2; }, false},
        {"CDL just below on", [](Effects& e) { e.cdl.enabled = 0.49f; }, true},
        {"CDL on at 0.5", [](Effects& e) { e.cdl.enabled = 0.5f; }, false},
        {"CDL switch NaN", [](Effects& e) { e.cdl.enabled = nan, e.cdl.strengthInv = 1; }, false},
        {"CDL switch infinite", [](Effects& e) { e.cdl.enabled = -infinity; }, false},
        {"CDL on, amount NaN", [](Effects& e) { e.cdl.enabled = 1, e.cdl.strengthInv = nan; }, false},
        {"CDL on, amount infinite", [](Effects& e) { e.cdl.enabled = 1, e.cdl.strengthInv = infinity; },
         false},
        {"CDL off, amount NaN", [](Effects& e) { e.cdl.strengthInv = nan; }, true},
        {"composite mix", [](Effects& e) { e.composite.mode = 1; }, false},
        {"key on", [](Effects& e) { e.composite.keyEnabled = 1; }, false},
        {"monitor assist", [](Effects& e) { e.assist.mode = 2; }, false},
        {"mask on", [](Effects& e) { e.mask.enabled = 1; }, false},
        {"other fields are not read",
         [](Effects& e) {
             e.composite.opacity = 1;
             e.composite.hasPlate = 1;
             e.assist.falseColorIgnoreLook = 0;
             e.mask.shape = 1;
             e.cdl.slope = {2, 2, 2, 0};
         },
         true},
    };
    for (const Case& c : cases) {
        Effects effects;
        c.change(effects);
        EXPECT_EQ(effects.admits(), c.expected) << c.name;
    }
}

} // namespace
