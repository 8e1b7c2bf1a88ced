#pragma once
// DeckLink input connector codes. A code is one bit; a device reports the connectors it supports as
// a mask of several. A source's inputConnectionPref holds one code, 0 while none was chosen.
// Pure; any thread.

#include <cstdint>
#include <string>
#include <vector>

struct DeckLinkCaptureConnector {
    // Above 0, below 2^32 and exactly one bit set.
    static bool isExact(std::int64_t code);
    // Each set bit among bits 0 to 31, lowest first, as its code; none for a mask of 0 or less.
    // Bits above 31 are ignored.
    static std::vector<std::int64_t> choices(std::int64_t supportedMask);
    // "SDI", "HDMI", ... for the known codes, else "Connector " and the code in decimal.
    static std::string label(std::int64_t code);
};
