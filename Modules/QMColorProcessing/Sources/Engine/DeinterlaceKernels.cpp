#include "DeinterlaceKernels.h"

#include <array>

namespace deinterlace_kernels {

namespace {

using GroupSamples = std::array<std::uint32_t, 12>;

std::uint32_t readWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void writeWord(std::uint32_t word, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(word);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
    bytes[2] = static_cast<std::uint8_t>(word >> 16);
    bytes[3] = static_cast<std::uint8_t>(word >> 24);
}

// The twelve samples of a group in word order: Cb0 Y0 Cr0, Y1 Cb2 Y2, Cr2 Y3 Cb4, Y4 Cr4 Y5.
GroupSamples unpack(const std::uint8_t* group) {
    GroupSamples samples{};
    for (std::size_t w = 0; w < 4; ++w) {
        const std::uint32_t word = readWord(group + w * 4);
        samples[w * 3] = word & 0x3FFu;
        samples[w * 3 + 1] = (word >> 10) & 0x3FFu;
        samples[w * 3 + 2] = (word >> 20) & 0x3FFu;
    }
    return samples;
}

// Word-order positions of each pair's Y0, Y1, Cb and Cr.
constexpr std::array<std::array<std::size_t, 4>, 3> kPairPositions{
    {{1, 3, 0, 2}, {5, 7, 4, 6}, {9, 11, 8, 10}}};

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
        std::uint8_t* group = row + g * 16;
        GroupSamples value = unpack(group);
        const GroupSamples a = unpack(above + g * 16);
        const GroupSamples b = unpack(below + g * 16);
        bool changed = false;
        for (const auto& positions : kPairPositions) {
            if (combs(value[positions[0]], a[positions[0]], b[positions[0]], threshold10) ||
                combs(value[positions[1]], a[positions[1]], b[positions[1]], threshold10)) {
                for (const std::size_t p : positions) {
                    value[p] = mean(a[p], b[p]);
                }
                changed = true;
            }
        }
        // A group with nothing to mend keeps its words, unused top bits included.
        if (changed) {
            for (std::size_t w = 0; w < 4; ++w) {
                writeWord(value[w * 3] | (value[w * 3 + 1] << 10) | (value[w * 3 + 2] << 20), group + w * 4);
            }
        }
    }
}

} // namespace deinterlace_kernels
