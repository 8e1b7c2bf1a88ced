// The ACES GPU program: admission of recipes, agreement with the CPU recipe on a test frame for
// every admitted recipe, the encode refusals, and what the program reports about itself. GPU tests
// skip with the reason when no GPU device can be made here.

#include "ACES/ACESTestSupport.h"

#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <QMColorProcessing/ACES/QMACESMetalProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <cmath>
#include <gtest/gtest.h>
#include <span>
#include <sstream>

namespace {

using namespace ACESTestSupport;

std::shared_ptr<QMGPUDevice> testDevice() {
    auto device = QMGPUDevice::systemDefault();
    return device ? *device : nullptr;
}

const char* const pairsMessage = "Only exact pinned ACES SDR or 1000-nit PQ/HLG Output pairs are supported.";

constexpr std::uint32_t frameWidth = 61;
constexpr std::uint32_t frameHeight = 37;

// An RGBA frame: code values from a little below 0 to a little above 1 across, hue rotating down,
// alpha varying.
std::vector<float> testFrame() {
    std::vector<float> pixels;
    pixels.reserve(frameWidth * frameHeight * 4);
    for (std::uint32_t y = 0; y < frameHeight; ++y) {
        for (std::uint32_t x = 0; x < frameWidth; ++x) {
            const float level = -0.05f + 1.2f * static_cast<float>(x) / (frameWidth - 1);
            const float angle = 6.2831853f * static_cast<float>(y) / frameHeight;
            const float chroma = 0.25f * static_cast<float>(y % 5) / 4.0f;
            pixels.push_back(level + chroma * std::cos(angle));
            pixels.push_back(level + chroma * std::cos(angle - 2.0943951f));
            pixels.push_back(level + chroma * std::cos(angle + 2.0943951f));
            pixels.push_back(static_cast<float>((x + y) % 7) / 6.0f);
        }
    }
    return pixels;
}

QMGPUTexture makeFrameTexture(const QMGPUDevice& device, const std::vector<float>& pixels) {
    auto texture = QMGPUTexture::make2D(device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight);
    EXPECT_TRUE(texture);
    EXPECT_TRUE(texture->upload(std::as_bytes(std::span(pixels))));
    return std::move(texture).value();
}

std::vector<float> readFrame(const QMGPUTexture& texture) {
    std::vector<float> pixels(static_cast<std::size_t>(texture.width()) * texture.height() * 4);
    EXPECT_TRUE(texture.readback(std::as_writable_bytes(std::span(pixels))));
    return pixels;
}

// Display-encoded results of the GPU and the CPU agree to within 2e-4 absolute (relative above 1):
// the GPU evaluates OpenColorIO's GLSL in 32-bit float with the driver's own pow/exp/log.
constexpr double gpuTolerance = 2e-4;

void expectGPUMatchesCPU(const std::string& version, const std::string& display, const std::string& view) {
    auto device = testDevice();
    ASSERT_TRUE(device);
    const auto frame = testFrame();
    for (const auto& input : inputs()) {
        const std::string what = version + " " + input + " → " + display + " / " + view;
        auto program = QMACESMetalProgram::make(version, input, display, view, device);
        ASSERT_TRUE(program) << what << ": " << program.error().message;
        auto cpu = QMACESColorProcessor::make(version, input, display, view, std::nullopt, 1.0);
        ASSERT_TRUE(cpu) << what;
        EXPECT_EQ((*program)->processorCacheID(), (*cpu)->processorCacheID()) << what;
        auto expected = (*cpu)->processFloat32Data(frame, 4);
        ASSERT_TRUE(expected) << what;

        auto source = makeFrameTexture(*device, frame);
        auto destination =
            QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight);
        ASSERT_TRUE(destination);
        auto encoded = (*program)->encode(source, *destination);
        ASSERT_TRUE(encoded) << what << ": " << encoded.error().message;
        ASSERT_TRUE(device->finish());
        const auto actual = readFrame(*destination);
        ASSERT_EQ(actual.size(), expected->size());
        double worst = 0.0;
        for (std::size_t index = 0; index < actual.size(); ++index) {
            const double reference = (*expected)[index];
            const double difference =
                std::abs(actual[index] - reference) / std::max(1.0, std::abs(reference));
            worst = std::max(worst, difference);
        }
        EXPECT_LE(worst, gpuTolerance) << what;
    }
}

TEST(QMACESMetalProgramAgreement, Version10SDRMatchesTheCPUForEveryInput) {
    QM_GPU_DEVICE_OR_SKIP(device);
    expectGPUMatchesCPU("1.0", sdrDisplay, sdrView);
}

TEST(QMACESMetalProgramAgreement, Version13SDRMatchesTheCPUForEveryInput) {
    QM_GPU_DEVICE_OR_SKIP(device);
    expectGPUMatchesCPU("1.3", sdrDisplay, sdrView);
}

TEST(QMACESMetalProgramAgreement, Version13PQMatchesTheCPUForEveryInput) {
    QM_GPU_DEVICE_OR_SKIP(device);
    expectGPUMatchesCPU("1.3", pqDisplay, hdr2020View);
}

TEST(QMACESMetalProgramAgreement, Version13HLGMatchesTheCPUForEveryInput) {
    QM_GPU_DEVICE_OR_SKIP(device);
    expectGPUMatchesCPU("1.3", hlgDisplay, hdr2020View);
}

// Values beyond what the recipe's float32 steps can hold: ACEScct codes whose decoding overflows,
// scene values and log codes whose decoding overflows inside the output transform. Both sides hold
// them at the same point, so they agree and nothing comes out black or non-finite.
std::vector<float> overrangeFrame(const std::string& input) {
    std::vector<float> pixels;
    pixels.reserve(frameWidth * frameHeight * 4);
    for (std::uint32_t y = 0; y < frameHeight; ++y) {
        for (std::uint32_t x = 0; x < frameWidth; ++x) {
            const float across = static_cast<float>(x) / (frameWidth - 1);
            float level = 0;
            if (input == "ACEScct") {
                level = 0.45f + 12.0f * across; // decoding overflows from about 7.86
            } else if (input == "ACES2065-1") {
                level = std::pow(10.0f, 1.0f + 36.0f * across); // up to 1e37
            } else {
                level = 0.4f + 9.6f * across; // S-Log3 up to 10, still finite when decoded
            }
            const float spread = 0.2f * static_cast<float>(y % 5) / 4.0f;
            pixels.insert(pixels.end(), {level, level * (1.0f - spread), level * (1.0f - 2 * spread), 1.0f});
        }
    }
    return pixels;
}

TEST(QMACESMetalProgramAgreement, OverrangeValuesMatchTheCPUAndStayLit) {
    QM_GPU_DEVICE_OR_SKIP(device);
    for (const auto& output : std::vector<Output>{
             {"1.0", sdrDisplay, sdrView}, {"1.3", sdrDisplay, sdrView}, {"1.3", pqDisplay, hdr2020View}}) {
        for (const std::string input : {"ACEScct", "ACES2065-1", "S-Log3 S-Gamut3.Cine"}) {
            const std::string what = output.version + " " + input + " → " + output.display;
            auto program =
                QMACESMetalProgram::make(output.version, input, output.display, output.view, device);
            ASSERT_TRUE(program) << what << ": " << program.error().message;
            auto cpu = QMACESColorProcessor::make(output.version, input, output.display, output.view,
                                                  std::nullopt, 1.0);
            ASSERT_TRUE(cpu) << what;
            const auto frame = overrangeFrame(input);
            auto expected = (*cpu)->processFloat32Data(frame, 4);
            ASSERT_TRUE(expected) << what << ": " << expected.error().message;

            auto source = makeFrameTexture(*device, frame);
            auto destination =
                QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight);
            ASSERT_TRUE(destination);
            ASSERT_TRUE((*program)->encode(source, *destination));
            ASSERT_TRUE(device->finish());
            const auto actual = readFrame(*destination);
            ASSERT_EQ(actual.size(), expected->size());
            double worst = 0.0;
            int dark = 0;
            for (std::size_t index = 0; index < actual.size(); ++index) {
                ASSERT_TRUE(std::isfinite(actual[index])) << what << " value " << index;
                const double reference = (*expected)[index];
                worst =
                    std::max(worst, std::abs(actual[index] - reference) / std::max(1.0, std::abs(reference)));
                // Every pixel is a positive colour at least as bright as mid grey: its red is never near
                // black.
                if (index % 4 == 0 && std::min(actual[index], (*expected)[index]) < 0.25f) {
                    ++dark;
                }
            }
            EXPECT_LE(worst, gpuTolerance) << what;
            EXPECT_EQ(dark, 0) << what;
            std::ostringstream figure;
            figure << std::scientific << worst;
            RecordProperty(what, figure.str());
        }
    }
}

TEST(QMACESMetalProgramAdmission, AMissingDeviceIsRefusedWithThePairsMessage) {
    auto program = QMACESMetalProgram::make("1.3", "ACEScg", sdrDisplay, sdrView, nullptr);
    ASSERT_FALSE(program);
    EXPECT_EQ(program.error().domain, QMACESError::metalProgramDomain());
    EXPECT_EQ(program.error().code, 1);
    EXPECT_EQ(program.error().message, pairsMessage);
}

TEST(QMACESMetalProgramAdmission, RecipesOutsideThePairsOrTheCatalogueAreRefused) {
    QM_GPU_DEVICE_OR_SKIP(device);
    const std::string aces20 =
        "ACES 2.0 requires OpenColorIO 2.5 or newer (pinned configuration "
        "ocio://studio-config-v4.0.0_aces-v2.0_ocio-v2.5); this build links OpenColorIO " +
        std::string(OCIO_NAMESPACE::GetVersion()) + ".";
    struct Case {
        const char* name;
        std::string version;
        std::string input;
        std::string display;
        std::string view;
        std::string message;
    };
    const std::vector<Case> cases{
        {"1.0 with PQ", "1.0", "ACEScg", pqDisplay, hdr2020View, pairsMessage},
        {"1.3 PQ with P3 limit (in the catalogue, not a monitoring pair)", "1.3", "ACEScg", pqDisplay,
         hdrP3View, pairsMessage},
        {"2.0 HLG with the Rec.2020 view", "2.0", "ACEScg", hlgDisplay, "ACES 2.0 - HDR 1000 nits (Rec.2020)",
         pairsMessage},
        {"unknown version", "1.2", "ACEScg", sdrDisplay, sdrView, pairsMessage},
        {"2.0 SDR", "2.0", "ACEScg", sdrDisplay, "ACES 2.0 - SDR 100 nits (Rec.709)", aces20},
        {"2.0 PQ", "2.0", "S-Log3 S-Gamut3", pqDisplay, "ACES 2.0 - HDR 1000 nits (Rec.2020)", aces20},
        {"2.0 HLG", "2.0", "ARRI LogC4", hlgDisplay, "ACES 2.0 - HDR 1000 nits (P3 D65)", aces20},
        {"unknown input", "1.3", "Linear Rec.709", sdrDisplay, sdrView,
         "Unsupported ACES recipe. Select canonical scene input and display/view from the pinned catalogue."},
    };
    for (const auto& testCase : cases) {
        auto program = QMACESMetalProgram::make(testCase.version, testCase.input, testCase.display,
                                                testCase.view, device);
        ASSERT_FALSE(program) << testCase.name;
        EXPECT_EQ(program.error().domain, QMACESError::metalProgramDomain()) << testCase.name;
        EXPECT_EQ(program.error().code, 1) << testCase.name;
        EXPECT_EQ(program.error().message, testCase.message) << testCase.name;
    }
}

TEST(QMACESMetalProgramAdmission, OptimizationOverrideRefusesTheRecipe) {
    QM_GPU_DEVICE_OR_SKIP(device);
    const qm_test::ScopedEnvironmentVariable flags("OCIO_OPTIMIZATION_FLAGS", "1");
    auto program = QMACESMetalProgram::make("1.3", "ACEScg", sdrDisplay, sdrView, device);
    ASSERT_FALSE(program);
    // The CPU recipe that validates the program refuses first; its message is passed on.
    EXPECT_EQ(program.error().code, 1);
    EXPECT_EQ(program.error().message,
              "OCIO_OPTIMIZATION_FLAGS overrides the pinned CPU recipe; remove this environment override.");
}

TEST(QMACESMetalProgramProperties, ReportItsDeviceFingerprintsAndTables) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto sdr = QMACESMetalProgram::make("1.3", "S-Log3 S-Gamut3", sdrDisplay, sdrView, device);
    auto pq = QMACESMetalProgram::make("1.3", "S-Log3 S-Gamut3", pqDisplay, hdr2020View, device);
    ASSERT_TRUE(sdr) << sdr.error().message;
    ASSERT_TRUE(pq) << pq.error().message;
    for (const auto& program : {*sdr, *pq}) {
        EXPECT_EQ(program->metalDevice(), device);
        EXPECT_FALSE(program->gpuShaderCacheID().empty());
        EXPECT_EQ(program->shaderSource().rfind("#version 450 core\n", 0), 0u);
        // One sampler declaration per table texture.
        std::size_t samplers = 0;
        for (std::size_t at = program->shaderSource().find("uniform sampler"); at != std::string::npos;
             at = program->shaderSource().find("uniform sampler", at + 1)) {
            ++samplers;
        }
        EXPECT_EQ(program->resourceCount(), samplers);
        EXPECT_LE(program->resourceCount(), 30u);
    }
    EXPECT_NE((*sdr)->gpuShaderCacheID(), (*pq)->gpuShaderCacheID());
    EXPECT_NE((*sdr)->processorCacheID(), (*pq)->processorCacheID());
    // The PQ encoding comes as a lookup table; the SDR recipe is all arithmetic.
    EXPECT_EQ((*sdr)->resourceCount(), 0u);
    EXPECT_GE((*pq)->resourceCount(), 1u);

    auto again = QMACESMetalProgram::make("1.3", "S-Log3 S-Gamut3", pqDisplay, hdr2020View, device);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->processorCacheID(), (*pq)->processorCacheID());
    EXPECT_EQ((*again)->gpuShaderCacheID(), (*pq)->gpuShaderCacheID());
}

TEST(QMACESMetalProgramEncode, RefusedTexturesAreLeftUntouched) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto program = QMACESMetalProgram::make("1.3", "ACEScg", pqDisplay, hdr2020View, device);
    ASSERT_TRUE(program) << program.error().message;
    const auto frame = testFrame();
    auto source = makeFrameTexture(*device, frame);
    const std::vector<float> sentinel(frameWidth * frameHeight * 4, 0.125f);
    auto destination = makeFrameTexture(*device, sentinel);

    auto wider = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, frameWidth + 1, frameHeight);
    auto taller = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight + 1);
    auto half = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba16f, frameWidth, frameHeight);
    auto bytes = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba8, frameWidth, frameHeight);
    auto volume = QMGPUTexture::make3D(*device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight, 1);
    ASSERT_TRUE(wider && taller && half && bytes && volume);

    const std::string message = "Exact-device, equal-size, separate RGBA32Float textures are required.";
    auto expectRefused = [&](const QMGPUTexture& from, QMGPUTexture& to, const char* what) {
        auto encoded = (*program)->encode(from, to);
        ASSERT_FALSE(encoded) << what;
        EXPECT_EQ(encoded.error().domain, QMACESError::metalProgramDomain()) << what;
        EXPECT_EQ(encoded.error().code, 3) << what;
        EXPECT_EQ(encoded.error().message, message) << what;
    };
    expectRefused(source, source, "source as its own destination");
    expectRefused(destination, destination, "destination as its own source");
    expectRefused(source, *wider, "destination one pixel wider");
    expectRefused(source, *taller, "destination one pixel taller");
    expectRefused(source, *half, "RGBA16Float destination");
    expectRefused(*half, destination, "RGBA16Float source");
    expectRefused(source, *bytes, "RGBA8 destination");
    expectRefused(source, *volume, "3D destination");

    auto other = QMGPUDevice::create();
    if (other) {
        auto foreign = QMGPUTexture::make2D(**other, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight);
        ASSERT_TRUE(foreign);
        expectRefused(source, *foreign, "destination of another device");
        expectRefused(*foreign, destination, "source of another device");
    }

    ASSERT_TRUE(device->finish());
    EXPECT_EQ(readFrame(destination), sentinel);
    EXPECT_EQ(readFrame(source), frame);
}

TEST(QMACESMetalProgramEncode, OneProgramConvertsManyFramesAndSizes) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto program = QMACESMetalProgram::make("1.0", "ARRI LogC3 (EI800)", sdrDisplay, sdrView, device);
    ASSERT_TRUE(program) << program.error().message;
    auto cpu =
        QMACESColorProcessor::make("1.0", "ARRI LogC3 (EI800)", sdrDisplay, sdrView, std::nullopt, 1.0);
    ASSERT_TRUE(cpu);
    // Sizes that do not fill whole 8 × 8 groups, down to a single pixel.
    for (const auto& [width, height] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {9, 3}, {17, 16}}) {
        std::vector<float> pixels;
        for (std::uint32_t index = 0; index < width * height; ++index) {
            const float value = static_cast<float>(index % 11) / 10.0f;
            pixels.insert(pixels.end(), {value, 1.0f - value, 0.4f, 1.0f});
        }
        auto source = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, width, height);
        auto destination = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba32f, width, height);
        ASSERT_TRUE(source && destination);
        ASSERT_TRUE(source->upload(std::as_bytes(std::span(pixels))));
        ASSERT_TRUE((*program)->encode(*source, *destination));
        ASSERT_TRUE(device->finish());
        const auto actual = readFrame(*destination);
        const auto expected = (*cpu)->processFloat32Data(pixels, 4);
        ASSERT_TRUE(expected);
        ASSERT_EQ(actual.size(), expected->size());
        for (std::size_t index = 0; index < actual.size(); ++index) {
            EXPECT_NEAR(actual[index], (*expected)[index], gpuTolerance)
                << width << "×" << height << " " << index;
        }
    }
}

} // namespace
