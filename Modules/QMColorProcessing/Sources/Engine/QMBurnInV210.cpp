#include <QMColorProcessing/QMBurnInV210.h>
#include <algorithm>
#include <cmath>

namespace burn_in_pixels {

namespace {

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

std::uint16_t sample(std::uint32_t word, int index) {
    return static_cast<std::uint16_t>((word >> (10 * index)) & 0x3FFu);
}

std::uint32_t word(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    return (a & 0x3FFu) | ((b & 0x3FFu) << 10) | ((static_cast<std::uint32_t>(c) & 0x3FFu) << 20);
}

} // namespace

V210Group unpackV210(const std::uint8_t* group) {
    const std::uint32_t w0 = readWord(group);
    const std::uint32_t w1 = readWord(group + 4);
    const std::uint32_t w2 = readWord(group + 8);
    const std::uint32_t w3 = readWord(group + 12);
    V210Group samples;
    samples.cb[0] = sample(w0, 0);
    samples.y[0] = sample(w0, 1);
    samples.cr[0] = sample(w0, 2);
    samples.y[1] = sample(w1, 0);
    samples.cb[1] = sample(w1, 1);
    samples.y[2] = sample(w1, 2);
    samples.cr[1] = sample(w2, 0);
    samples.y[3] = sample(w2, 1);
    samples.cb[2] = sample(w2, 2);
    samples.y[4] = sample(w3, 0);
    samples.cr[2] = sample(w3, 1);
    samples.y[5] = sample(w3, 2);
    return samples;
}

void packV210(const V210Group& samples, std::uint8_t* group) {
    writeWord(word(samples.cb[0], samples.y[0], samples.cr[0]), group);
    writeWord(word(samples.y[1], samples.cb[1], samples.y[2]), group + 4);
    writeWord(word(samples.cr[1], samples.y[3], samples.cb[2]), group + 8);
    writeWord(word(samples.y[4], samples.cr[2], samples.y[5]), group + 12);
}

V210Sample sampleV210(const std::uint8_t* row, std::int64_t x, std::int64_t width) {
    const std::int64_t clamped = std::clamp<std::int64_t>(x, 0, std::max<std::int64_t>(width - 1, 0));
    const V210Group group = unpackV210(row + (clamped / 6) * 16);
    const auto inGroup = static_cast<std::size_t>(clamped % 6);
    const std::size_t pair = inGroup / 2;
    return {group.y[inGroup], group.cb[pair], group.cr[pair]};
}

std::int64_t mappedCoord(std::int64_t i, std::int64_t n, double scale, bool flip) {
    if (n <= 1) {
        return 0;
    }
    const double centre = static_cast<double>(n - 1) / 2.0;
    // A scale that is not finite zooms nothing, as does any scale below 1.
    const double zoom = std::isfinite(scale) ? std::max(scale, 1.0) : 1.0;
    double v = centre + (static_cast<double>(i) - centre) / zoom;
    if (flip) {
        v = static_cast<double>(n - 1) - v;
    }
    // Large indexes clamp before rounding so the conversion stays defined.
    v = std::clamp(v, 0.0, static_cast<double>(n - 1));
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::round(v)), 0, n - 1);
}

} // namespace burn_in_pixels
