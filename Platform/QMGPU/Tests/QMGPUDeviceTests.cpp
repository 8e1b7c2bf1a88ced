#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUContextScope.h>
#include <QMGPU/QMGPUTexture.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr const char* kFillKernel = R"(#version 450
layout(local_size_x = 64) in;
layout(std430, binding = 0) buffer Values { uint values[]; };
layout(std140, binding = 1) uniform Params { uint count; uint base; };
void main() {
    uint index = gl_GlobalInvocationID.x;
    if (index < count) {
        values[index] = base + index * 3u;
    }
}
)";

// Fills a buffer on the GPU and answers what came back.
std::vector<std::uint32_t> fillOnGPU(const QMGPUDevice& device, std::uint32_t count, std::uint32_t base) {
    auto program = QMGPUComputeProgram::compile(device, kFillKernel, "fill");
    EXPECT_TRUE(program) << (program ? "" : program.error().message);
    if (!program) {
        return {};
    }
    auto buffer = QMGPUBuffer::make(device, count * sizeof(std::uint32_t));
    EXPECT_TRUE(buffer);
    if (!buffer) {
        return {};
    }
    struct Params {
        std::uint32_t count;
        std::uint32_t base;
        std::uint32_t pad[2];
    } params{count, base, {0, 0}};
    QMGPUComputeBindings bindings;
    bindings.storageBuffer(0, *buffer).uniformRecord(1, params);
    auto dispatched = program->dispatchThreads(bindings, {count, 1, 1});
    EXPECT_TRUE(dispatched) << (dispatched ? "" : dispatched.error().message);
    EXPECT_TRUE(device.finish());
    std::vector<std::uint32_t> values(count);
    EXPECT_TRUE(buffer->readback(0, std::as_writable_bytes(std::span(values))));
    return values;
}

TEST(QMGPUDeviceTests, DefaultDeviceIsStableAndNamed) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto again = QMGPUDevice::systemDefault();
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value().get(), device.get());
    EXPECT_NE(device->registryID(), 0u);
    EXPECT_FALSE(device->name().empty());
    EXPECT_GE(device->maximumThreadsPerThreadgroup(), 256u);
    EXPECT_GE(device->maximumTextureSize3D(), 256u);
    EXPECT_GT(device->maximumStorageBufferLength(), 0u);
}

TEST(QMGPUDeviceTests, EveryNewDeviceHasItsOwnRegistryID) {
    QM_GPU_DEVICE_OR_SKIP(defaultDevice);
    auto first = QMGPUDevice::create();
    auto second = QMGPUDevice::create();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.value()->registryID(), second.value()->registryID());
    EXPECT_NE(first.value()->registryID(), defaultDevice->registryID());
    EXPECT_EQ(first.value()->registryID(), first.value()->registryID());
}

TEST(QMGPUDeviceTests, ContextServesTwoThreadsOneAfterAnother) {
    QM_GPU_DEVICE_OR_SKIP(device);
    std::vector<std::uint32_t> firstResult;
    std::vector<std::uint32_t> secondResult;
    std::thread first([&] { firstResult = fillOnGPU(*device, 100, 7); });
    first.join();
    std::thread second([&] { secondResult = fillOnGPU(*device, 100, 11); });
    second.join();
    ASSERT_EQ(firstResult.size(), 100u);
    ASSERT_EQ(secondResult.size(), 100u);
    for (std::uint32_t index = 0; index < 100; ++index) {
        EXPECT_EQ(firstResult[index], 7 + index * 3);
        EXPECT_EQ(secondResult[index], 11 + index * 3);
    }
}

TEST(QMGPUDeviceTests, ScopesNestAndReleaseTheContext) {
    QM_GPU_DEVICE_OR_SKIP(device);
    {
        QMGPUContextScope outer(*device);
        ASSERT_TRUE(outer.isCurrent());
        QMGPUContextScope inner(*device);
        EXPECT_TRUE(inner.isCurrent());
        // Work inside a scope takes nested scopes of its own.
        EXPECT_EQ(fillOnGPU(*device, 4, 1), (std::vector<std::uint32_t>{1, 4, 7, 10}));
    }
    // After the scopes ended, another thread can make the context current.
    bool current = false;
    std::thread other([&] {
        QMGPUContextScope scope(*device);
        current = scope.isCurrent();
    });
    other.join();
    EXPECT_TRUE(current);
}

TEST(QMGPUDeviceTests, ScopesPutBackTheContextTheThreadHadBefore) {
    QM_GPU_DEVICE_OR_SKIP(first);
    auto second = QMGPUDevice::create();
    ASSERT_TRUE(second);
    eglBindAPI(EGL_OPENGL_API);
    ASSERT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    {
        QMGPUContextScope outer(*first);
        ASSERT_TRUE(outer.isCurrent());
        const EGLContext outerContext = eglGetCurrentContext();
        ASSERT_NE(outerContext, EGL_NO_CONTEXT);
        {
            QMGPUContextScope inner(*second.value());
            ASSERT_TRUE(inner.isCurrent());
            EXPECT_NE(eglGetCurrentContext(), outerContext);
        }
        EXPECT_EQ(eglGetCurrentContext(), outerContext);
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST(QMGPUDeviceTests, ConcurrentDispatchesOnOneDeviceSerialise) {
    QM_GPU_DEVICE_OR_SKIP(device);
    std::vector<std::vector<std::uint32_t>> results(4);
    std::vector<std::thread> threads;
    for (std::uint32_t index = 0; index < 4; ++index) {
        threads.emplace_back([&, index] { results[index] = fillOnGPU(*device, 500, index * 1000); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::uint32_t index = 0; index < 4; ++index) {
        ASSERT_EQ(results[index].size(), 500u);
        EXPECT_EQ(results[index][499], index * 1000 + 499 * 3);
    }
}

TEST(QMGPUDeviceTests, TwoDevicesWorkSideBySide) {
    QM_GPU_DEVICE_OR_SKIP(defaultDevice);
    auto other = QMGPUDevice::create();
    ASSERT_TRUE(other) << other.error().message;
    EXPECT_EQ(fillOnGPU(*defaultDevice, 3, 0), (std::vector<std::uint32_t>{0, 3, 6}));
    EXPECT_EQ(fillOnGPU(*other.value(), 3, 1), (std::vector<std::uint32_t>{1, 4, 7}));
}

TEST(QMGPUDeviceTests, ObjectsOutliveTheirDeviceHandle) {
    QM_GPU_DEVICE_OR_SKIP(defaultDevice);
    auto device = QMGPUDevice::create();
    ASSERT_TRUE(device);
    auto buffer = QMGPUBuffer::make(*device.value(), 16);
    ASSERT_TRUE(buffer);
    device.value().reset();
    const std::uint32_t values[4] = {1, 2, 3, 4};
    EXPECT_TRUE(buffer->upload(0, std::as_bytes(std::span(values))));
    std::uint32_t back[4] = {};
    EXPECT_TRUE(buffer->readback(0, std::as_writable_bytes(std::span(back))));
    EXPECT_EQ(std::memcmp(values, back, sizeof values), 0);
}

TEST(QMGPUDeviceTests, SharedProgramsAreCompiledOncePerDeviceAndSource) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto first = device->sharedComputeProgram(kFillKernel, "fill");
    auto second = device->sharedComputeProgram(kFillKernel, "fill again");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.value().get(), second.value().get());
    EXPECT_TRUE(first.value()->belongsTo(*device));

    auto other = QMGPUDevice::create();
    ASSERT_TRUE(other);
    auto onOther = other.value()->sharedComputeProgram(kFillKernel, "fill");
    ASSERT_TRUE(onOther);
    EXPECT_NE(onOther.value().get(), first.value().get());
    EXPECT_FALSE(onOther.value()->belongsTo(*device));

    auto broken = device->sharedComputeProgram("#version 450\nvoid main() { nope; }\n", "broken");
    EXPECT_FALSE(broken);
}

TEST(QMGPUDeviceTests, NoEGLDisplayIsARefusalThatSaysWhy) {
    // In a fresh process (the display is set up once per process): no EGL vendor can be loaded there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/qm-no-egl-vendor.json", 1);
            auto device = QMGPUDevice::create();
            auto fallback = QMGPUDevice::systemDefault();
            if (device || fallback) {
                std::exit(1);
            }
            std::fprintf(stderr, "%s|%s", device.error().message.c_str(), fallback.error().message.c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^No EGL display for a GPU device: .+\\|No EGL display for a GPU device: ");
}

} // namespace
