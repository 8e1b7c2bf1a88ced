#include "QMObjectMatteTestSupport.h"

#include <QMObjectMatte/QMObjectMatteContinuityPolicy.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace qm_object_matte_test;
using Policy = QMObjectMatteContinuityPolicy;

namespace {

TEST(QMObjectMatteContinuityPolicy, VisionBoxFlipsRowsAndCountsInclusiveMaxima) {
    const QMObjectMatteRect box = Policy::visionBox(10, 20, 29, 59, 100, 200);
    EXPECT_DOUBLE_EQ(box.x, 0.1);
    EXPECT_DOUBLE_EQ(box.y, 1.0 - 60.0 / 200.0);
    EXPECT_DOUBLE_EQ(box.width, 0.2);
    EXPECT_DOUBLE_EQ(box.height, 0.2);
}

TEST(QMObjectMatteContinuityPolicy, SignatureSamplesAnEightByEightGridOfLuminance) {
    auto frame = solidFrame(64, 32, BGRA{0, 0, 0, 255});
    // Sample (row 0, column 0) is at x = 64 × 1 / 16, y = 32 × 1 / 16; (row 7, column 7) at
    // x = 64 × 15 / 16, y = 32 × 15 / 16.
    fill(*frame, 4, 2, 1, 1, BGRA{255, 255, 255, 255});
    fill(*frame, 60, 30, 1, 1, BGRA{0, 0, 255, 255});
    QMObjectMatteSignature signature{};
    ASSERT_TRUE(Policy::frameSignature(*frame, signature));
    EXPECT_NEAR(signature[0], 1.0f, 1e-5f);
    EXPECT_NEAR(signature[63], 0.2126f, 1e-5f);
    EXPECT_FLOAT_EQ(signature[1], 0.0f);
}

TEST(QMObjectMatteContinuityPolicy, SignatureNeedsBGRA) {
    auto frame = QMPixelBuffer::create(48, 8, kQMPixelFormat2vuy);
    QMObjectMatteSignature signature{};
    EXPECT_FALSE(Policy::frameSignature(*frame, signature));
}

TEST(QMObjectMatteContinuityPolicy, SceneCutNeedsAMeanDifferenceAbove042) {
    QMObjectMatteSignature previous{};
    QMObjectMatteSignature current{};
    current.fill(0.42f);
    EXPECT_FALSE(Policy::sceneCut(previous, current));
    current.fill(0.43f);
    EXPECT_TRUE(Policy::sceneCut(previous, current));
    EXPECT_TRUE(Policy::sceneCut(current, previous));
}

struct GapCase {
    double previous;
    double current;
    bool exceeded;
};

TEST(QMObjectMatteContinuityPolicy, FrameGap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const GapCase cases[] = {
        {10.0, 10.0, false}, {10.0, 11.25, false}, {10.0, 11.26, true},
        {10.0, 9.99, true},  {nan, 10.0, true},    {10.0, inf, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Policy::frameGapExceeded(c.previous, c.current), c.exceeded)
            << c.previous << " -> " << c.current;
    }
}

struct MotionCase {
    const char* name;
    QMObjectMatteRect previous;
    QMObjectMatteRect current;
    bool plausible;
};

TEST(QMObjectMatteContinuityPolicy, PlausibleMotion) {
    const QMObjectMatteRect base{0.4, 0.4, 0.2, 0.2};
    const MotionCase cases[] = {
        {"unchanged", base, base, true},
        {"small shift", base, {0.45, 0.42, 0.2, 0.2}, true},
        {"centre shift 0.28", base, {0.68, 0.4, 0.2, 0.2}, true},
        {"centre shift 0.3", base, {0.7, 0.4, 0.2, 0.2}, false},
        {"area 0.4", {0.0, 0.0, 1.0, 1.0}, {0.0, 0.3, 1.0, 0.4}, true},
        {"area below 0.4", {0.0, 0.0, 1.0, 1.0}, {0.0, 0.3, 1.0, 0.39}, false},
        {"area 2.5", {0.0, 0.3, 1.0, 0.4}, {0.0, 0.0, 1.0, 1.0}, true},
        {"area above 2.5", {0.0, 0.3, 1.0, 0.39}, {0.0, 0.0, 1.0, 1.0}, false},
        {"empty current", base, {0.4, 0.4, 0.0, 0.2}, false},
        {"negative previous", {0.4, 0.4, -0.2, 0.2}, base, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Policy::plausibleMotion(c.previous, c.current), c.plausible) << c.name;
    }
}

} // namespace
