// Every refusal of the ACES colour processor with its exact domain, code and message: arguments,
// CDL values, recipes outside the catalogue, ACES 2.0 (needs a newer OpenColorIO), the
// optimisation override in the environment, and malformed or non-finite pixels.

#include "ACES/ACESTestSupport.h"

#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace ACESTestSupport;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

const char* const argumentsMessage =
    "ACES version, canonical input/output names, and finite amount in [0,1] are required.";
const char* const cdlCountMessage = "CDL requires ten values: slope RGB, offset RGB, power RGB, saturation.";
const char* const cdlValueMessage =
    "CDL values must be finite; slope/saturation nonnegative and power positive.";
const char* const recipeMessage =
    "Unsupported ACES recipe. Select canonical scene input and display/view from the pinned catalogue.";
const char* const overrideMessage =
    "OCIO_OPTIMIZATION_FLAGS overrides the pinned CPU recipe; remove this environment override.";

std::vector<double> neutralCDL() {
    return {1, 1, 1, 0, 0, 0, 1, 1, 1, 1};
}

std::vector<double> neutralCDLWith(std::size_t index, double value) {
    auto cdl = neutralCDL();
    cdl[index] = value;
    return cdl;
}

struct RecipeCase {
    const char* name;
    std::string version;
    std::string input;
    std::string display;
    std::string view;
    std::optional<std::vector<double>> cdl;
    double amount;
    int code;
    std::string message;
};

TEST(QMACESColorProcessorRefusals, RecipesAreRefusedWithExactCodesAndMessages) {
    const std::string aces20 =
        "ACES 2.0 requires OpenColorIO 2.5 or newer (pinned configuration "
        "ocio://studio-config-v4.0.0_aces-v2.0_ocio-v2.5); this build links OpenColorIO " +
        std::string(OCIO_NAMESPACE::GetVersion()) + ".";
    const std::vector<RecipeCase> cases{
        {"amount NaN", "1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, nan, 1, argumentsMessage},
        {"amount infinite", "1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, infinity, 1,
         argumentsMessage},
        {"amount below 0", "1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, -0.01, 1, argumentsMessage},
        {"amount above 1", "1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.01, 1, argumentsMessage},
        {"CDL of nine", "1.3", "ACEScg", sdrDisplay, sdrView, std::vector<double>(9, 1.0), 1, 1,
         cdlCountMessage},
        {"CDL of eleven", "1.3", "ACEScg", sdrDisplay, sdrView, std::vector<double>(11, 1.0), 1, 1,
         cdlCountMessage},
        {"empty CDL", "1.3", "ACEScg", sdrDisplay, sdrView, std::vector<double>{}, 1, 1, cdlCountMessage},
        {"CDL NaN offset", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(4, nan), 1, 1,
         cdlValueMessage},
        {"CDL infinite slope", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(0, infinity), 1, 1,
         cdlValueMessage},
        {"CDL negative slope", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(2, -0.1), 1, 1,
         cdlValueMessage},
        {"CDL zero power", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(7, 0.0), 1, 1,
         cdlValueMessage},
        {"CDL negative power", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(8, -1.0), 1, 1,
         cdlValueMessage},
        {"CDL negative saturation", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(9, -0.5), 1, 1,
         cdlValueMessage},
        // The CDL is checked even when the amount would switch it off.
        {"CDL refused at amount 0", "1.3", "ACEScg", sdrDisplay, sdrView, neutralCDLWith(6, 0.0), 0, 1,
         cdlValueMessage},
        {"unknown version", "1.2", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1, 1, recipeMessage},
        {"empty version", "", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1, 1, recipeMessage},
        {"unknown input", "1.3", "Linear Rec.709", sdrDisplay, sdrView, std::nullopt, 1, 1, recipeMessage},
        {"input in lower case", "1.3", "aces2065-1", sdrDisplay, sdrView, std::nullopt, 1, 1, recipeMessage},
        {"Raw view is not an ACES output", "1.3", "ACEScg", sdrDisplay, "Raw", std::nullopt, 1, 1,
         recipeMessage},
        {"version 1.0 with PQ", "1.0", "ACEScg", pqDisplay, hdr2020View, std::nullopt, 1, 1, recipeMessage},
        {"version 1.0 with HLG", "1.0", "ACEScg", hlgDisplay, hdr2020View, std::nullopt, 1, 1, recipeMessage},
        {"view of another display", "1.3", "ACEScg", sdrDisplay, hdr2020View, std::nullopt, 1, 1,
         recipeMessage},
        {"display in upper case", "1.3", "ACEScg", "REC.1886 REC.709 - DISPLAY", sdrView, std::nullopt, 1, 1,
         recipeMessage},
        {"ACES 2.0 SDR", "2.0", "ACEScg", sdrDisplay, "ACES 2.0 - SDR 100 nits (Rec.709)", std::nullopt, 1, 2,
         aces20},
        {"ACES 2.0 PQ", "2.0", "S-Log3 S-Gamut3", pqDisplay, "ACES 2.0 - HDR 1000 nits (Rec.2020)",
         std::nullopt, 1, 2, aces20},
        {"ACES 2.0 HLG", "2.0", "ARRI LogC4", hlgDisplay, "ACES 2.0 - HDR 1000 nits (P3 D65)", std::nullopt,
         1, 2, aces20},
    };
    for (const auto& testCase : cases) {
        auto result = makeWithTenValues(testCase.version, testCase.input, testCase.display, testCase.view,
                                        testCase.cdl, testCase.amount);
        ASSERT_FALSE(result) << testCase.name;
        EXPECT_EQ(result.error().domain, QMACESError::colorProcessorDomain()) << testCase.name;
        EXPECT_EQ(result.error().code, testCase.code) << testCase.name;
        EXPECT_EQ(result.error().message, testCase.message) << testCase.name;
    }
}

TEST(QMACESColorProcessorRefusals, AcceptedEdgesOfTheCDL) {
    // Zero slopes and saturation, a large negative offset and amount 0 or 1 are all allowed.
    const std::vector<std::pair<std::vector<double>, double>> accepted{
        {{0, 0, 0, -5, -5, -5, 1, 1, 1, 0}, 1.0},
        {{1, 1, 1, -5, 0, 5, 0.1, 3, 1, 2}, 0.0},
        {neutralCDL(), 1.0},
    };
    for (const auto& [cdl, amount] : accepted) {
        auto result = makeWithTenValues("1.3", "ACEScct", sdrDisplay, sdrView, cdl, amount);
        EXPECT_TRUE(result) << (result ? "" : result.error().message);
    }
}

TEST(QMACESColorProcessorRefusals, OptimizationOverrideRefusesCatalogueAndProcessors) {
    const qm_test::ScopedEnvironmentVariable flags("OCIO_OPTIMIZATION_FLAGS", "0x0");
    auto catalogue = QMACESColorProcessor::catalogue();
    ASSERT_FALSE(catalogue);
    EXPECT_EQ(catalogue.error().code, 2);
    EXPECT_EQ(catalogue.error().message, overrideMessage);
    auto processor = QMACESColorProcessor::make("1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_FALSE(processor);
    EXPECT_EQ(processor.error().code, 2);
    EXPECT_EQ(processor.error().message, overrideMessage);
    // Argument refusals still come first.
    auto arguments = QMACESColorProcessor::make("1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 2.0);
    ASSERT_FALSE(arguments);
    EXPECT_EQ(arguments.error().code, 1);

    // The refused requests left the catalogue unbuilt: without the override it builds.
    flags.set(nullptr);
    EXPECT_TRUE(QMACESColorProcessor::catalogue());
    EXPECT_TRUE(QMACESColorProcessor::make("1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.0));
}

TEST(QMACESColorProcessorRefusals, OptimizationOverrideSetLaterStillRefuses) {
    ASSERT_TRUE(QMACESColorProcessor::catalogue());
    const qm_test::ScopedEnvironmentVariable flags("OCIO_OPTIMIZATION_FLAGS", "20479");
    auto catalogue = QMACESColorProcessor::catalogue();
    ASSERT_FALSE(catalogue);
    EXPECT_EQ(catalogue.error().message, overrideMessage);
    auto processor = QMACESColorProcessor::make("1.0", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_FALSE(processor);
    EXPECT_EQ(processor.error().code, 2);
}

TEST(QMACESColorProcessorRefusals, EmptyOptimizationOverrideIsAllowed) {
    const qm_test::ScopedEnvironmentVariable flags("OCIO_OPTIMIZATION_FLAGS", "");
    EXPECT_TRUE(QMACESColorProcessor::catalogue());
    auto processor = QMACESColorProcessor::make("1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_TRUE(processor);
    EXPECT_TRUE((*processor)->processFloat32Data(std::vector<float>{0.18f, 0.18f, 0.18f}, 3));
}

TEST(QMACESColorProcessorRefusals, MalformedAndNonFinitePixelsAreRefused) {
    auto processor = QMACESColorProcessor::make("1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_TRUE(processor);
    const auto& p = **processor;
    const float nanFloat = std::numeric_limits<float>::quiet_NaN();
    const float infFloat = std::numeric_limits<float>::infinity();
    struct PixelCase {
        const char* name;
        std::vector<float> data;
        int channels;
        std::string message;
    };
    const std::string malformed = "Packed float32 RGB/RGBA data with complete pixels is required.";
    const std::string nonFinite = "Input pixels must be finite float32 values.";
    const std::vector<PixelCase> cases{
        {"13 floats with 3 channels", std::vector<float>(13, 0.1f), 3, malformed},
        {"6 floats with 4 channels", std::vector<float>(6, 0.1f), 4, malformed},
        {"2 channels", std::vector<float>(4, 0.1f), 2, malformed},
        {"1 channel", std::vector<float>(3, 0.1f), 1, malformed},
        {"0 channels", {}, 0, malformed},
        {"5 channels", std::vector<float>(10, 0.1f), 5, malformed},
        {"negative channels", std::vector<float>(3, 0.1f), -3, malformed},
        {"NaN in RGB", {0.1f, nanFloat, 0.1f}, 3, nonFinite},
        {"infinity in RGB", {0.1f, 0.1f, -infFloat}, 3, nonFinite},
        {"NaN in alpha", {0.1f, 0.1f, 0.1f, nanFloat}, 4, nonFinite},
    };
    for (const auto& testCase : cases) {
        for (bool includeOutput : {true, false}) {
            auto result = p.processData(testCase.data, testCase.channels, includeOutput);
            ASSERT_FALSE(result) << testCase.name;
            EXPECT_EQ(result.error().code, 3) << testCase.name;
            EXPECT_EQ(result.error().message, testCase.message) << testCase.name;
            EXPECT_EQ(result.error().domain, QMACESError::colorProcessorDomain());
        }
    }
}

TEST(QMACESColorProcessorRefusals, OverflowingResultsAreRefused) {
    // An S-Log3 code of 20 decodes to 10^76, far past float32: there is no colour to show.
    auto processor =
        QMACESColorProcessor::make("1.3", "S-Log3 S-Gamut3", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_TRUE(processor);
    for (bool includeOutput : {true, false}) {
        auto result = (*processor)->processData(std::vector<float>{20.0f, 0.4f, 0.4f}, 3, includeOutput);
        ASSERT_FALSE(result) << includeOutput;
        EXPECT_EQ(result.error().code, 4);
        EXPECT_EQ(result.error().message, "The selected ACES recipe produced a nonfinite float32 result.");
    }
}

TEST(QMACESColorProcessorRefusals, ErrorDomainNamesTheClass) {
    const std::string domain = QMACESError::colorProcessorDomain();
    ASSERT_GT(domain.size(), std::string(".ACESColorProcessor").size());
    EXPECT_EQ(domain.substr(domain.size() - 19), ".ACESColorProcessor");
    const std::string program = QMACESError::metalProgramDomain();
    EXPECT_EQ(program.substr(program.size() - 17), ".ACESMetalProgram");
    EXPECT_EQ(domain.substr(0, domain.size() - 19), program.substr(0, program.size() - 17));
}

} // namespace
