// The binding paths of the ACES GPU program that the pinned recipes of this OpenColorIO do not
// reach: a 3D table, a one-row 1D table, a red 2D table and uniforms of every kind, fed through a
// hand-written function in OpenColorIO's GLSL style. Skips with the reason when no GPU device can be
// made here.

#include "ACES/QMACESGPUShader.h"
#include "ACES/QMACESMetalProgramBuild.h"

#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <gtest/gtest.h>
#include <span>

namespace {

using namespace QMACESGPUShader;

// Declarations without binding layouts, as OpenColorIO writes them: units and values are set by name.
constexpr const char* functionText = R"(
uniform sampler3D qm_aces_lut3d_0Sampler;
uniform sampler1D qm_aces_lut1d_1Sampler;
uniform sampler2D qm_aces_lut2d_2Sampler;
uniform float qm_aces_gain;
uniform bool qm_aces_flag;
uniform vec3 qm_aces_shift;
uniform float qm_aces_weights[3];
uniform int qm_aces_indices[2];

vec4 qm_ocio_transform(vec4 inPixel)
{
  vec4 outColor = inPixel;
  outColor.rgb = texture(qm_aces_lut3d_0Sampler, inPixel.rgb * 0.5 + 0.25).rgb;
  outColor.r += texture(qm_aces_lut1d_1Sampler, (float(qm_aces_indices[1]) + 0.5) / 4.0).g;
  outColor.g = outColor.g * qm_aces_gain + qm_aces_shift.y;
  outColor.b += (qm_aces_flag ? 1.0 : 0.0) * qm_aces_weights[2];
  outColor.a = texture(qm_aces_lut2d_2Sampler, vec2(0.75, 0.25)).r;
  return outColor;
}
)";

TEST(QMACESMetalProgramBindings, TablesAndUniformsOfEveryKindReachTheKernel) {
    QM_GPU_DEVICE_OR_SKIP(device);

    // 2-point lattice, red index fastest: entry (r, g, b) = (1 − r, g / 2, b / 4).
    std::vector<float> lattice;
    for (int b = 0; b < 2; ++b) {
        for (int g = 0; g < 2; ++g) {
            for (int r = 0; r < 2; ++r) {
                lattice.insert(lattice.end(), {1.0f - r, g * 0.5f, b * 0.25f});
            }
        }
    }
    const std::vector<float> row{0.0f, 0.01f, 0.0f, 0.0f, 0.02f, 0.0f, 0.0f, 0.03f, 0.0f, 0.0f, 0.04f, 0.0f};
    const std::vector<float> red{0.1f, 0.2f, 0.3f, 0.4f}; // 2 × 2, rows of 2
    const std::vector<float> weights{0.5f, 0.25f, 0.125f};
    const std::vector<int> indices{0, 2};

    Description description;
    description.functionName = "qm_ocio_transform";
    description.shaderText = functionText;
    description.cacheID = "synthetic";
    description.tables.push_back(
        *table3D("qm_aces_lut3d_0", "qm_aces_lut3d_0Sampler", 2, lattice.data(), true));
    description.tables.push_back(
        *table2D("qm_aces_lut1d_1", "qm_aces_lut1d_1Sampler", 4, 1, true, false, row.data(), true));
    description.tables.push_back(
        *table2D("qm_aces_lut2d_2", "qm_aces_lut2d_2Sampler", 2, 2, false, true, red.data(), true));
    description.uniforms.push_back(*floatUniform("qm_aces_gain", 2.0));
    description.uniforms.push_back(Uniform{"qm_aces_flag", std::int32_t{1}});
    description.uniforms.push_back(*float3Uniform("qm_aces_shift", {0.0, 0.125, 0.0}));
    description.uniforms.push_back(*floatVectorUniform("qm_aces_weights", 3, weights.data()));
    description.uniforms.push_back(*intVectorUniform("qm_aces_indices", 2, indices.data()));

    auto program = QMACESMetalProgramBuild(device, description, "fingerprint");
    ASSERT_TRUE(program) << program.error().message;
    EXPECT_EQ((*program)->resourceCount(), 3u);
    EXPECT_EQ((*program)->processorCacheID(), "fingerprint");
    EXPECT_EQ((*program)->gpuShaderCacheID(), "synthetic");

    // Every corner of the cube once.
    std::vector<float> pixels;
    for (int corner = 0; corner < 8; ++corner) {
        pixels.insert(pixels.end(),
                      {float(corner & 1), float((corner >> 1) & 1), float((corner >> 2) & 1), 1.0f});
    }
    auto source = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, 4, 2);
    auto destination = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, 4, 2);
    ASSERT_TRUE(source && destination);
    ASSERT_TRUE(source->upload(std::as_bytes(std::span(pixels))));
    auto encoded = (*program)->encode(*source, *destination);
    ASSERT_TRUE(encoded) << encoded.error().message;
    ASSERT_TRUE(device->finish());
    std::vector<float> result(pixels.size());
    ASSERT_TRUE(destination->readback(std::as_writable_bytes(std::span(result))));

    for (int corner = 0; corner < 8; ++corner) {
        const int r = corner & 1;
        const int g = (corner >> 1) & 1;
        const int b = (corner >> 2) & 1;
        const float* out = &result[corner * 4];
        EXPECT_NEAR(out[0], (1.0f - r) + 0.03f, 1e-6) << corner; // 1D row entry 2, green
        EXPECT_NEAR(out[1], g * 0.5f * 2.0f + 0.125f, 1e-6) << corner;
        EXPECT_NEAR(out[2], b * 0.25f + 0.125f, 1e-6) << corner;
        EXPECT_NEAR(out[3], 0.2f, 1e-6) << corner; // red table at (1, 0)
    }
}

TEST(QMACESMetalProgramBindings, ACompileFailureIsReportedWithTheCompilerLog) {
    QM_GPU_DEVICE_OR_SKIP(device);
    Description description;
    description.functionName = "qm_ocio_transform";
    description.shaderText = "vec4 qm_ocio_transform(vec4 inPixel) { return inPixel * undefined_name; }";
    auto program = QMACESMetalProgramBuild(device, description, "fingerprint");
    ASSERT_FALSE(program);
    EXPECT_EQ(program.error().domain, QMACESError::metalProgramDomain());
    EXPECT_EQ(program.error().code, 2);
    EXPECT_EQ(program.error().message.rfind("OCIO GLSL compilation failed: ", 0), 0u)
        << program.error().message;
    EXPECT_NE(program.error().message.find("undefined_name"), std::string::npos) << program.error().message;
}

} // namespace
