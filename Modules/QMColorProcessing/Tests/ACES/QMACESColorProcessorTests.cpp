// The pinned ACES catalogue and the CPU recipes: every recipe against a processor composed directly
// from OpenColorIO's built-in transforms, published code values of the scene inputs, the CDL grade
// and its blend, descriptions and fingerprints, and the pixel buffer rules.

#include "ACES/ACESTestSupport.h"

#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace ACESTestSupport;

std::shared_ptr<const QMACESColorProcessor>
makeProcessor(const std::string& version, const std::string& input, const std::string& display,
              const std::string& view, std::optional<std::vector<double>> cdl = std::nullopt,
              double amount = 1.0) {
    auto processor = makeWithTenValues(version, input, display, view, cdl, amount);
    EXPECT_TRUE(processor) << (processor ? "" : processor.error().message);
    return processor ? *processor : nullptr;
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, double tolerance,
                const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t index = 0; index < actual.size(); ++index) {
        const double scale = std::max(1.0, std::abs(static_cast<double>(expected[index])));
        EXPECT_NEAR(actual[index], expected[index], tolerance * scale) << what << " value " << index;
    }
}

TEST(QMACESColorProcessorCatalogue, HoldsTheVersionsThisOpenColorIOCanBuild) {
    auto catalogue = QMACESColorProcessor::catalogue();
    ASSERT_TRUE(catalogue) << catalogue.error().message;
    const auto& entries = **catalogue;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].version, "1.0");
    EXPECT_EQ(entries[1].version, "1.3");
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.configURI, "ocio://studio-config-v2.2.0_aces-v1.3_ocio-v2.4");
        EXPECT_EQ(entry.inputs, inputs());
        ASSERT_EQ(entry.inputLabels.size(), 14u);
    }
    EXPECT_EQ(entries[0].inputLabels.at("ARRI LogC3 (EI800)"), "ARRI LogC3 / Wide Gamut 3 (EI 800)");
    EXPECT_EQ(entries[0].inputLabels.at("S-Log3 Venice S-Gamut3.Cine"), "Sony Venice S-Log3 / S-Gamut3.Cine");
    EXPECT_EQ(entries[1].inputLabels.at("ACEScct"), "ACEScct (AP1 log with toe)");

    // Version 1.0 has exactly its one pair; 1.3 lists the "ACES " views in discovery order (the
    // "Raw" views of the same displays are left out).
    EXPECT_EQ(entries[0].outputs, (std::vector<QMACESOutputPair>{{sdrDisplay, sdrView}}));
    std::vector<QMACESOutputPair> expected13;
    for (const auto& output : outputs()) {
        if (output.version == "1.3") {
            expected13.push_back({output.display, output.view});
        }
    }
    EXPECT_EQ(entries[1].outputs, expected13);
}

// OpenColorIO's own environment variables (a configuration file, active displays and views,
// inactive colour spaces) change neither the catalogue nor a recipe: the catalogue lists inactive
// displays, views and spaces too, and nothing is read from a file.
TEST(QMACESColorProcessorCatalogue, OpenColorIOEnvironmentVariablesHaveNoInfluence) {
    const qm_test::ScopedEnvironmentVariable configuration("OCIO", "/nonexistent/config.ocio");
    const qm_test::ScopedEnvironmentVariable displays("OCIO_ACTIVE_DISPLAYS", "Rec.1886 Rec.709 - Display");
    const qm_test::ScopedEnvironmentVariable views("OCIO_ACTIVE_VIEWS", "Raw");
    const qm_test::ScopedEnvironmentVariable inactive("OCIO_INACTIVE_COLORSPACES",
                                                      "ACEScg, ACEScct, S-Log3 S-Gamut3");
    auto catalogue = QMACESColorProcessor::catalogue();
    ASSERT_TRUE(catalogue) << catalogue.error().message;
    ASSERT_EQ((*catalogue)->size(), 2u);
    EXPECT_EQ((*catalogue)->at(1).outputs.size(), 5u);
    EXPECT_EQ((*catalogue)->at(1).inputs, inputs());

    const std::vector<double> cdl{1.1, 1, 1, 0, 0, 0, 1, 1, 1, 1};
    auto processor = makeProcessor("1.3", "S-Log3 S-Gamut3", pqDisplay, hdr2020View, cdl, 1.0);
    ASSERT_TRUE(processor);
    const auto colours = testColours();
    auto display = processor->processFloat32Data(colours, 3);
    ASSERT_TRUE(display);
    auto reference = OCIO_NAMESPACE::GroupTransform::Create();
    reference->appendTransform(builtin(inputBuiltins().at("S-Log3 S-Gamut3")));
    auto toACEScct = builtin("ACEScct_to_ACES2065-1");
    toACEScct->setDirection(OCIO_NAMESPACE::TRANSFORM_DIR_INVERSE);
    reference->appendTransform(toACEScct);
    auto grade = OCIO_NAMESPACE::CDLTransform::Create();
    const double slope[3] = {1.1, 1, 1};
    grade->setSlope(slope);
    grade->setStyle(OCIO_NAMESPACE::CDL_NO_CLAMP);
    reference->appendTransform(grade);
    reference->appendTransform(builtin("ACEScct_to_ACES2065-1"));
    reference->appendTransform(referenceOutput({"1.3", pqDisplay, hdr2020View}));
    expectNear(*display, applyReference(reference, colours, 3), 2e-6, "isolated");
}

// OpenColorIO validates its active-display override against the configuration; one that names a
// display the pinned configuration lacks fails the catalogue build with OpenColorIO's message, and
// the failure stays for the life of the process.
TEST(QMACESColorProcessorCatalogue, AFailedBuildIsKeptForTheProcess) {
    const qm_test::ScopedEnvironmentVariable displays("OCIO_ACTIVE_DISPLAYS", "No Such Display");
    auto failed = QMACESColorProcessor::catalogue();
    displays.set(nullptr);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().domain, QMACESError::colorProcessorDomain());
    EXPECT_EQ(failed.error().code, 2);
    EXPECT_NE(failed.error().message.find("No Such Display"), std::string::npos) << failed.error().message;

    auto again = QMACESColorProcessor::catalogue();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), failed.error());
    auto processor = QMACESColorProcessor::make("1.3", "ACEScg", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_FALSE(processor);
    EXPECT_EQ(processor.error(), failed.error());
}

TEST(QMACESColorProcessorCatalogue, IsBuiltOnceAndShared) {
    auto first = QMACESColorProcessor::catalogue();
    auto second = QMACESColorProcessor::catalogue();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->get(), second->get());
}

TEST(QMACESColorProcessorCatalogue, ConcurrentFirstRequestsShareOneBuild) {
    std::vector<const QMACESCatalogue*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] {
            auto catalogue = QMACESColorProcessor::catalogue();
            slot = catalogue ? catalogue->get() : nullptr;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_NE(seen[0], nullptr);
    for (const auto* catalogue : seen) {
        EXPECT_EQ(catalogue, seen[0]);
    }
}

TEST(QMACESColorProcessorCatalogue, ReportsTheLibraryVersion) {
    EXPECT_EQ(QMACESColorProcessor::libraryVersion(), OCIO_NAMESPACE::GetVersion());
}

// Every recipe of the catalogue (each input with each output) against the same chain composed
// from built-in transforms without the pinned configuration.
TEST(QMACESColorProcessorRecipes, EveryRecipeMatchesTheBuiltinChain) {
    const auto colours = testColours();
    for (const auto& output : outputs()) {
        for (const auto& input : inputs()) {
            const std::string what =
                output.version + " " + input + " → " + output.display + " / " + output.view;
            auto processor = makeProcessor(output.version, input, output.display, output.view);
            ASSERT_TRUE(processor) << what;
            auto scene = processor->processToACES2065Float32Data(colours, 3);
            auto display = processor->processFloat32Data(colours, 3);
            ASSERT_TRUE(scene) << what;
            ASSERT_TRUE(display) << what;

            std::vector<float> expectedScene = colours;
            if (input == "ARRI LogC4") {
                // No built-in for it in this OpenColorIO: take the recipe's own scene values here
                // (checked against ARRI's formula elsewhere) and compare the output chain only.
                expectedScene = *scene;
            } else if (input != "ACES2065-1") {
                expectedScene = applyReference(builtin(inputBuiltins().at(input)), colours, 3);
            }
            expectNear(*scene, expectedScene, 1e-6, what + " (scene)");
            expectNear(*display, applyReference(referenceOutput(output), expectedScene, 3), 1e-6,
                       what + " (display)");
        }
    }
}

// Published code values of 18 % grey in each encoding decode to scene-linear 0.18 in ACES2065-1.
TEST(QMACESColorProcessorRecipes, PublishedMidGreyCodeValuesDecodeToEighteenPercent) {
    struct Case {
        const char* input;
        double codeValue;
    };
    const Case cases[] = {
        {"ACES2065-1", 0.18},
        {"ACEScg", 0.18},
        {"ACEScct", (std::log2(0.18) + 9.72) / 17.52},
        {"ACEScc", (std::log2(0.18) + 9.72) / 17.52},
        {"ARRI LogC3 (EI800)", 0.391007},
        {"ARRI LogC4", logC4Encode(0.18)},
        {"S-Log3 S-Gamut3", 420.0 / 1023.0},
        {"S-Log3 S-Gamut3.Cine", 420.0 / 1023.0},
        {"S-Log3 Venice S-Gamut3", 420.0 / 1023.0},
        {"S-Log3 Venice S-Gamut3.Cine", 420.0 / 1023.0},
        {"V-Log V-Gamut", 0.241514 * std::log10(0.18 + 0.00873) + 0.598206},
        {"Log3G10 REDWideGamutRGB", 0.224282 * std::log10((0.18 + 0.01) * 155.975327 + 1.0)},
    };
    for (const auto& testCase : cases) {
        auto processor = makeProcessor("1.3", testCase.input, sdrDisplay, sdrView);
        ASSERT_TRUE(processor) << testCase.input;
        const float code = static_cast<float>(testCase.codeValue);
        auto scene = processor->processToACES2065Float32Data(std::vector<float>{code, code, code}, 3);
        ASSERT_TRUE(scene) << testCase.input;
        for (float value : *scene) {
            EXPECT_NEAR(value, 0.18, 0.18 * 5e-4) << testCase.input;
        }
    }
}

// ARRI LogC4 is built from ARRI's published curve: neutral code values decode to the formula's
// linear values on both sides of the curve's break (Wide Gamut 4 white maps to the ACES white).
TEST(QMACESColorProcessorRecipes, ArriLogC4FollowsThePublishedCurve) {
    auto processor = makeProcessor("1.3", "ARRI LogC4", sdrDisplay, sdrView);
    ASSERT_TRUE(processor);
    for (double code : {-0.05, -0.01, 0.0, 0.1, 0.2784, 0.5, 0.75, 1.0}) {
        const float value = static_cast<float>(code);
        auto scene = processor->processToACES2065Float32Data(std::vector<float>{value, value, value}, 3);
        ASSERT_TRUE(scene);
        const double expected = logC4Decode(value);
        for (float channel : *scene) {
            EXPECT_NEAR(channel, expected, 1e-4 * std::max(1.0, std::abs(expected))) << "code " << code;
        }
    }
    // A red in Wide Gamut 4 stays a red in AP0.
    auto red = processor->processToACES2065Float32Data(std::vector<float>{0.5f, 0.2f, 0.2f}, 3);
    ASSERT_TRUE(red);
    EXPECT_GT((*red)[0], (*red)[1]);
    EXPECT_GT((*red)[0], (*red)[2]);
}

TEST(QMACESColorProcessorRecipes, VersionOneZeroUsesTheBuiltinOutputWithoutGamutCompression) {
    auto v10 = makeProcessor("1.0", "ACES2065-1", sdrDisplay, sdrView);
    auto v13 = makeProcessor("1.3", "ACES2065-1", sdrDisplay, sdrView);
    ASSERT_TRUE(v10);
    ASSERT_TRUE(v13);
    // A colour outside AP1 is compressed by the 1.3 look only.
    const std::vector<float> outside{0.02f, 0.3f, -0.05f};
    auto a = v10->processFloat32Data(outside, 3);
    auto b = v13->processFloat32Data(outside, 3);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(*a, *b);
    // Mid grey is untouched by the gamut compression: both versions agree on it.
    auto greyA = v10->processFloat32Data(std::vector<float>{0.18f, 0.18f, 0.18f}, 3);
    auto greyB = v13->processFloat32Data(std::vector<float>{0.18f, 0.18f, 0.18f}, 3);
    ASSERT_TRUE(greyA);
    ASSERT_TRUE(greyB);
    expectNear(*greyA, *greyB, 1e-6, "grey");
}

// CDL in ACEScct, no clamp: with amount 1 the graded value, with 0.5 the midpoint of the ungraded
// and graded ACEScct values, with 0 no grade at all.
TEST(QMACESColorProcessorRecipes, CDLGradesInACEScctAndBlendsByAmount) {
    const std::vector<double> cdl{1.2, 0.9, 1.1, 0.02, -0.01, 0.0, 1.1, 0.95, 1.0, 1.0};
    const std::vector<float> acescct{0.30f, 0.41f, 0.55f, 0.62f, 0.48f, 0.36f};
    auto grade = [&](float value, int channel) {
        const double v = value * cdl[channel] + cdl[3 + channel];
        return v < 0 ? v : std::pow(v, cdl[6 + channel]);
    };
    std::vector<float> graded;
    std::vector<float> halfway;
    for (std::size_t index = 0; index < acescct.size(); ++index) {
        const double post = grade(acescct[index], static_cast<int>(index % 3));
        graded.push_back(static_cast<float>(post));
        halfway.push_back(static_cast<float>(acescct[index] + (post - acescct[index]) * 0.5));
    }
    const auto toAP0 = builtin("ACEScct_to_ACES2065-1");

    auto full = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 1.0);
    auto half = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 0.5);
    auto none = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 0.0);
    ASSERT_TRUE(full && half && none);
    EXPECT_TRUE(full->isGrading());
    EXPECT_TRUE(half->isGrading());
    EXPECT_FALSE(none->isGrading());
    expectNear(*full->processToACES2065Float32Data(acescct, 3), applyReference(toAP0, graded, 3), 2e-6,
               "full");
    expectNear(*half->processToACES2065Float32Data(acescct, 3), applyReference(toAP0, halfway, 3), 2e-6,
               "half");
    expectNear(*none->processToACES2065Float32Data(acescct, 3), applyReference(toAP0, acescct, 3), 2e-6,
               "none");
}

// No clamp: values below 0 and above 1 pass through the grade (a negative offset keeps negative
// results, which are not raised to the power).
TEST(QMACESColorProcessorRecipes, CDLKeepsNegativeAndOverrangeValues) {
    const std::vector<double> cdl{1.0, 1.0, 1.0, -5.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0};
    auto processor = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 1.0);
    ASSERT_TRUE(processor);
    auto scene = processor->processToACES2065Float32Data(std::vector<float>{0.4f, 0.4f, 0.9f}, 3);
    ASSERT_TRUE(scene);
    expectNear(*scene, applyReference(builtin("ACEScct_to_ACES2065-1"), {0.4f - 5.0f, 0.4f, 1.4f}, 3), 2e-6,
               "no clamp");
}

TEST(QMACESColorProcessorPixels, AlphaIsCopiedBitForBitAndRGBMatchesThreeChannels) {
    auto processor = makeProcessor("1.3", "S-Log3 S-Gamut3", sdrDisplay, sdrView);
    ASSERT_TRUE(processor);
    const std::vector<float> rgba{0.41f, 0.41f, 0.41f, 0.25f, 0.6f, 0.3f, 0.2f, -0.0f,
                                  0.1f,  0.2f,  0.3f,  7.5f,  0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<float> rgb;
    for (std::size_t index = 0; index < rgba.size(); ++index) {
        if (index % 4 != 3) {
            rgb.push_back(rgba[index]);
        }
    }
    auto four = processor->processFloat32Data(rgba, 4);
    auto three = processor->processFloat32Data(rgb, 3);
    ASSERT_TRUE(four);
    ASSERT_TRUE(three);
    for (std::size_t pixel = 0; pixel < 4; ++pixel) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>((*four)[pixel * 4 + 3]),
                  std::bit_cast<std::uint32_t>(rgba[pixel * 4 + 3]));
        for (std::size_t channel = 0; channel < 3; ++channel) {
            EXPECT_FLOAT_EQ((*four)[pixel * 4 + channel], (*three)[pixel * 3 + channel]);
        }
    }
}

TEST(QMACESColorProcessorPixels, EmptyBuffersGiveEmptyResults) {
    auto processor = makeProcessor("1.3", "ACEScg", pqDisplay, hdr2020View);
    ASSERT_TRUE(processor);
    for (int channels : {3, 4}) {
        auto result = processor->processFloat32Data({}, channels);
        ASSERT_TRUE(result) << channels;
        EXPECT_TRUE(result->empty());
        auto scene = processor->processToACES2065Float32Data({}, channels);
        ASSERT_TRUE(scene) << channels;
        EXPECT_TRUE(scene->empty());
    }
}

TEST(QMACESColorProcessorPixels, TheCallersBufferIsNeverChanged) {
    auto processor = makeProcessor("1.3", "V-Log V-Gamut", hlgDisplay, hdr2020View,
                                   std::vector<double>{1.1, 1, 1, 0, 0, 0, 1, 1, 1, 0.8}, 0.7);
    ASSERT_TRUE(processor);
    const std::vector<float> original{0.42f, 0.3f, 0.6f, 0.5f, 0.1f, 0.9f};
    std::vector<float> buffer = original;
    ASSERT_TRUE(processor->processFloat32Data(buffer, 3));
    EXPECT_EQ(buffer, original);
}

TEST(QMACESColorProcessorPixels, ProcessingFromManyThreadsGivesTheSameResult) {
    auto processor = makeProcessor("1.3", "ARRI LogC3 (EI800)", pqDisplay, hdrP3View);
    ASSERT_TRUE(processor);
    const auto colours = testColours();
    const auto expected = processor->processFloat32Data(colours, 3);
    ASSERT_TRUE(expected);
    std::vector<std::vector<float>> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                result = processor->processFloat32Data(colours, 3).value();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, *expected);
    }
}

TEST(QMACESColorProcessorDescriptions, UngradedRecipeTexts) {
    auto v10 = makeProcessor("1.0", "ACEScg", sdrDisplay, sdrView);
    ASSERT_TRUE(v10);
    const std::string library = QMACESColorProcessor::libraryVersion();
    EXPECT_EQ(
        v10->recipeDescription(),
        "OCIO " + library +
            "; ocio://studio-config-v2.2.0_aces-v1.3_ocio-v2.4; ACES recipe 1.0: ACEScg → ACES2065-1/AP0 "
            "(CDL "
            "disabled; no ACEScct round-trip) → builtin[ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - "
            "SDR-VIDEO_1.0] → builtin[DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.709]; 1.3 studio config supplies "
            "input/working definitions only");
    EXPECT_EQ(v10->acesVersion(), "1.0");
    EXPECT_EQ(v10->inputEncoding(), "ACEScg");
    EXPECT_EQ(v10->outputDisplay(), sdrDisplay);
    EXPECT_EQ(v10->outputView(), sdrView);
    EXPECT_EQ(v10->configURI(), "ocio://studio-config-v2.2.0_aces-v1.3_ocio-v2.4");

    auto v13 = makeProcessor("1.3", "ACEScg", pqDisplay, hdr2020View);
    ASSERT_TRUE(v13);
    EXPECT_EQ(
        v13->recipeDescription(),
        "OCIO " + library +
            "; ocio://studio-config-v2.2.0_aces-v1.3_ocio-v2.4; ACES recipe 1.3: ACEScg → ACES2065-1/AP0 "
            "(CDL "
            "disabled; no ACEScct round-trip) → builtin[ACES-LMT - ACES 1.3 Reference Gamut Compression] → "
            "DisplayViewTransform[ACES2065-1 → Rec.2100-PQ - Display / ACES 1.1 - HDR Video (1000 nits & "
            "Rec.2020 lim); looks bypassed]");
    EXPECT_EQ(
        v13->domainDescription(),
        "Native float32 RGB/RGBA, independent unassociated-alpha pixels. Scene input → ACEScct/AP1 grading → "
        "scene-linear ACES2065-1/AP0; no intermediate clipping, negative/overrange preserved. Official "
        "selected Output Transform then produces display encoding (which may limit its output). Alpha "
        "unchanged. No sampled LUT; any 33/65 cube sampled from this API is a bounded-domain approximation, "
        "not AP0 storage.");
}

TEST(QMACESColorProcessorDescriptions, GradedRecipeReproducesItsNumbersExactly) {
    auto processor = makeProcessor("1.3", "S-Log3 S-Gamut3", sdrDisplay, sdrView,
                                   std::vector<double>{1.5, 1, 1, 0.1, 0, -5, 1, 2, 1, 0.3}, 0.1);
    ASSERT_TRUE(processor);
    const std::string& text = processor->recipeDescription();
    EXPECT_NE(text.find("ACES recipe 1.3: S-Log3 S-Gamut3 → ACEScct → CDL_NO_CLAMP[SOP=(1.5, 1, 1, "
                        "0.10000000000000001, 0, -5, 1, 2, 1); sat=0.29999999999999999; ACEScct result blend "
                        "amount=0.10000000000000001] → ACES2065-1/AP0 → builtin[ACES-LMT"),
              std::string::npos)
        << text;
    auto one = makeProcessor("1.3", "S-Log3 S-Gamut3", sdrDisplay, sdrView,
                             std::vector<double>{1.5, 1, 1, 0.1, 0, -5, 1, 2, 1, 0.3}, 1.0);
    ASSERT_TRUE(one);
    EXPECT_NE(one->recipeDescription().find("blend amount=1]"), std::string::npos);
}

TEST(QMACESColorProcessorDescriptions, AmountZeroDisablesTheCDL) {
    auto processor = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView,
                                   std::vector<double>{2, 2, 2, 0, 0, 0, 1, 1, 1, 1}, 0.0);
    ASSERT_TRUE(processor);
    EXPECT_FALSE(processor->isGrading());
    EXPECT_NE(processor->recipeDescription().find("ACES2065-1/AP0 (CDL disabled; no ACEScct round-trip)"),
              std::string::npos);
    // Without a CDL processor the recipe equals the ungraded one apart from the amount.
    auto ungraded = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, std::nullopt, 0.0);
    ASSERT_TRUE(ungraded);
    EXPECT_EQ(processor->recipeDescription(), ungraded->recipeDescription());
    EXPECT_EQ(processor->processorCacheID(), ungraded->processorCacheID());
}

TEST(QMACESColorProcessorFingerprint, IsSixtyFourLowerCaseHexDigitsAndFollowsTheRecipe) {
    const std::vector<double> cdl{1.1, 1, 1, 0, 0, 0, 1, 1, 1, 1};
    auto a = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 0.5);
    auto b = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 0.5);
    auto c = makeProcessor("1.3", "ACEScct", sdrDisplay, sdrView, cdl, 0.6);
    auto d = makeProcessor("1.3", "ACEScg", sdrDisplay, sdrView, cdl, 0.5);
    auto e = makeProcessor("1.3", "ACEScct", pqDisplay, hdr2020View, cdl, 0.5);
    ASSERT_TRUE(a && b && c && d && e);
    const std::string& id = a->processorCacheID();
    ASSERT_EQ(id.size(), 64u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                            [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); }));
    EXPECT_EQ(a->processorCacheID(), b->processorCacheID());
    EXPECT_EQ(a->recipeDescription(), b->recipeDescription());
    EXPECT_NE(a->processorCacheID(), c->processorCacheID());
    EXPECT_NE(a->recipeDescription(), c->recipeDescription());
    EXPECT_NE(a->processorCacheID(), d->processorCacheID());
    EXPECT_NE(a->processorCacheID(), e->processorCacheID());
}

} // namespace
