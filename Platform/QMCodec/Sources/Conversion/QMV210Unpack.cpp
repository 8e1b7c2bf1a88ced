#include "Conversion/QMV210Unpack.h"

#include <QMMedia/Packed/V210PackedSamples.h>
#include <algorithm>
#include <span>

void QMUnpackV210(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanar422Destination& destination) {
    const std::int32_t chromaWidth = (width + 1) / 2;
    for (std::int32_t row = 0; row < height; ++row) {
        const auto* group =
            reinterpret_cast<const std::byte*>(source + static_cast<std::size_t>(row) * sourceStride);
        auto* luma = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(destination.luma) +
                                                      static_cast<std::size_t>(row) * destination.lumaStride);
        auto* cb = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(destination.cb) +
                                                    static_cast<std::size_t>(row) * destination.chromaStride);
        auto* cr = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(destination.cr) +
                                                    static_cast<std::size_t>(row) * destination.chromaStride);
        for (std::int32_t x = 0; x < width; x += kV210PixelsPerGroup, group += kV210BytesPerGroup) {
            const auto pairs =
                V210UnpackGroup(std::span<const std::byte, kV210BytesPerGroup>(group, kV210BytesPerGroup));
            const std::int32_t chromaStart = x / 2;
            const std::int32_t pairCount = std::min(3, chromaWidth - chromaStart);
            for (std::int32_t i = 0; i < pairCount; ++i) {
                const auto& pair = pairs[static_cast<std::size_t>(i)];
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
