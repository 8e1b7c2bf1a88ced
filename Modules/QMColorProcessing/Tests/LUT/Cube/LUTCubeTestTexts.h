#pragma once
// Builders of `.cube` texts for the LUT tests.

#include <cstdint>
#include <string>

// "LUT_3D_SIZE n" followed by `rows` identity rows (each value index / (n - 1)), lines ending in
// `lineEnd`.
inline std::string identityCubeText(std::int64_t n, std::int64_t rows, const std::string& lineEnd = "\n") {
    std::string text = "LUT_3D_SIZE " + std::to_string(n) + lineEnd;
    const double step = 1.0 / static_cast<double>(n - 1);
    for (std::int64_t i = 0; i < rows; ++i) {
        const auto r = i % n, g = (i / n) % n, b = (i / (n * n)) % n;
        text += std::to_string(static_cast<double>(r) * step) + " " +
                std::to_string(static_cast<double>(g) * step) + " " +
                std::to_string(static_cast<double>(b) * step) + lineEnd;
    }
    return text;
}

// Eight identity rows of a 2-point lattice.
inline std::string eightRows() {
    return "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
}
