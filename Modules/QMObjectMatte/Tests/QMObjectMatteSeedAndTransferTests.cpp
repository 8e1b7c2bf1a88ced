#include "QMObjectMatteTestSupport.h"

#include <QMObjectMatte/QMObjectMatteTransfer.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace qm_object_matte_test;

namespace {

TEST(QMObjectMatteSeed, ValidNeedsABGRAFrameABoxInsideTheImageAndAPositiveTime) {
    const auto frame = solidFrame(16, 16, kDark);
    const QMObjectMatteRect box{0.1, 0.2, 0.3, 0.4};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(QMObjectMatteSeed(frame, box, 1.0, 7).valid());
    EXPECT_TRUE(QMObjectMatteSeed(frame, {0.0, 0.0, 1.0, 1.0}, 1.0, 0).valid());
    EXPECT_FALSE(QMObjectMatteSeed(nullptr, box, 1.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(QMPixelBuffer::create(16, 16, kQMPixelFormat2vuy), box, 1.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(frame, {0.8, 0.2, 0.3, 0.4}, 1.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(frame, {-0.1, 0.2, 0.3, 0.4}, 1.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(frame, {0.1, 0.2, 0.0, 0.4}, 1.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(frame, {0.1, nan, 0.3, 0.4}, 1.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(frame, box, 0.0, 7).valid());
    EXPECT_FALSE(QMObjectMatteSeed(frame, box, nan, 7).valid());
}

TEST(QMObjectMatteTransfer, DecodeAndEncodeFollowRec709) {
    EXPECT_FLOAT_EQ(QMObjectMatteDecode709(0), 0.0f);
    EXPECT_FLOAT_EQ(QMObjectMatteDecode709(255), 1.0f);
    EXPECT_NEAR(QMObjectMatteDecode709(20), (20.0f / 255.0f) / 4.5f, 1e-7f);
    EXPECT_NEAR(QMObjectMatteDecode709(128), std::pow((128.0f / 255.0f + 0.099f) / 1.099f, 2.2222223f),
                1e-6f);
    EXPECT_EQ(QMObjectMatteEncode709(-1.0f), 0);
    EXPECT_EQ(QMObjectMatteEncode709(2.0f), 255);
    EXPECT_EQ(QMObjectMatteEncode709(0.01f), static_cast<std::uint8_t>(std::lround(0.045f * 255.0f)));
    for (int code = 0; code < 256; ++code) {
        EXPECT_NEAR(QMObjectMatteEncode709(QMObjectMatteDecode709(static_cast<std::uint8_t>(code))), code, 1)
            << code;
    }
}

} // namespace
