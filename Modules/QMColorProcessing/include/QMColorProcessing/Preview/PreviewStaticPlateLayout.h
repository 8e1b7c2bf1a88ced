#pragma once
// The layout of an 8-bit four-channel still plate (4 bytes per pixel, rows back to back) for the
// preview's 2D texture, or none when the plate is too large. Integer arithmetic with explicit
// overflow checks. A plain value; any thread.

#include <cstdint>
#include <optional>

struct PreviewStaticPlateLayout {
    // The largest 2D texture side the preview accepts.
    static constexpr std::int64_t maximumTextureDimension2D = 16384;

    std::int64_t rowBytes = 0;
    std::int64_t totalBytes = 0;

    // None when the width, height or maximum dimension is below 1, a side exceeds the maximum
    // dimension, a product overflows, or the total exceeds the allocation limit when one is given.
    static std::optional<PreviewStaticPlateLayout>
    resolve(std::int64_t width, std::int64_t height,
            std::int64_t maximumDimension = maximumTextureDimension2D,
            std::optional<std::uint64_t> maximumAllocationBytes = {});

    friend constexpr bool operator==(const PreviewStaticPlateLayout&,
                                     const PreviewStaticPlateLayout&) = default;
};
