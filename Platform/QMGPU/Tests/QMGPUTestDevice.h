#pragma once
// The GPU device the tests run on; a test skips (with the reason) when no device can be made here.

#include <QMGPU/QMGPUDevice.h>
#include <gtest/gtest.h>
#include <memory>

inline std::shared_ptr<QMGPUDevice> QMGPUTestDevice() {
    auto device = QMGPUDevice::systemDefault();
    return device ? device.value() : nullptr;
}

#define QMGPU_TEST_DEVICE_OR_SKIP(name)                                                                      \
    auto name = QMGPUTestDevice();                                                                           \
    if (!name) {                                                                                             \
        GTEST_SKIP() << "no GPU device: " << QMGPUDevice::systemDefault().error().message;                   \
    }
