#pragma once
// The lattice read from a `.cube` text, before it becomes a LUT3D.
// Value type; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LUTCubeParseResult {
    // Lattice points per axis, 2 to 256.
    std::int64_t size = 0;
    // The text of the TITLE line; absent when the text has none.
    std::optional<std::string> title;
    // Red, green, blue, alpha (always 1) per lattice point; red index fastest, then green, then blue.
    std::vector<float> rgbaFloat32;

    friend bool operator==(const LUTCubeParseResult&, const LUTCubeParseResult&) = default;
};
