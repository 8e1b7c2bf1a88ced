#pragma once
// The byte layout of a LUT lattice as one 3D texture of RGBA 32-bit float texels: x is the red
// index, y the green index, z the blue index.
// Value type; any thread.

#include <cstdint>
#include <optional>

struct LUT3DMetalUploadLayout {
    std::int64_t expectedFloatCount = 0; // n³ × 4
    std::int64_t bytesPerRow = 0;        // n × 16
    std::int64_t bytesPerImage = 0;      // n² × 16
    std::int64_t totalByteCount = 0;     // n³ × 16

    // Absent when the size is outside 2...256, the count is negative or it is not size³ × 4.
    static std::optional<LUT3DMetalUploadLayout> make(std::int64_t size, std::int64_t rgbaFloatCount);

    friend bool operator==(const LUT3DMetalUploadLayout&, const LUT3DMetalUploadLayout&) = default;
};
