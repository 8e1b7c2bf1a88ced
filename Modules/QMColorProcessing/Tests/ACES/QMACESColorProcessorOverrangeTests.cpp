// Colours that would overflow float32 on their way through a recipe: a strong grade pushes ACEScct
// codes past what its exponential decoding can hold, and huge scene values overflow inside the output
// transforms. They must come out finite and lit, or be refused; never black without a word.

#include "ACES/ACESTestSupport.h"
#include "ACES/QMACESRecipe.h"

#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace ACESTestSupport;

constexpr const char* slog3Cine = "S-Log3 S-Gamut3.Cine";

// The 17 × 17 × 17 RGB lattice over [0, 1], red fastest.
std::vector<float> lattice17() {
    std::vector<float> values;
    for (int blue = 0; blue < 17; ++blue) {
        for (int green = 0; green < 17; ++green) {
            for (int red = 0; red < 17; ++red) {
                values.insert(values.end(), {red / 16.0f, green / 16.0f, blue / 16.0f});
            }
        }
    }
    return values;
}

bool allFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

class ACESStrongGradeTest : public testing::TestWithParam<Output> {};

// Saturation 1.3 drives ACEScct codes of this lattice up to about 24, whose decoding is far beyond
// float32.
TEST_P(ACESStrongGradeTest, LatticeStaysFiniteAndLit) {
    const auto& output = GetParam();
    auto processor = makeWithTenValues(output.version, slog3Cine, output.display, output.view,
                                       std::vector<double>{1, 1, 1, 0, 0, 0, 1, 1, 1, 1.3}, 1.0);
    ASSERT_TRUE(processor) << processor.error().message;
    const auto lattice = lattice17();

    auto scene = (*processor)->processToACES2065Float32Data(lattice, 3);
    ASSERT_TRUE(scene) << scene.error().message;
    EXPECT_TRUE(allFinite(*scene));

    auto display = (*processor)->processFloat32Data(lattice, 3);
    ASSERT_TRUE(display) << display.error().message;
    ASSERT_TRUE(allFinite(*display));
    int dark = 0;
    for (std::size_t index = 0; index < lattice.size(); index += 3) {
        const float brightestIn = std::max({lattice[index], lattice[index + 1], lattice[index + 2]});
        const float brightestOut =
            std::max({(*display)[index], (*display)[index + 1], (*display)[index + 2]});
        // A code value of 0.5 or more in any channel is well above S-Log3 mid grey (about 0.41).
        if (brightestIn >= 0.5f && brightestOut < 0.25f) {
            ++dark;
        }
    }
    EXPECT_EQ(dark, 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ACESStrongGradeTest, testing::ValuesIn(outputs()),
                         [](const testing::TestParamInfo<Output>& param) {
                             std::string name = "v" + param.param.version + "_" + param.param.display + "_" +
                                                param.param.view;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(QMACESColorProcessorOverrange, ACEScctCodesStopAtTheCodeOf65504) {
    const double limitCode = QMACESRecipe::ACEScctCode(QMACESRecipe::linearLimit);
    EXPECT_NEAR(limitCode, (std::log2(65504.0) + 9.72) / 17.52, 1e-12);
    EXPECT_NEAR(QMACESRecipe::ACEScctCode(0.0078125), 0.155251141552511, 1e-9);

    auto processor = QMACESColorProcessor::make("1.3", "ACEScct", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_TRUE(processor);
    const float code = static_cast<float>(limitCode);
    const std::vector<float> codes{code, code, code, 8.0f, 8.0f, 8.0f, 1000.0f, 1000.0f, 1000.0f};
    auto scene = (*processor)->processToACES2065Float32Data(codes, 3);
    ASSERT_TRUE(scene) << scene.error().message;
    for (const float value : *scene) {
        // Neutral AP1 is neutral AP0: every channel is the limit itself.
        EXPECT_NEAR(value, 65504.0f, 65504.0f * 1e-4f);
    }
    auto display = (*processor)->processFloat32Data(codes, 3);
    ASSERT_TRUE(display) << display.error().message;
    for (std::size_t index = 3; index < display->size(); ++index) {
        EXPECT_FLOAT_EQ((*display)[index], (*display)[index % 3]) << index;
    }
    EXPECT_GT((*display)[0], 0.9f);
}

// Scene values far past any display's white must reach it as white, not as the black the output
// transform's overflow makes of them.
TEST(QMACESColorProcessorOverrange, HugeSceneValuesComeOutAsWhite) {
    for (const auto& output : outputs()) {
        auto processor = QMACESColorProcessor::make(output.version, "ACES2065-1", output.display, output.view,
                                                    std::nullopt, 1.0);
        ASSERT_TRUE(processor);
        const std::vector<float> values{
            65504.0f, 65504.0f, 65504.0f, 1e20f, 1e20f,
            1e20f,    1e30f,    1e30f,    1e30f, std::numeric_limits<float>::max(),
            1e30f,    1e25f};
        auto display = (*processor)->processFloat32Data(values, 3);
        ASSERT_TRUE(display) << display.error().message;
        for (std::size_t index = 3; index < display->size(); ++index) {
            EXPECT_FLOAT_EQ((*display)[index], (*display)[index % 3])
                << output.view << " " << output.display << " value " << index;
        }
    }
}

// A grade needs ACEScct, whose logarithm would turn an overflowed decoding into a finite, dark code:
// such a colour is caught before it and refused, on the display path and the scene path alike.
TEST(QMACESColorProcessorOverrange, AGradeDoesNotHideAnOverflowingDecoding) {
    auto processor = makeWithTenValues("1.3", slog3Cine, sdrDisplay, sdrView,
                                       std::vector<double>{1, 1, 1, 0, 0, 0, 1, 1, 1, 1.3}, 1.0);
    ASSERT_TRUE(processor);
    const std::vector<float> codes{0.4f, 0.4f, 0.4f, 20.0f, 0.4f, 0.4f};
    for (const bool includeOutput : {true, false}) {
        auto result = (*processor)->processData(codes, 3, includeOutput);
        ASSERT_FALSE(result) << includeOutput;
        EXPECT_EQ(result.error().code, QMACESColorProcessor::processingFailed);
        EXPECT_EQ(result.error().message, "The selected ACES recipe produced a nonfinite float32 result.");
    }
}

// A slope of 2 in ACEScct squares a huge scene value on the way back to linear; it is held at the
// limit instead of overflowing.
TEST(QMACESColorProcessorOverrange, AGradeOfAHugeValueIsHeldAtTheLimit) {
    auto processor = makeWithTenValues("1.3", "ACES2065-1", sdrDisplay, sdrView,
                                       std::vector<double>{2, 2, 2, 0, 0, 0, 1, 1, 1, 1}, 1.0);
    ASSERT_TRUE(processor);
    const float huge = std::numeric_limits<float>::max() / 4;
    auto scene = (*processor)->processToACES2065Float32Data(std::vector<float>{huge, huge, huge}, 3);
    ASSERT_TRUE(scene) << scene.error().message;
    for (const float value : *scene) {
        EXPECT_NEAR(value, 65504.0f, 65504.0f * 1e-4f);
    }
    auto display = (*processor)->processFloat32Data(std::vector<float>{huge, huge, huge}, 3);
    ASSERT_TRUE(display) << display.error().message;
    for (const float value : *display) {
        EXPECT_GT(value, 0.9f);
    }
}

} // namespace
