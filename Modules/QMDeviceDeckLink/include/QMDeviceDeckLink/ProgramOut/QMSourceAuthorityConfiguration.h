#pragma once
// The input configuration a program-out feed is opened for: the capture side proposes it once enough
// exact frames agree, and the output side opens its feed only for exactly this configuration.
// A plain value; any thread.

#include <cstdint>

// What the output side may learn of the source's format beyond the configuration; the capture side
// leaves it empty.
struct QMSourceFormatHint {
    std::uint32_t displayMode = 0;
    std::uint32_t pixelFormat = 0;
    friend bool operator==(const QMSourceFormatHint&, const QMSourceFormatHint&) = default;
};

struct QMSourceAuthorityConfiguration {
    std::uint64_t sourceAuthorityEpoch = 0;
    std::int64_t activeVideoInputConnection = -1; // -1 none
    std::int32_t width = 0;
    std::int32_t height = 0;
    double frameRate = 0;
    std::int64_t pictureStructureHint = -1; // -1 none
    std::uint64_t timeScale = 0;
    std::uint64_t frameDuration = 0;
    bool progressive = false;
    QMSourceFormatHint formatHint;

    // Every member equal.
    bool equals(const QMSourceAuthorityConfiguration& other) const { return *this == other; }
    // A configuration an output could open for: a held epoch, a picture, a known structure and a
    // positive, finite rate with its timing.
    bool isAdmissible() const;
    friend bool operator==(const QMSourceAuthorityConfiguration&,
                           const QMSourceAuthorityConfiguration&) = default;
};

// The format word of a frame: its display mode in the upper 32 bits and its capture pixel format in the
// lower 32 bits, or 1 when both are 0 (so a frame always has a non-zero word).
std::uint64_t QMProgramOutFormatWord(std::uint32_t displayMode, std::uint32_t pixelFormat);
