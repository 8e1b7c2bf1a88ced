#include "Deinterlace/DeinterlaceKernels.h"

#include <QMMedia/Packed/V210PackedSamples.h>
#include <span>

namespace deinterlace_kernels {

namespace {

// A 16-byte group of the row, as the v210 sample helpers take it.
std::span<const std::byte, kV210BytesPerGroup> groupAt(const std::uint8_t* bytes) {
    return std::as_bytes(std::span<const std::uint8_t, kV210BytesPerGroup>(bytes, kV210BytesPerGroup));
}

} // namespace

void bgraRow(std::uint8_t* row, const std::uint8_t* above, const std::uint8_t* below, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* pixel = row + x * 4;
        const std::uint8_t* a = above + x * 4;
        const std::uint8_t* b = below + x * 4;
        if (combs(pixel[0], a[0], b[0], threshold8) || combs(pixel[1], a[1], b[1], threshold8) ||
            combs(pixel[2], a[2], b[2], threshold8)) {
            for (std::size_t c = 0; c < 4; ++c) {
                pixel[c] = static_cast<std::uint8_t>(mean(a[c], b[c]));
            }
        }
    }
}

void uyvyRow(std::uint8_t* row, const std::uint8_t* above, const std::uint8_t* below, std::size_t pairs) {
    for (std::size_t x = 0; x < pairs; ++x) {
        std::uint8_t* pair = row + x * 4;
        const std::uint8_t* a = above + x * 4;
        const std::uint8_t* b = below + x * 4;
        if (combs(pair[1], a[1], b[1], threshold8) || combs(pair[3], a[3], b[3], threshold8)) {
            for (std::size_t c = 0; c < 4; ++c) {
                pair[c] = static_cast<std::uint8_t>(mean(a[c], b[c]));
            }
        }
    }
}

void v210Row(std::uint8_t* row, const std::uint8_t* above, const std::uint8_t* below, std::size_t groups) {
    for (std::size_t g = 0; g < groups; ++g) {
        std::uint8_t* group = row + g * kV210BytesPerGroup;
        auto value = V210UnpackGroup(groupAt(group));
        const auto a = V210UnpackGroup(groupAt(above + g * kV210BytesPerGroup));
        const auto b = V210UnpackGroup(groupAt(below + g * kV210BytesPerGroup));
        bool changed = false;
        for (std::size_t p = 0; p < value.size(); ++p) {
            if (combs(value[p].y0, a[p].y0, b[p].y0, threshold10) ||
                combs(value[p].y1, a[p].y1, b[p].y1, threshold10)) {
                value[p] = {static_cast<std::uint16_t>(mean(a[p].y0, b[p].y0)),
                            static_cast<std::uint16_t>(mean(a[p].y1, b[p].y1)),
                            static_cast<std::uint16_t>(mean(a[p].cb, b[p].cb)),
                            static_cast<std::uint16_t>(mean(a[p].cr, b[p].cr))};
                changed = true;
            }
        }
        // A group with nothing to mend keeps its words, unused top bits included.
        if (changed) {
            V210PackGroup(value, std::as_writable_bytes(
                                     std::span<std::uint8_t, kV210BytesPerGroup>(group, kV210BytesPerGroup)));
        }
    }
}

} // namespace deinterlace_kernels
