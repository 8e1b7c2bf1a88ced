#pragma once
// Which installed DeckLink runtimes the engine uses, and how: the engine is written against one pinned
// interface revision (15.3); older runtimes from 12.0 are used through adapters, older ones still are
// refused. Pure functions of the runtime's API version (major in bits 24 to 31, minor in 16 to 23,
// patch in 8 to 15; 0 when it was not read). Any thread.

#include <cstdint>

// The band an installed runtime falls in; the bridge reports these values to the view layer.
enum QMDeckLinkRuntimeBand : std::int32_t {
    QMDeckLinkRuntimeBandUnavailable = 0,     // version 0 or negative: not read
    QMDeckLinkRuntimeBandBelowFloor = 1,      // below 12.0
    QMDeckLinkRuntimeBandLegacyAdapter = 2,   // 12.0 to 14.2.x: 14.2.1 input and output, adapted
    QMDeckLinkRuntimeBandLegacyAncillary = 3, // 14.3 to 15.2: current except the ancillary packets
    QMDeckLinkRuntimeBandPinned = 4,          // 15.3 and later 15.x
    QMDeckLinkRuntimeBandDocumented16 = 5,    // 16.x
    QMDeckLinkRuntimeBandNewer = 6,           // 17 and above
};

struct QMDeckLinkSDKCompatibility {
    // Which revision of the input or output interface an acquisition obtained.
    enum class InputInterfaceGeneration : std::uint8_t { none = 0, current = 1, legacy14_2_1 = 2 };
    enum class OutputInterfaceGeneration : std::uint8_t { none = 0, current = 1, legacy14_2_1 = 2 };

    static QMDeckLinkRuntimeBand classifyRuntime(std::int64_t runtimeAPIVersion);
    // Bands 4 to 6: the pinned interfaces are used as they are.
    static bool canUsePinnedABI(std::int64_t runtimeAPIVersion);
    // Bands 2 and 3: used through the legacy adapters.
    static bool canUseLegacyFallback(std::int64_t runtimeAPIVersion);
    // Either of the two; bands 0 and 1 are refused.
    static bool discoveryAllowed(std::int64_t runtimeAPIVersion);
    // The operator-facing description of the version's band (a static text).
    static const char* diagnosticLabel(std::int64_t runtimeAPIVersion);
};

// True when QM_DISABLE_DECKLINK is "1" or, in any letter case, "true", "yes" or "on": nothing in
// the system then calls a DeckLink runtime factory.
bool QMShouldSuppressDeckLinkFactories();
