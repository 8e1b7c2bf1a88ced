#pragma once
// Frames, the scoped environment and GPU helpers shared by the LUT baker, widening and shader library tests.

#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

// A frame whose pixel bytes are random; v210 words keep their top two bits 0.
inline QMPixelBufferRef QMRandomFrame(std::int32_t width, std::int32_t height, std::uint32_t format,
                                      unsigned seed) {
    auto frame = QMPixelBuffer::create(width, height, format);
    std::mt19937 generator(seed);
    auto bytes = frame->bytes();
    if (format == kQMPixelFormatV210) {
        for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
            const std::uint32_t word = generator() & 0x3FFFFFFFu;
            std::memcpy(bytes.data() + offset, &word, 4);
        }
    } else {
        for (auto& byte : bytes) {
            byte = static_cast<std::byte>(generator() & 0xFF);
        }
    }
    return frame;
}

// A copy of a frame's pixels and attachments-free.
inline QMPixelBufferRef QMCopyFrame(const QMPixelBuffer& frame) {
    auto copy = QMPixelBuffer::create(frame.width(), frame.height(), frame.pixelFormat());
    std::memcpy(copy->bytes().data(), frame.bytes().data(), frame.bytes().size());
    return copy;
}

// The GPU device and shader library the GPU tests need, or the reason they are missing.
inline std::string QMLUTBakerGPUUnavailableReason() {
    auto device = QMGPUDevice::systemDefault();
    if (!device) {
        return "no GPU device: " + device.error().message;
    }
    if (!QMShaderLibrary::defaultLibraryForDevice(device.value())) {
        return "no shader library";
    }
    return {};
}
