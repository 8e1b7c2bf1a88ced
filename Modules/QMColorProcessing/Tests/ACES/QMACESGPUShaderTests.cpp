// The checks on what OpenColorIO hands to the ACES GPU program (names, tables, uniforms and their
// bounds) and the kernel text wrapped around its function. No GPU needed.

#include "ACES/QMACESGPUShader.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace QMACESGPUShader;

TEST(QMACESGPUShaderNames, IdentifiersAreAsciiLettersDigitsAndUnderscores) {
    for (const char* name : {"qm_ocio_transform", "a", "_", "qm_aces_lut1d_1Sampler", "X9"}) {
        EXPECT_TRUE(isIdentifier(name)) << name;
    }
    for (const char* name : {"", "qm ocio", "qm-aces", "name;", "ü", "a.b", "tab\tname"}) {
        EXPECT_FALSE(isIdentifier(name)) << name;
    }
}

TEST(QMACESGPUShaderTables, A3DTableIsWidenedToRGBAWithOpaqueAlpha) {
    std::vector<float> rgb;
    for (int index = 0; index < 8 * 3; ++index) {
        rgb.push_back(static_cast<float>(index) / 10.0f);
    }
    auto table = table3D("qm_aces_lut3d_0", "qm_aces_lut3d_0Sampler", 2, rgb.data(), false);
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(table->type, TableType::texture3D);
    EXPECT_EQ(table->width, 2u);
    EXPECT_EQ(table->height, 2u);
    EXPECT_EQ(table->depth, 2u);
    EXPECT_FALSE(table->redOnly);
    EXPECT_FALSE(table->nearest);
    ASSERT_EQ(table->texels.size(), 32u);
    for (int texel = 0; texel < 8; ++texel) {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(table->texels[texel * 4 + channel], rgb[texel * 3 + channel]);
        }
        EXPECT_EQ(table->texels[texel * 4 + 3], 1.0f);
    }
    auto nearest = table3D("t", "s", 2, rgb.data(), true);
    ASSERT_TRUE(nearest);
    EXPECT_TRUE(nearest->nearest);
}

TEST(QMACESGPUShaderTables, OneAndTwoDimensionalTablesKeepRedOrWidenRGB) {
    const std::vector<float> values{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    auto red = table2D("t", "s", 3, 2, false, true, values.data(), false);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->type, TableType::texture2D);
    EXPECT_TRUE(red->redOnly);
    EXPECT_EQ(red->texels, values);

    auto rgb = table2D("t", "s", 2, 1, true, false, values.data(), true);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->type, TableType::texture1D);
    EXPECT_TRUE(rgb->nearest);
    EXPECT_EQ(rgb->texels, (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f, 0.4f, 0.5f, 0.6f, 1.0f}));
}

TEST(QMACESGPUShaderTables, RefusalsNameWhatIsWrong) {
    const std::vector<float> values(64, 0.5f);
    struct Case {
        const char* name;
        QMExpected<Table, std::string> result;
        const char* message;
    };
    const std::vector<Case> cases{
        {"3D texture name", table3D("bad name", "s", 2, values.data(), false),
         "Invalid OCIO 3D resource name."},
        {"3D sampler name", table3D("t", "", 2, values.data(), false), "Invalid OCIO 3D resource name."},
        {"3D values missing", table3D("t", "s", 2, nullptr, false), "OCIO texture values are missing."},
        {"3D empty", table3D("t", "s", 0, values.data(), false), "OCIO described an empty texture."},
        // 162³ × 4 values are more than 16,777,216 (the check comes before any value is read).
        {"3D too large", table3D("t", "s", 162, values.data(), false),
         "OCIO texture exceeds the bounded GPU allocation."},
        {"2D texture name", table2D("t-1", "s", 2, 2, false, true, values.data(), false),
         "Invalid OCIO resource name."},
        {"1D with two rows", table2D("t", "s", 4, 2, true, true, values.data(), false),
         "OCIO 1D texture has nonunit height."},
        {"2D values missing", table2D("t", "s", 2, 2, false, false, nullptr, false),
         "OCIO texture values are missing."},
        {"2D no width", table2D("t", "s", 0, 1, false, true, values.data(), false),
         "OCIO described an empty texture."},
        {"2D red too large", table2D("t", "s", 4097, 4097, false, true, values.data(), false),
         "OCIO texture exceeds the bounded GPU allocation."},
        {"2D RGB too large", table2D("t", "s", 4096, 1025, false, false, values.data(), false),
         "OCIO texture exceeds the bounded GPU allocation."},
    };
    for (const auto& testCase : cases) {
        ASSERT_FALSE(testCase.result) << testCase.name;
        EXPECT_EQ(testCase.result.error(), testCase.message) << testCase.name;
    }
    // Exactly at the bound is accepted: 4096 × 4096 red values.
    std::vector<float> large(4096 * 4096, 0.25f);
    EXPECT_TRUE(table2D("t", "s", 4096, 4096, false, true, large.data(), false));
}

TEST(QMACESGPUShaderUniforms, ScalarsMustBeFiniteAs32BitFloats) {
    auto value = floatUniform("qm_aces_exposure", 0.5);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->name, "qm_aces_exposure");
    EXPECT_EQ(std::get<float>(value->value), 0.5f);
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e39}) {
        auto refused = floatUniform("u", bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error(), "OCIO generated a nonfinite uniform.");
    }
    auto triple = float3Uniform("u", {1.0, 2.0, 3.0});
    ASSERT_TRUE(triple);
    using Triple = std::array<float, 3>;
    EXPECT_EQ(std::get<Triple>(triple->value), (Triple{1.0f, 2.0f, 3.0f}));
    auto badTriple = float3Uniform("u", {1.0, std::numeric_limits<double>::infinity(), 3.0});
    ASSERT_FALSE(badTriple);
    EXPECT_EQ(badTriple.error(), "OCIO generated a nonfinite float3 uniform.");
}

TEST(QMACESGPUShaderUniforms, VectorsAreBoundedAndNeverEmpty) {
    const std::vector<float> floats{1.5f, 2.5f};
    const std::vector<int> ints{3, 4, 5};
    auto f = floatVectorUniform("f", 2, floats.data());
    ASSERT_TRUE(f);
    EXPECT_EQ(std::get<std::vector<float>>(f->value), floats);
    auto i = intVectorUniform("i", 3, ints.data());
    ASSERT_TRUE(i);
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(i->value), (std::vector<std::int32_t>{3, 4, 5}));
    // A vector with no elements is one zero.
    auto emptyFloats = floatVectorUniform("f", 0, nullptr);
    ASSERT_TRUE(emptyFloats);
    EXPECT_EQ(std::get<std::vector<float>>(emptyFloats->value), (std::vector<float>{0.0f}));
    auto emptyInts = intVectorUniform("i", 0, nullptr);
    ASSERT_TRUE(emptyInts);
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(emptyInts->value), (std::vector<std::int32_t>{0}));

    const std::vector<float> many(16'384, 1.0f);
    EXPECT_TRUE(floatVectorUniform("f", 16'384, many.data()));
    for (std::int64_t count : {std::int64_t{-1}, std::int64_t{16'385}}) {
        auto badFloats = floatVectorUniform("f", count, many.data());
        ASSERT_FALSE(badFloats);
        EXPECT_EQ(badFloats.error(), "OCIO float vector exceeds bounds.");
        auto badInts = intVectorUniform("i", count, ints.data());
        ASSERT_FALSE(badInts);
        EXPECT_EQ(badInts.error(), "OCIO int vector exceeds bounds.");
    }
}

TEST(QMACESGPUShaderSource, WrapsTheFunctionInAComputeKernel) {
    Description description;
    description.functionName = "qm_ocio_transform";
    description.shaderText = "vec4 qm_ocio_transform(vec4 inPixel) { return inPixel; }";
    const std::string source = programSource(description);
    EXPECT_EQ(source.rfind(
                  "#version 450 core\nlayout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;\n", 0),
              0u);
    EXPECT_NE(source.find("layout(binding = 0, rgba32f) uniform readonly image2D qm_source;\n"),
              std::string::npos);
    EXPECT_NE(source.find("layout(binding = 1, rgba32f) uniform writeonly image2D qm_destination;\n"),
              std::string::npos);
    const auto function = source.find(description.shaderText);
    const auto kernel = source.find("void main()");
    ASSERT_NE(function, std::string::npos);
    ASSERT_NE(kernel, std::string::npos);
    EXPECT_LT(function, kernel);
    EXPECT_NE(source.find(
                  "imageStore(qm_destination, position, qm_ocio_transform(imageLoad(qm_source, position)));"),
              std::string::npos);
    // Pixels outside the destination are never written.
    EXPECT_NE(source.find("if (any(greaterThanEqual(position, imageSize(qm_destination))))"),
              std::string::npos);
    // Nothing of its own beyond the two images: no uniform blocks or other uniforms.
    EXPECT_EQ(source.find("uniform sampler"), std::string::npos);
    EXPECT_EQ(source.find("uniform float"), std::string::npos);
}

} // namespace
