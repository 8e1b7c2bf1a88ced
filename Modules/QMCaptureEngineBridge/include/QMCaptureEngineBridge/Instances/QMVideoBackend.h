#pragma once
// The capture backends a device instance belongs to. Values are fixed: the view layer stores them.
// Constants only; any thread.

#include <cstdint>

enum class QMVideoBackend : std::int64_t {
    deckLink = 0,
    aja = 1,
    uvc = 2,
    ndi = 3,
};
