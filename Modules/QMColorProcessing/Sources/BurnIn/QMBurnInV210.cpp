#include <QMColorProcessing/BurnIn/QMBurnInV210.h>
#include <QMMedia/Packed/V210PackedSamples.h>
#include <algorithm>
#include <cmath>

namespace burn_in_pixels {

V210Group unpackV210(const std::uint8_t* group) {
    const auto pairs = V210UnpackGroup(
        std::as_bytes(std::span<const std::uint8_t, kV210BytesPerGroup>(group, kV210BytesPerGroup)));
    V210Group samples;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        samples.y[pair * 2] = pairs[pair].y0;
        samples.y[pair * 2 + 1] = pairs[pair].y1;
        samples.cb[pair] = pairs[pair].cb;
        samples.cr[pair] = pairs[pair].cr;
    }
    return samples;
}

void packV210(const V210Group& samples, std::uint8_t* group) {
    std::array<QMYCbCrPair, 3> pairs;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        pairs[pair] = {samples.y[pair * 2], samples.y[pair * 2 + 1], samples.cb[pair], samples.cr[pair]};
    }
    V210PackGroup(pairs, std::as_writable_bytes(
                             std::span<std::uint8_t, kV210BytesPerGroup>(group, kV210BytesPerGroup)));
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
