#include "QMObjectMatteTestSupport.h"

#include <QMObjectMatte/QMObjectMatteLabels.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace qm_object_matte_test;

namespace {

TEST(QMObjectMatteLabels, ReadsTheBoundsOfEveryLabel) {
    const auto observation = observationWith(40, 30, {{1, 2, 3, 5, 4}, {7, 20, 10, 10, 15}});
    const auto table = QMReadObjectMatteLabels(observation.instanceMask);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ(table->at(1), (QMObjectMatteBounds{2, 3, 6, 6}));
    EXPECT_EQ(table->at(7), (QMObjectMatteBounds{20, 10, 29, 24}));
}

TEST(QMObjectMatteLabels, ReadsSixteenBitLabels) {
    auto plane = *QMObjectMattePlane::create(10, 10, kQMPixelFormatOneComponent16);
    plane.shortRow(4)[6] = 300;
    plane.shortRow(8)[2] = 300;
    const auto table = QMReadObjectMatteLabels(plane);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->at(300), (QMObjectMatteBounds{2, 4, 6, 8}));
}

TEST(QMObjectMatteLabels, RefusesUnusableMasks) {
    EXPECT_FALSE(
        QMReadObjectMatteLabels(*QMObjectMattePlane::create(4, 4, kQMPixelFormatOneComponent32Float)));
    // Rows shorter than the width.
    EXPECT_FALSE(QMReadObjectMatteLabels(
        QMObjectMattePlane::raw(8, 2, kQMPixelFormatOneComponent16, 8, std::vector<std::byte>(16))));
    // More than 16,777,216 pixels.
    EXPECT_FALSE(QMReadObjectMatteLabels(
        QMObjectMattePlane::raw(4097, 4096, kQMPixelFormatOneComponent8, 4097, std::vector<std::byte>(16))));
    EXPECT_FALSE(QMReadObjectMatteLabels(
        QMObjectMattePlane::raw(0, 4, kQMPixelFormatOneComponent8, 0, std::vector<std::byte>())));
}

TEST(QMObjectMatteLabels, NormalisedBoundsAreVisionBoxes) {
    const QMObjectMatteRect r = QMObjectMatteBounds{10, 0, 19, 9}.normalized(100, 10);
    EXPECT_DOUBLE_EQ(r.x, 0.1);
    EXPECT_DOUBLE_EQ(r.y, 0.0);
    EXPECT_DOUBLE_EQ(r.width, 0.1);
    EXPECT_DOUBLE_EQ(r.height, 1.0);
}

// Bounds on a 1000 × 1000 mask from a normalised rectangle (origin lower left).
QMObjectMatteBounds boundsOf(double x, double y, double width, double height) {
    const auto px = [](double v) { return static_cast<std::int32_t>(std::lround(v * 1000)); };
    return QMObjectMatteBounds{px(x), px(1 - y - height), px(x + width) - 1, px(1 - y) - 1};
}

TEST(QMObjectMatteLabels, MatchNeedsAMarginOfAtLeast012) {
    const QMObjectMatteRect box{0.35, 0.35, 0.3, 0.3};
    // Concentric candidates containing the box: IoU 0.6 (score 0.60) and 0.5 (score 0.50).
    QMObjectMatteLabelTable ambiguous{{1, boundsOf(0.25, 0.35, 0.5, 0.3)},
                                      {2, boundsOf(0.2, 0.35, 0.6, 0.3)}};
    EXPECT_EQ(QMMatchObjectMatteBox(box, ambiguous, 1000, 1000), 0u);
    // The second moved by 0.12: IoU 0.5, score 0.5 - 0.25 × 0.12 = 0.47.
    QMObjectMatteLabelTable clear{{1, boundsOf(0.25, 0.35, 0.5, 0.3)}, {2, boundsOf(0.32, 0.35, 0.6, 0.3)}};
    EXPECT_EQ(QMMatchObjectMatteBox(box, clear, 1000, 1000), 1u);
}

TEST(QMObjectMatteLabels, EqualBestScoresGiveNoMatch) {
    const QMObjectMatteRect box{0.35, 0.35, 0.3, 0.3};
    QMObjectMatteLabelTable twins{{4, boundsOf(0.35, 0.35, 0.3, 0.3)}, {9, boundsOf(0.35, 0.35, 0.3, 0.3)}};
    EXPECT_EQ(QMMatchObjectMatteBox(box, twins, 1000, 1000), 0u);
}

TEST(QMObjectMatteLabels, MatchSkipsDistantOrSmallOverlaps) {
    const QMObjectMatteRect box{0.1, 0.1, 0.2, 0.2};
    QMObjectMatteLabelTable table{
        {1, boundsOf(0.6, 0.6, 0.2, 0.2)},  // no intersection
        {2, boundsOf(0.25, 0.1, 0.2, 0.2)}, // IoU 0.14
    };
    EXPECT_EQ(QMMatchObjectMatteBox(box, table, 1000, 1000), 0u);
    table.emplace(3, boundsOf(0.12, 0.1, 0.2, 0.2));
    EXPECT_EQ(QMMatchObjectMatteBox(box, table, 1000, 1000), 3u);
    EXPECT_EQ(QMMatchObjectMatteBox(QMObjectMatteRect{0.1, 0.1, 0.0, 0.2}, table, 1000, 1000), 0u);
}

} // namespace
