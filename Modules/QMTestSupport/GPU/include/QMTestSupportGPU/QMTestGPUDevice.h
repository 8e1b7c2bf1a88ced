#pragma once
// The GPU device tests run on, and what a test does when none can be made here: it is skipped with
// the reason, except when the run sets QM_REQUIRE_GPU=1 (CI, which has Mesa's llvmpipe), where it
// fails, so GPU coverage never vanishes silently.
//
// This header lives in its own target, QMTestSupportGPU, so that QMTestSupport stays free of GPU
// dependencies; only test executables that link QMGPU link it.
//
// Threads: the macros are used in a test body or a fixture's SetUp, on the test's thread.

#include <QMGPU/QMGPUDevice.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace qm_test {

inline bool gpuRequired() {
    const char* required = std::getenv("QM_REQUIRE_GPU");
    return required != nullptr && std::string_view(required) == "1";
}

// Records the missing GPU as a skip, or as a fatal failure when the run requires a GPU. Either one
// keeps a fixture's test body from running when called from SetUp.
inline void reportGPUUnavailable(const std::string& reason) {
    if (gpuRequired()) {
        GTEST_FAIL() << reason << " (QM_REQUIRE_GPU=1: GPU tests must run)";
    }
    GTEST_SKIP() << reason;
}

} // namespace qm_test

// Leaves the calling function when `unavailableReason` (a string expression, empty when the GPU is
// usable) is not empty, after reporting it as above.
#define QM_GPU_OR_SKIP(unavailableReason)                                                                    \
    if (const std::string qmGPUUnavailableReason = (unavailableReason); !qmGPUUnavailableReason.empty()) {   \
        ::qm_test::reportGPUUnavailable(qmGPUUnavailableReason);                                             \
        return;                                                                                              \
    }

// Declares `name`, the system's default GPU device, or leaves the calling function as above.
#define QM_GPU_DEVICE_OR_SKIP(name)                                                                          \
    std::shared_ptr<QMGPUDevice> name;                                                                       \
    if (auto qmGPUDevice = QMGPUDevice::systemDefault(); qmGPUDevice) {                                      \
        name = qmGPUDevice.value();                                                                          \
    }                                                                                                        \
    QM_GPU_OR_SKIP(name ? std::string() : "no GPU device: " + QMGPUDevice::systemDefault().error().message)
