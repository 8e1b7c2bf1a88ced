#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUTexture.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(QMGPUComputeTests, KernelWritesAnImageInPlace) {
    QM_GPU_DEVICE_OR_SKIP(device);
    constexpr const char* source = R"(#version 450
layout(local_size_x = 16, local_size_y = 16) in;
layout(rgba8, binding = 0) uniform image2D frame;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(frame)))) return;
    vec4 c = imageLoad(frame, p);
    imageStore(frame, p, vec4(1.0 - c.r, c.g, c.b * 0.0, c.a));
}
)";
    auto program = QMGPUComputeProgram::compile(*device, source, "invert red");
    ASSERT_TRUE(program) << program.error().message;
    EXPECT_EQ(program->threadgroupSize(), (std::array<std::uint32_t, 3>{16, 16, 1}));
    auto frame = QMGPUTexture::make2D(*device, QMGPUTextureFormat::bgra8, 19, 21);
    ASSERT_TRUE(frame);
    std::vector<std::uint8_t> pixels(19 * 21 * 4);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        pixels[index] = static_cast<std::uint8_t>(index * 7);
    }
    ASSERT_TRUE(frame->upload(std::as_bytes(std::span(pixels))));
    QMGPUComputeBindings bindings;
    bindings.imageTexture(0, *frame, QMGPUImageAccess::readWrite);
    auto dispatched = program->dispatchThreads(bindings, {19, 21, 1});
    ASSERT_TRUE(dispatched) << dispatched.error().message;
    std::vector<std::uint8_t> back(pixels.size());
    ASSERT_TRUE(frame->readback(std::as_writable_bytes(std::span(back))));
    for (std::size_t pixel = 0; pixel < 19 * 21; ++pixel) {
        const std::uint8_t* before = &pixels[pixel * 4];
        const std::uint8_t* after = &back[pixel * 4];
        ASSERT_EQ(after[0], 0) << pixel;               // blue cleared
        ASSERT_EQ(after[1], before[1]) << pixel;       // green kept
        ASSERT_EQ(after[2], 255 - before[2]) << pixel; // red inverted
        ASSERT_EQ(after[3], before[3]) << pixel;       // alpha kept
    }
}

TEST(QMGPUComputeTests, KernelSamplesA3DTextureAndReadsNamedUniforms) {
    QM_GPU_DEVICE_OR_SKIP(device);
    // No binding layouts: the sampler unit and the scale are set by name, as generated shader text needs.
    constexpr const char* source = R"(#version 450
layout(local_size_x = 8) in;
uniform sampler3D table;
uniform float scale;
uniform vec3 shift;
uniform float weights[3];
uniform int weightCount;
layout(std430, binding = 0) buffer Out { vec4 results[]; };
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= 8u) return;
    vec3 corner = vec3(float(i & 1u), float((i >> 1) & 1u), float((i >> 2) & 1u));
    vec3 c = texture(table, corner * 0.5 + 0.25).rgb;
    float w = 0.0;
    for (int k = 0; k < weightCount; ++k) w += weights[k];
    results[i] = vec4(c * scale + shift, w);
}
)";
    auto program = QMGPUComputeProgram::compile(*device, source, "table");
    ASSERT_TRUE(program) << program.error().message;
    // A 2-point identity lattice, red fastest: sampling at the texel centres gives the corners.
    auto table = QMGPUTexture::make3D(*device, QMGPUTextureFormat::rgba32f, 2, 2, 2);
    ASSERT_TRUE(table);
    std::vector<float> lattice;
    for (int b = 0; b < 2; ++b) {
        for (int g = 0; g < 2; ++g) {
            for (int r = 0; r < 2; ++r) {
                lattice.insert(lattice.end(), {float(r), float(g), float(b), 1.0f});
            }
        }
    }
    ASSERT_TRUE(table->upload(std::as_bytes(std::span(lattice))));
    auto results = QMGPUBuffer::make(*device, 8 * 16);
    ASSERT_TRUE(results);
    QMGPUComputeBindings bindings;
    bindings.sampledTexture(3, *table, "table")
        .storageBuffer(0, *results)
        .uniform("scale", 2.0f)
        .uniform("shift", std::array<float, 3>{0.5f, 0.0f, -1.0f})
        .uniform("weights", std::vector<float>{1.0f, 2.0f, 4.0f})
        .uniform("weightCount", std::int32_t{3})
        .uniform("not used by the kernel", 1.0f);
    auto dispatched = program->dispatch(bindings, {1, 1, 1});
    ASSERT_TRUE(dispatched) << dispatched.error().message;
    std::vector<float> back(8 * 4);
    ASSERT_TRUE(results->readback(0, std::as_writable_bytes(std::span(back))));
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(back[i * 4 + 0], float(i & 1) * 2.0f + 0.5f) << i;
        EXPECT_FLOAT_EQ(back[i * 4 + 1], float((i >> 1) & 1) * 2.0f) << i;
        EXPECT_FLOAT_EQ(back[i * 4 + 2], float((i >> 2) & 1) * 2.0f - 1.0f) << i;
        EXPECT_FLOAT_EQ(back[i * 4 + 3], 7.0f) << i;
    }
}

TEST(QMGPUComputeTests, CompileAndLinkFailuresCarryTheLog) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto broken = QMGPUComputeProgram::compile(
        *device, "#version 450\nlayout(local_size_x = 1) in;\nvoid main() { x = 1; }\n", "broken kernel");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().message.find("broken kernel"), std::string::npos);
    EXPECT_NE(broken.error().message.find("failed to compile"), std::string::npos);
    EXPECT_GT(broken.error().message.size(),
              std::string("Compute program \"broken kernel\" failed to compile: ").size());

    // No local size declared: compiles, but a compute program without one does not link.
    auto unlinked = QMGPUComputeProgram::compile(*device, "#version 450\nvoid main() {}\n", "no size");
    ASSERT_FALSE(unlinked);
    EXPECT_NE(unlinked.error().message.find("failed to link"), std::string::npos);

    EXPECT_FALSE(QMGPUComputeProgram::compile(*device, "", "empty"));
}

TEST(QMGPUComputeTests, DispatchRefusesForeignResourcesAndEmptyGrids) {
    QM_GPU_DEVICE_OR_SKIP(device);
    constexpr const char* source = R"(#version 450
layout(local_size_x = 1) in;
layout(std430, binding = 0) buffer Out { uint v[]; };
void main() { v[gl_GlobalInvocationID.x] = 1u; }
)";
    auto program = QMGPUComputeProgram::compile(*device, source, "ones");
    ASSERT_TRUE(program);
    auto other = QMGPUDevice::create();
    ASSERT_TRUE(other);
    auto foreign = QMGPUBuffer::make(*other.value(), 16);
    ASSERT_TRUE(foreign);
    QMGPUComputeBindings foreignBindings;
    foreignBindings.storageBuffer(0, *foreign);
    auto refused = program->dispatch(foreignBindings, {4, 1, 1});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("another device"), std::string::npos);

    auto local = QMGPUBuffer::make(*device, 16);
    ASSERT_TRUE(local);
    QMGPUComputeBindings bindings;
    bindings.storageBuffer(0, *local);
    EXPECT_FALSE(program->dispatch(bindings, {0, 1, 1}));
    ASSERT_TRUE(program->dispatch(bindings, {4, 1, 1}));
    std::uint32_t back[4] = {};
    ASSERT_TRUE(local->readback(0, std::as_writable_bytes(std::span(back))));
    EXPECT_EQ(back[3], 1u);
}

TEST(QMGPUComputeTests, BuffersRoundTripAndRefuseOutOfRange) {
    QM_GPU_DEVICE_OR_SKIP(device);
    EXPECT_FALSE(QMGPUBuffer::make(*device, 0));
    EXPECT_FALSE(QMGPUBuffer::make(*device, device->maximumStorageBufferLength() + 1));
    std::vector<std::uint8_t> contents(1000);
    for (std::size_t index = 0; index < contents.size(); ++index) {
        contents[index] = static_cast<std::uint8_t>(index * 13 + 1);
    }
    auto buffer = QMGPUBuffer::make(*device, std::as_bytes(std::span(contents)));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->length(), 1000u);
    std::vector<std::uint8_t> back(1000);
    ASSERT_TRUE(buffer->readback(0, std::as_writable_bytes(std::span(back))));
    EXPECT_EQ(back, contents);
    std::vector<std::uint8_t> tail(10);
    EXPECT_FALSE(buffer->readback(991, std::as_writable_bytes(std::span(tail))));
    EXPECT_FALSE(buffer->upload(995, std::as_bytes(std::span(tail))));
    ASSERT_TRUE(buffer->readback(990, std::as_writable_bytes(std::span(tail))));
    EXPECT_EQ(tail[9], contents[999]);
    ASSERT_TRUE(buffer->clear());
    ASSERT_TRUE(buffer->readback(0, std::as_writable_bytes(std::span(back))));
    EXPECT_EQ(back, std::vector<std::uint8_t>(1000, 0));
    auto fresh = QMGPUBuffer::make(*device, 64);
    ASSERT_TRUE(fresh);
    std::vector<std::uint8_t> zeros(64, 0xFF);
    ASSERT_TRUE(fresh->readback(0, std::as_writable_bytes(std::span(zeros))));
    EXPECT_EQ(zeros, std::vector<std::uint8_t>(64, 0));
}

} // namespace
