#pragma once
// The rasters of a take: the source raster every frame is cropped to (the full gate crops the
// sides) and the record raster it is encoded at (a record resize scales it down to 720, 1080 or
// 2160 lines, keeping the shape, with an even width).
// Pure function; any thread.

#include <array>
#include <cstdint>

struct QMEncodeGeometryRequest {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t pixelFormat = 0;
    // The record target height; 0 or any height other than 720, 1080 and 2160 records the source.
    std::int32_t targetHeight = 0;
    bool fullGateEnabled = false;
    // Crop fractions (left, right, top, bottom); only the sides crop here.
    std::array<double, 4> fullGateTuning{};
};

struct QMEncodeGeometry {
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::int32_t encodeWidth = 0;
    std::int32_t encodeHeight = 0;
    std::int32_t fullGateLeftCrop = 0;
    // False when the crop would leave fewer than 64 pixels: the full gate is off for this take.
    bool fullGateEnabled = false;
    bool recordResizeActive = false;
    // The resize reads 'v210' input.
    bool recordResizeWide = false;

    friend bool operator==(const QMEncodeGeometry&, const QMEncodeGeometry&) = default;
};

QMEncodeGeometry QMDeriveEncodeGeometry(const QMEncodeGeometryRequest& request);
