#include "Conversion/QMV210Unpack.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

std::uint32_t readWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

} // namespace

void QMUnpackV210(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanar422Destination& destination) {
    const std::int32_t chromaWidth = (width + 1) / 2;
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* group = source + static_cast<std::size_t>(row) * sourceStride;
        auto* luma = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(destination.luma) +
                                                      static_cast<std::size_t>(row) * destination.lumaStride);
        auto* cb = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(destination.cb) +
                                                    static_cast<std::size_t>(row) * destination.chromaStride);
        auto* cr = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(destination.cr) +
                                                    static_cast<std::size_t>(row) * destination.chromaStride);
        for (std::int32_t x = 0; x < width; x += 6, group += 16) {
            // Twelve 10-bit values in sample order: Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5.
            std::array<std::uint16_t, 12> values{};
            for (int word = 0; word < 4; ++word) {
                const std::uint32_t packed = readWord(group + 4 * word);
                for (int part = 0; part < 3; ++part) {
                    values[static_cast<std::size_t>(3 * word + part)] =
                        static_cast<std::uint16_t>((packed >> (10 * part)) & 0x3FF);
                }
            }
            const std::int32_t lumaCount = std::min(6, width - x);
            for (std::int32_t i = 0; i < lumaCount; ++i) {
                luma[x + i] = values[static_cast<std::size_t>(2 * i + 1)];
            }
            const std::int32_t chromaStart = x / 2;
            const std::int32_t chromaCount = std::min(3, chromaWidth - chromaStart);
            for (std::int32_t i = 0; i < chromaCount; ++i) {
                cb[chromaStart + i] = values[static_cast<std::size_t>(4 * i)];
                cr[chromaStart + i] = values[static_cast<std::size_t>(4 * i + 2)];
            }
        }
    }
}
