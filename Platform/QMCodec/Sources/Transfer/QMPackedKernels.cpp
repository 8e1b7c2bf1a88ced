#include "Transfer/QMPackedKernels.h"

#include <QMMedia/Packed/V210PackedSamples.h>
#include <algorithm>
#include <cstring>
#include <span>

namespace {

std::uint16_t* row(const QMPlanes16& planes, std::size_t plane, std::int32_t y) {
    return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(planes.rows[plane]) +
                                            static_cast<std::size_t>(y) * planes.strides[plane]);
}

std::uint16_t readLE16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void writeLE16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

void QMUnpackV210(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanes16& destination) {
    const std::int32_t chromaWidth = (width + 1) / 2;
    for (std::int32_t y = 0; y < height; ++y) {
        const auto* group =
            reinterpret_cast<const std::byte*>(source + static_cast<std::size_t>(y) * sourceStride);
        std::uint16_t* luma = row(destination, 0, y);
        std::uint16_t* cb = row(destination, 1, y);
        std::uint16_t* cr = row(destination, 2, y);
        for (std::int32_t x = 0; x < width; x += kV210PixelsPerGroup, group += kV210BytesPerGroup) {
            const auto pairs =
                V210UnpackGroup(std::span<const std::byte, kV210BytesPerGroup>(group, kV210BytesPerGroup));
            const std::int32_t chromaStart = x / 2;
            const std::int32_t pairCount = std::min(3, chromaWidth - chromaStart);
            for (std::int32_t i = 0; i < pairCount; ++i) {
                const QMYCbCrPair& pair = pairs[static_cast<std::size_t>(i)];
                luma[x + 2 * i] = pair.y0;
                if (x + 2 * i + 1 < width) {
                    luma[x + 2 * i + 1] = pair.y1;
                }
                cb[chromaStart + i] = pair.cb;
                cr[chromaStart + i] = pair.cr;
            }
        }
    }
}

void QMPackV210(const QMPlanes16& source, std::int32_t width, std::int32_t height, std::uint8_t* destination,
                std::size_t destinationStride) {
    const std::int32_t chromaWidth = (width + 1) / 2;
    for (std::int32_t y = 0; y < height; ++y) {
        auto* group =
            reinterpret_cast<std::byte*>(destination + static_cast<std::size_t>(y) * destinationStride);
        const std::uint16_t* luma = row(source, 0, y);
        const std::uint16_t* cb = row(source, 1, y);
        const std::uint16_t* cr = row(source, 2, y);
        for (std::int32_t x = 0; x < width; x += kV210PixelsPerGroup, group += kV210BytesPerGroup) {
            std::array<QMYCbCrPair, 3> pairs{};
            const std::int32_t chromaStart = x / 2;
            const std::int32_t pairCount = std::min(3, chromaWidth - chromaStart);
            for (std::int32_t i = 0; i < pairCount; ++i) {
                QMYCbCrPair& pair = pairs[static_cast<std::size_t>(i)];
                pair.y0 = luma[x + 2 * i];
                pair.y1 = x + 2 * i + 1 < width ? luma[x + 2 * i + 1] : 0;
                pair.cb = cb[chromaStart + i];
                pair.cr = cr[chromaStart + i];
            }
            V210PackGroup(pairs, std::span<std::byte, kV210BytesPerGroup>(group, kV210BytesPerGroup));
        }
    }
}

void QMUnpackV216(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanes16& destination) {
    const std::int32_t pairs = (width + 1) / 2;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* bytes = source + static_cast<std::size_t>(y) * sourceStride;
        std::uint16_t* luma = row(destination, 0, y);
        std::uint16_t* cb = row(destination, 1, y);
        std::uint16_t* cr = row(destination, 2, y);
        for (std::int32_t i = 0; i < pairs; ++i, bytes += 8) {
            cb[i] = readLE16(bytes);
            luma[2 * i] = readLE16(bytes + 2);
            cr[i] = readLE16(bytes + 4);
            if (2 * i + 1 < width) {
                luma[2 * i + 1] = readLE16(bytes + 6);
            }
        }
    }
}

void QMPackV216(const QMPlanes16& source, std::int32_t width, std::int32_t height, std::uint8_t* destination,
                std::size_t destinationStride) {
    const std::int32_t pairs = (width + 1) / 2;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* bytes = destination + static_cast<std::size_t>(y) * destinationStride;
        const std::uint16_t* luma = row(source, 0, y);
        const std::uint16_t* cb = row(source, 1, y);
        const std::uint16_t* cr = row(source, 2, y);
        for (std::int32_t i = 0; i < pairs; ++i, bytes += 8) {
            writeLE16(bytes, cb[i]);
            writeLE16(bytes + 2, luma[2 * i]);
            writeLE16(bytes + 4, cr[i]);
            writeLE16(bytes + 6, 2 * i + 1 < width ? luma[2 * i + 1] : luma[2 * i]);
        }
    }
}

void QMUnpackR10k(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanes16& destination) {
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* bytes = source + static_cast<std::size_t>(y) * sourceStride;
        std::uint16_t* g = row(destination, 0, y);
        std::uint16_t* b = row(destination, 1, y);
        std::uint16_t* r = row(destination, 2, y);
        for (std::int32_t x = 0; x < width; ++x, bytes += 4) {
            const std::uint32_t word = (static_cast<std::uint32_t>(bytes[0]) << 24) |
                                       (static_cast<std::uint32_t>(bytes[1]) << 16) |
                                       (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
            r[x] = static_cast<std::uint16_t>((word >> 22) & 0x3FF);
            g[x] = static_cast<std::uint16_t>((word >> 12) & 0x3FF);
            b[x] = static_cast<std::uint16_t>((word >> 2) & 0x3FF);
        }
    }
}

void QMPackR10k(const QMPlanes16& source, std::int32_t width, std::int32_t height, std::uint8_t* destination,
                std::size_t destinationStride) {
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* bytes = destination + static_cast<std::size_t>(y) * destinationStride;
        const std::uint16_t* g = row(source, 0, y);
        const std::uint16_t* b = row(source, 1, y);
        const std::uint16_t* r = row(source, 2, y);
        for (std::int32_t x = 0; x < width; ++x, bytes += 4) {
            const std::uint32_t word = ((static_cast<std::uint32_t>(r[x]) & 0x3FF) << 22) |
                                       ((static_cast<std::uint32_t>(g[x]) & 0x3FF) << 12) |
                                       ((static_cast<std::uint32_t>(b[x]) & 0x3FF) << 2);
            bytes[0] = static_cast<std::uint8_t>(word >> 24);
            bytes[1] = static_cast<std::uint8_t>(word >> 16);
            bytes[2] = static_cast<std::uint8_t>(word >> 8);
            bytes[3] = static_cast<std::uint8_t>(word);
        }
    }
}

void QMSplitBiplanar8(const QMBiplanarRows& source, std::int32_t width, std::int32_t height,
                      std::int32_t chromaWidth, std::int32_t chromaHeight,
                      const std::array<std::uint8_t*, 3>& rows, const std::array<std::size_t, 3>& strides) {
    for (std::int32_t y = 0; y < height; ++y) {
        std::memcpy(rows[0] + static_cast<std::size_t>(y) * strides[0],
                    source.rows[0] + static_cast<std::size_t>(y) * source.strides[0],
                    static_cast<std::size_t>(width));
    }
    for (std::int32_t y = 0; y < chromaHeight; ++y) {
        const std::uint8_t* pairs = source.rows[1] + static_cast<std::size_t>(y) * source.strides[1];
        std::uint8_t* cb = rows[1] + static_cast<std::size_t>(y) * strides[1];
        std::uint8_t* cr = rows[2] + static_cast<std::size_t>(y) * strides[2];
        for (std::int32_t x = 0; x < chromaWidth; ++x) {
            cb[x] = pairs[2 * x];
            cr[x] = pairs[2 * x + 1];
        }
    }
}

void QMJoinBiplanar8(const std::array<std::uint8_t*, 3>& rows, const std::array<std::size_t, 3>& strides,
                     std::int32_t width, std::int32_t height, std::int32_t chromaWidth,
                     std::int32_t chromaHeight, const QMBiplanarRows& destination) {
    for (std::int32_t y = 0; y < height; ++y) {
        std::memcpy(destination.rows[0] + static_cast<std::size_t>(y) * destination.strides[0],
                    rows[0] + static_cast<std::size_t>(y) * strides[0], static_cast<std::size_t>(width));
    }
    for (std::int32_t y = 0; y < chromaHeight; ++y) {
        std::uint8_t* pairs = destination.rows[1] + static_cast<std::size_t>(y) * destination.strides[1];
        const std::uint8_t* cb = rows[1] + static_cast<std::size_t>(y) * strides[1];
        const std::uint8_t* cr = rows[2] + static_cast<std::size_t>(y) * strides[2];
        for (std::int32_t x = 0; x < chromaWidth; ++x) {
            pairs[2 * x] = cb[x];
            pairs[2 * x + 1] = cr[x];
        }
    }
}

void QMSplitBiplanar10(const QMBiplanarRows& source, std::int32_t width, std::int32_t height,
                       std::int32_t chromaWidth, std::int32_t chromaHeight, const QMPlanes16& destination) {
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* luma = source.rows[0] + static_cast<std::size_t>(y) * source.strides[0];
        std::uint16_t* out = row(destination, 0, y);
        for (std::int32_t x = 0; x < width; ++x) {
            out[x] = static_cast<std::uint16_t>(readLE16(luma + 2 * x) >> 6);
        }
    }
    for (std::int32_t y = 0; y < chromaHeight; ++y) {
        const std::uint8_t* pairs = source.rows[1] + static_cast<std::size_t>(y) * source.strides[1];
        std::uint16_t* cb = row(destination, 1, y);
        std::uint16_t* cr = row(destination, 2, y);
        for (std::int32_t x = 0; x < chromaWidth; ++x) {
            cb[x] = static_cast<std::uint16_t>(readLE16(pairs + 4 * x) >> 6);
            cr[x] = static_cast<std::uint16_t>(readLE16(pairs + 4 * x + 2) >> 6);
        }
    }
}

void QMJoinBiplanar10(const QMPlanes16& source, std::int32_t width, std::int32_t height,
                      std::int32_t chromaWidth, std::int32_t chromaHeight,
                      const QMBiplanarRows& destination) {
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* luma = destination.rows[0] + static_cast<std::size_t>(y) * destination.strides[0];
        const std::uint16_t* in = row(source, 0, y);
        for (std::int32_t x = 0; x < width; ++x) {
            writeLE16(luma + 2 * x, static_cast<std::uint16_t>((in[x] & 0x3FF) << 6));
        }
    }
    for (std::int32_t y = 0; y < chromaHeight; ++y) {
        std::uint8_t* pairs = destination.rows[1] + static_cast<std::size_t>(y) * destination.strides[1];
        const std::uint16_t* cb = row(source, 1, y);
        const std::uint16_t* cr = row(source, 2, y);
        for (std::int32_t x = 0; x < chromaWidth; ++x) {
            writeLE16(pairs + 4 * x, static_cast<std::uint16_t>((cb[x] & 0x3FF) << 6));
            writeLE16(pairs + 4 * x + 2, static_cast<std::uint16_t>((cr[x] & 0x3FF) << 6));
        }
    }
}
