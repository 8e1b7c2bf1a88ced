#include <QMMedia/Packed/V210PackedSamples.h>
#include <cstring>

namespace {

std::uint32_t readWord(const std::byte* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void writeWord(std::byte* bytes, std::uint32_t word) {
    for (int index = 0; index < 4; ++index) {
        bytes[index] = static_cast<std::byte>((word >> (8 * index)) & 0xFF);
    }
}

std::uint16_t sample(std::uint32_t word, int slot) {
    return static_cast<std::uint16_t>((word >> (10 * slot)) & 0x3FF);
}

std::uint32_t word(std::uint16_t first, std::uint16_t second, std::uint16_t third) {
    return (static_cast<std::uint32_t>(first) & 0x3FF) |
           ((static_cast<std::uint32_t>(second) & 0x3FF) << 10) |
           ((static_cast<std::uint32_t>(third) & 0x3FF) << 20);
}

void writeSample16(std::byte* bytes, std::uint16_t tenBit) {
    const auto widened = static_cast<std::uint16_t>((tenBit & 0x3FF) << 6);
    bytes[0] = static_cast<std::byte>(widened & 0xFF);
    bytes[1] = static_cast<std::byte>(widened >> 8);
}

} // namespace

std::array<QMYCbCrPair, 3> V210UnpackGroup(std::span<const std::byte, kV210BytesPerGroup> group) {
    const std::uint32_t w0 = readWord(group.data());
    const std::uint32_t w1 = readWord(group.data() + 4);
    const std::uint32_t w2 = readWord(group.data() + 8);
    const std::uint32_t w3 = readWord(group.data() + 12);
    return {QMYCbCrPair{sample(w0, 1), sample(w1, 0), sample(w0, 0), sample(w0, 2)},
            QMYCbCrPair{sample(w1, 2), sample(w2, 1), sample(w1, 1), sample(w2, 0)},
            QMYCbCrPair{sample(w3, 0), sample(w3, 2), sample(w2, 2), sample(w3, 1)}};
}

void V210PackGroup(const std::array<QMYCbCrPair, 3>& pairs, std::span<std::byte, kV210BytesPerGroup> group) {
    writeWord(group.data(), word(pairs[0].cb, pairs[0].y0, pairs[0].cr));
    writeWord(group.data() + 4, word(pairs[0].y1, pairs[1].cb, pairs[1].y0));
    writeWord(group.data() + 8, word(pairs[1].cr, pairs[1].y1, pairs[2].cb));
    writeWord(group.data() + 12, word(pairs[2].y0, pairs[2].cr, pairs[2].y1));
}

QMYCbCrPair V210UnpackUYVYPair(std::span<const std::byte, 4> pair) {
    return {static_cast<std::uint16_t>(pair[1]), static_cast<std::uint16_t>(pair[3]),
            static_cast<std::uint16_t>(pair[0]), static_cast<std::uint16_t>(pair[2])};
}

void V210PackUYVYPair(const QMYCbCrPair& pair, std::span<std::byte, 4> bytes) {
    bytes[0] = static_cast<std::byte>(pair.cb & 0xFF);
    bytes[1] = static_cast<std::byte>(pair.y0 & 0xFF);
    bytes[2] = static_cast<std::byte>(pair.cr & 0xFF);
    bytes[3] = static_cast<std::byte>(pair.y1 & 0xFF);
}

bool V210WidenRowToV216(std::span<const std::byte> v210Row, std::uint32_t width,
                        std::span<std::byte> v216Row) {
    const std::size_t groups =
        (static_cast<std::size_t>(width) + kV210PixelsPerGroup - 1) / kV210PixelsPerGroup;
    if (width % 2 != 0 || v210Row.size() < groups * kV210BytesPerGroup ||
        v216Row.size() < static_cast<std::size_t>(width) * 4) {
        return false;
    }
    const std::uint32_t pairCount = width / 2;
    for (std::size_t group = 0; group < groups; ++group) {
        // Each group is unpacked once for its three pairs.
        const auto pairs =
            V210UnpackGroup(v210Row.subspan(group * kV210BytesPerGroup).first<kV210BytesPerGroup>());
        for (std::uint32_t slot = 0; slot < 3; ++slot) {
            const std::uint32_t pairIndex = static_cast<std::uint32_t>(group) * 3 + slot;
            if (pairIndex >= pairCount) {
                break;
            }
            const QMYCbCrPair& pair = pairs[slot];
            std::byte* out = v216Row.data() + static_cast<std::size_t>(pairIndex) * 8;
            writeSample16(out, pair.cb);
            writeSample16(out + 2, pair.y0);
            writeSample16(out + 4, pair.cr);
            writeSample16(out + 6, pair.y1);
        }
    }
    return true;
}
