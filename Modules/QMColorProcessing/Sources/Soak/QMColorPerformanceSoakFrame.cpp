// The soak's arguments, test frame and burn-in texts.

#include "Soak/QMColorPerformanceSoakRun.h"

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/Soak/QMColorPerformanceSoak.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>
#include <cstdio>
#include <limits>

QMColorPerformanceSoakArguments
QMColorPerformanceSoakClamp(const QMColorPerformanceSoakArguments& arguments) {
    QMColorPerformanceSoakArguments clamped = arguments;
    clamped.sourceCount = std::max(arguments.sourceCount, QMColorPerformanceSoak::minimumCount);
    clamped.framesPerSource = std::max(arguments.framesPerSource, QMColorPerformanceSoak::minimumCount);
    clamped.width = std::max(arguments.width, QMColorPerformanceSoak::minimumDimension);
    clamped.height = std::max(arguments.height, QMColorPerformanceSoak::minimumDimension);
    return clamped;
}

std::int64_t QMColorPerformanceSoakTotalFrames(const QMColorPerformanceSoakArguments& arguments) {
    std::int64_t total = 0;
    if (__builtin_mul_overflow(arguments.sourceCount, arguments.framesPerSource, &total)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return total;
}

QMPixelBufferRef QMColorPerformanceSoakMakeTestFrame(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1 || width > QMPixelBuffer::maximumDimension ||
        height > QMPixelBuffer::maximumDimension) {
        return nullptr;
    }
    QMPixelBufferRef frame = QMPixelBuffer::create(static_cast<std::int32_t>(width),
                                                   static_cast<std::int32_t>(height), kQMPixelFormatBGRA);
    if (!frame) {
        return nullptr;
    }
    QMPixelBufferBaseAddressLock lock(frame.get(), QMPixelBufferLockMode::readWrite);
    if (!lock.isLocked()) {
        return nullptr;
    }
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t bytesPerRow = frame->bytesPerRow();
    if (bytesPerRow < columns * 4 || frame->bytes().size() < bytesPerRow * rows) {
        return nullptr;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(frame->bytes().data());
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint8_t* pixel = bytes + row * bytesPerRow;
        for (std::size_t column = 0; column < columns; ++column, pixel += 4) {
            pixel[0] = static_cast<std::uint8_t>((row + column) % 256);
            pixel[1] = static_cast<std::uint8_t>((3 * column) % 256);
            pixel[2] = static_cast<std::uint8_t>((5 * row) % 256);
            pixel[3] = 255;
        }
    }
    if (!lock.unlock()) {
        return nullptr;
    }
    return frame;
}

std::string QMColorPerformanceSoakTimecode(std::int64_t frameIndex) {
    const auto index = static_cast<long long>(frameIndex);
    char text[32];
    std::snprintf(text, sizeof text, "01:00:%02lld:%02lld", (index / 60) % 60, index % 60);
    return text;
}

std::string QMColorPerformanceSoakSourceName(std::int64_t source) {
    return "Source " + std::to_string(source);
}
