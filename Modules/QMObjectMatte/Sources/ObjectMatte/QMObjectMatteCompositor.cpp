#include "QMObjectMatteBGRARows.h"

#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <QMObjectMatte/QMObjectMatteTransfer.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

bool isUsableBGRA(const QMPixelBuffer& buffer) {
    return buffer.pixelFormat() == kQMPixelFormatBGRA && buffer.width() > 0 && buffer.height() > 0 &&
           QMProgramOutPixelBufferPermitsRec709Processing(&buffer);
}

// Where output position i samples a source of sourceSize along an axis of outputSize.
struct Tap {
    std::int64_t first = 0;
    std::int64_t second = 0;
    float fraction = 0;
};

Tap tapFor(std::int64_t i, std::int64_t outputSize, std::int64_t sourceSize) {
    double s =
        (static_cast<double>(i) + 0.5) * static_cast<double>(sourceSize) / static_cast<double>(outputSize) -
        0.5;
    s = std::clamp(s, 0.0, static_cast<double>(sourceSize - 1));
    const double floored = std::floor(s);
    const auto first = static_cast<std::int64_t>(floored);
    return Tap{first, std::min(first + 1, sourceSize - 1), static_cast<float>(s - floored)};
}

} // namespace

QMPixelBufferRef QMObjectMatteProcessor::compositeKnownMask(const QMPixelBufferRef& frame,
                                                            const QMObjectMattePlane* mask,
                                                            const QMPixelBufferRef& plate, bool inverted) {
    if (!frame || mask == nullptr || !isUsableBGRA(*frame)) {
        return nullptr;
    }
    if (mask->pixelFormat() != kQMPixelFormatOneComponent32Float || mask->width() != frame->width() ||
        mask->height() != frame->height()) {
        return nullptr;
    }
    if (plate && !isUsableBGRA(*plate)) {
        return nullptr;
    }
    if (!QMObjectMatteBGRARowsFit(*frame) || (plate && !QMObjectMatteBGRARowsFit(*plate))) {
        return nullptr;
    }
    const std::int64_t width = frame->width();
    const std::int64_t height = frame->height();
    QMPixelBufferRef output = QMPixelBuffer::create(frame->width(), frame->height(), kQMPixelFormatBGRA);
    if (!output || !QMObjectMatteBGRARowsFit(*output)) {
        return nullptr;
    }

    const auto* frameBytes = reinterpret_cast<const std::uint8_t*>(frame->bytes().data());
    auto* outputBytes = reinterpret_cast<std::uint8_t*>(output->bytes().data());
    const std::uint8_t* plateBytes =
        plate ? reinterpret_cast<const std::uint8_t*>(plate->bytes().data()) : nullptr;
    const std::int64_t plateWidth = plate ? plate->width() : 0;
    const std::int64_t plateHeight = plate ? plate->height() : 0;

    // The frame's code values decode through a table, built once; the entries are the decode
    // function's own results, so the blend is unchanged.
    static const std::array<float, 256> decoded = [] {
        std::array<float, 256> table{};
        for (int code = 0; code < 256; ++code) {
            table[static_cast<std::size_t>(code)] = QMObjectMatteDecode709(static_cast<std::uint8_t>(code));
        }
        return table;
    }();
    std::vector<Tap> columnTaps;
    if (plate) {
        columnTaps.reserve(static_cast<std::size_t>(width));
        for (std::int64_t x = 0; x < width; ++x) {
            columnTaps.push_back(tapFor(x, width, plateWidth));
        }
    }

    for (std::int64_t y = 0; y < height; ++y) {
        const auto maskRow = mask->floatRow(y);
        if (maskRow.size() != static_cast<std::size_t>(width)) {
            return nullptr;
        }
        const std::uint8_t* frameRow = frameBytes + static_cast<std::size_t>(y) * frame->bytesPerRow();
        std::uint8_t* outputRow = outputBytes + static_cast<std::size_t>(y) * output->bytesPerRow();
        Tap rowTap;
        const std::uint8_t* plateRow0 = nullptr;
        const std::uint8_t* plateRow1 = nullptr;
        if (plate) {
            rowTap = tapFor(y, height, plateHeight);
            plateRow0 = plateBytes + static_cast<std::size_t>(rowTap.first) * plate->bytesPerRow();
            plateRow1 = plateBytes + static_cast<std::size_t>(rowTap.second) * plate->bytesPerRow();
        }
        for (std::int64_t x = 0; x < width; ++x) {
            const float value = maskRow[static_cast<std::size_t>(x)];
            if (!std::isfinite(value)) {
                return nullptr;
            }
            float a = std::clamp(value, 0.0f, 1.0f);
            if (inverted) {
                a = 1.0f - a;
            }
            const std::uint8_t* f = frameRow + 4 * x;
            std::uint8_t* out = outputRow + 4 * x;
            out[3] = 255;
            if (a >= 1.0f) {
                out[0] = f[0];
                out[1] = f[1];
                out[2] = f[2];
                continue;
            }
            if (!plate) {
                for (int c = 0; c < 3; ++c) {
                    out[c] = a <= 0.0f ? 0 : QMObjectMatteEncode709(a * decoded[f[c]]);
                }
                continue;
            }
            const Tap& columnTap = columnTaps[static_cast<std::size_t>(x)];
            if (a <= 0.0f && columnTap.fraction == 0.0f && rowTap.fraction == 0.0f) {
                // The plate sample falls on a whole pixel: its bytes are the rounded mix.
                const std::uint8_t* p = plateRow0 + 4 * columnTap.first;
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                continue;
            }
            const std::uint8_t* p00 = plateRow0 + 4 * columnTap.first;
            const std::uint8_t* p01 = plateRow0 + 4 * columnTap.second;
            const std::uint8_t* p10 = plateRow1 + 4 * columnTap.first;
            const std::uint8_t* p11 = plateRow1 + 4 * columnTap.second;
            for (int c = 0; c < 3; ++c) {
                const float top = p00[c] + (p01[c] - p00[c]) * columnTap.fraction;
                const float bottom = p10[c] + (p11[c] - p10[c]) * columnTap.fraction;
                const float platePixel = top + (bottom - top) * rowTap.fraction;
                if (a <= 0.0f) {
                    out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(platePixel, 0.0f, 255.0f)));
                } else {
                    out[c] = QMObjectMatteEncode709(decoded[f[c]] * a +
                                                    (1.0f - a) * QMObjectMatteDecode709Code(platePixel));
                }
            }
        }
    }

    if (!QMCoreVideoFrameSignalContract::applyProcessedRec709SDRFullRange(*output)) {
        return nullptr;
    }
    return output;
}
