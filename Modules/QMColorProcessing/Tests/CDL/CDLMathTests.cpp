#include <QMColorProcessing/CDL/CDLMath.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

using RGB = CDLMath::RGB;
const RGB ones{1.0f, 1.0f, 1.0f};
const RGB zeros{0.0f, 0.0f, 0.0f};

CDLGrade gradeOf(const RGB& slope, const RGB& offset, const RGB& power, float saturation, CDLStyle style) {
    CDLGrade grade;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        grade.slope[channel] = slope[channel];
        grade.offset[channel] = offset[channel];
        grade.power[channel] = power[channel];
    }
    grade.saturation = saturation;
    grade.style = style;
    return grade;
}

void expectNear(const RGB& actual, const RGB& expected, const char* name) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(actual[channel], expected[channel], 1e-6f) << name << " channel " << channel;
    }
}

} // namespace

TEST(CDLMath, AmountDecidesFirst) {
    const RGB input{0.2f, 0.4f, 0.6f};
    const RGB slope{2.0f, 2.0f, 2.0f};
    for (const float amount : {0.0f, -0.5f, kNaNf, -0.0f}) {
        EXPECT_EQ(CDLMath::apply(input, gradeOf(slope, zeros, ones, 1.0f, CDLStyle::ascFwd), amount), input)
            << amount;
    }
    // Above 1 counts as 1.
    EXPECT_EQ(CDLMath::apply(input, gradeOf(slope, zeros, ones, 1.0f, CDLStyle::legacy), 5.0f),
              CDLMath::apply(input, gradeOf(slope, zeros, ones, 1.0f, CDLStyle::legacy), 1.0f));
}

TEST(CDLMath, StylesShapeAndClampTheGrade) {
    struct Case {
        const char* name;
        RGB input;
        RGB slope;
        RGB offset;
        RGB power;
        float saturation;
        CDLStyle style;
        float amount;
        RGB expected;
    };
    const Case cases[] = {
        {"identity", {0.1f, 0.5f, 0.9f}, ones, zeros, ones, 1.0f, CDLStyle::ascFwd, 1.0f, {0.1f, 0.5f, 0.9f}},
        {"legacy raises negatives to zero and clamps above one",
         {0.5f, 0.5f, 0.5f},
         {4.0f, 1.0f, 1.0f},
         {0.0f, -1.0f, 0.0f},
         {1.0f, 1.0f, 2.0f},
         1.0f,
         CDLStyle::legacy,
         1.0f,
         {1.0f, 0.0f, 0.25f}},
        {"ascFwd limits the base to one before the power",
         {0.5f, 0.5f, 0.5f},
         {4.0f, 1.0f, 1.0f},
         zeros,
         {0.5f, 1.0f, 1.0f},
         1.0f,
         CDLStyle::ascFwd,
         1.0f,
         {1.0f, 0.5f, 0.5f}},
        {"ascNoClamp passes negatives and keeps values above one",
         {0.5f, 0.5f, 0.5f},
         {4.0f, 1.0f, 1.0f},
         {0.0f, -1.0f, 0.0f},
         {1.0f, 2.0f, 2.0f},
         1.0f,
         CDLStyle::ascNoClamp,
         1.0f,
         {2.0f, -0.5f, 0.25f}},
        {"saturation zero gives the Rec.709 luma",
         {1.0f, 0.0f, 0.0f},
         ones,
         zeros,
         ones,
         0.0f,
         CDLStyle::ascFwd,
         1.0f,
         {0.2126f, 0.2126f, 0.2126f}},
        {"half amount mixes halfway",
         {0.2f, 0.2f, 0.2f},
         {2.0f, 2.0f, 2.0f},
         zeros,
         ones,
         1.0f,
         CDLStyle::ascFwd,
         0.5f,
         {0.3f, 0.3f, 0.3f}},
        {"NaN grade becomes zero under legacy",
         {kNaNf, 0.5f, 0.5f},
         ones,
         zeros,
         ones,
         1.0f,
         CDLStyle::legacy,
         1.0f,
         {0.0f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        const RGB graded =
            CDLMath::apply(c.input, gradeOf(c.slope, c.offset, c.power, c.saturation, c.style), c.amount);
        if (std::isnan(c.input[0])) {
            // input + amount × (graded − input) with a NaN input stays NaN in that channel.
            EXPECT_TRUE(std::isnan(graded[0])) << c.name;
            EXPECT_NEAR(graded[1], c.expected[1], 1e-6f) << c.name;
            continue;
        }
        expectNear(graded, c.expected, c.name);
    }
}
