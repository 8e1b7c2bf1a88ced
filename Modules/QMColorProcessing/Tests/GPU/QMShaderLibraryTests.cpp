#include "LUT/Baker/QMLUTBakerTestSupport.h"

#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <cstdlib>

namespace {

std::shared_ptr<QMGPUDevice> deviceOrNull() {
    auto device = QMGPUDevice::systemDefault();
    return device ? device.value() : nullptr;
}

TEST(QMShaderLibraryTests, LoadsTheApplicationKernelsByName) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto library = QMShaderLibrary::defaultLibraryForDevice(device);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->location().filename(), "QMShaderResources");
    for (const char* kernel : {"lut_bake_bgra", "lut_bake_uyvy", "lut_bake_v210", "recording_widen_v210"}) {
        EXPECT_TRUE(library->hasFunction(kernel)) << kernel;
        auto pipeline = library->makeComputePipeline(kernel);
        ASSERT_TRUE(pipeline) << kernel << ": " << pipeline.error().message;
        EXPECT_TRUE(pipeline.value()->belongsTo(*device));
    }
    // Shared pieces are spliced into the kernels, and are no kernels themselves.
    EXPECT_FALSE(library->hasFunction("lutBakerLook"));
    const auto source = library->functionSource("lut_bake_v210");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->find("#include"), std::string_view::npos);
    EXPECT_NE(source->find("qmApplyLook"), std::string_view::npos);
}

TEST(QMShaderLibraryTests, KernelsAreCompiledOncePerDevice) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto first = QMShaderLibrary::defaultLibraryForDevice(device);
    auto second = QMShaderLibrary::defaultLibraryForDevice(device);
    ASSERT_TRUE(first && second);
    auto a = first->makeComputePipeline("recording_widen_v210");
    auto b = second->makeComputePipeline("recording_widen_v210");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a.value().get(), b.value().get());

    auto other = QMGPUDevice::create();
    ASSERT_TRUE(other);
    auto onOther = QMShaderLibrary::defaultLibraryForDevice(other.value());
    ASSERT_TRUE(onOther);
    auto c = onOther->makeComputePipeline("recording_widen_v210");
    ASSERT_TRUE(c);
    EXPECT_NE(c.value().get(), a.value().get());
    EXPECT_TRUE(c.value()->belongsTo(*other.value()));
}

TEST(QMShaderLibraryTests, MissingKernelIsAnErrorValue) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto library = QMShaderLibrary::defaultLibraryForDevice(device);
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->hasFunction("no_such_kernel"));
    EXPECT_FALSE(library->functionSource("no_such_kernel"));
    auto missing = library->makeComputePipeline("no_such_kernel");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, QMShaderLibraryError::Code::functionMissing);
    EXPECT_NE(missing.error().message.find("no_such_kernel"), std::string::npos);
}

// The reports are once per process: each of these runs in a fresh one.
TEST(QMShaderLibraryTests, MissingLibraryAnswersNullAndReportsOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto device = deviceOrNull();
            bool allNull = true;
            for (int attempt = 0; attempt < 3; ++attempt) {
                allNull =
                    allNull && !QMShaderLibrary::defaultLibraryForDevice(device, "QMNoSuchShaderResources");
            }
            // No device at all yields nothing too, under the same once-flag.
            allNull = allNull && !QMShaderLibrary::defaultLibraryForDevice(nullptr);
            std::exit(allNull ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^\\[SHADER_LIBRARY_MISSING\\] QMNoSuchShaderResources/\\*\\.comp\n$");
}

TEST(QMShaderLibraryTests, MissingImageKernelReportsOnceOnItsOwnFlag) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool allMissing = !QMShaderLibrary::coreImageLibraryDataNamed("QMNoSuchToneMap") &&
                                    !QMShaderLibrary::coreImageLibraryDataNamed("QMNoSuchToneMap") &&
                                    !QMShaderLibrary::coreImageLibraryDataNamed("../escape") &&
                                    !QMShaderLibrary::defaultLibraryForDevice(nullptr);
            std::exit(allMissing ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "^\\[SHADER_LIBRARY_MISSING\\] QMNoSuchToneMap\\.ci\\.comp\n"
        "\\[SHADER_LIBRARY_MISSING\\] QMShaderResources/\\*\\.comp\n$");
}

TEST(QMShaderLibraryTests, ResourceFolderIsLookedForBesideTheProgramFirst) {
    const auto candidates = QMShaderLibrary::resourceBundleCandidates("QMShaderResources");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].filename(), "QMShaderResources");
    EXPECT_EQ(candidates[0].parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    EXPECT_TRUE(candidates[1].is_absolute());
    EXPECT_TRUE(QMShaderLibrary::resourceBundleCandidates("../elsewhere").empty());
    EXPECT_TRUE(QMShaderLibrary::resourceBundleCandidates("").empty());
}

} // namespace
