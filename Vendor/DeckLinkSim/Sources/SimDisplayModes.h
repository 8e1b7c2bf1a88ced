#pragma once
// The display modes the simulated cards know: code, name, raster, rate, field dominance.

#include <QMDeckLinkSDK/DeckLinkTypes.h>

#include <optional>
#include <span>
#include <string_view>

// Exact products of 64-bit times and rates.
__extension__ typedef __int128 SimInt128;

struct SimModeInfo {
    BMDDisplayMode mode;
    std::string_view name;
    long width;
    long height;
    BMDTimeValue frameDuration;
    BMDTimeScale timeScale;
    BMDFieldDominance dominance;
    BMDDisplayModeFlags flags;

    std::int64_t frameNanoseconds() const { return frameDuration * 1'000'000'000 / timeScale; }
    // Nanoseconds from stream start to the start of frame index (exact, no accumulated rounding).
    std::int64_t nanosecondsAtFrame(std::int64_t index) const {
        return static_cast<std::int64_t>(static_cast<SimInt128>(index) * frameDuration * 1'000'000'000 / timeScale);
    }
};

std::span<const SimModeInfo> simDisplayModes();
std::optional<SimModeInfo> simFindDisplayMode(BMDDisplayMode mode);
std::optional<BMDDisplayMode> simDisplayModeFromText(std::string_view text);

// Bytes per row of a pixel format at a width (0 for formats the simulator cannot produce).
long simRowBytes(BMDPixelFormat format, long width);
