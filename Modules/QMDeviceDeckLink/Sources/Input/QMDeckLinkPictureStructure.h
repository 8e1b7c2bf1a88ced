#pragma once
// The writers' picture structure code of a DeckLink field dominance: -3 fields (either order), -2
// progressive, -4 progressive segmented frame, -1 unknown. A pure function; any thread.

#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <cstdint>

constexpr std::int32_t QMDeckLinkPictureStructureForDominance(BMDFieldDominance dominance) {
    switch (dominance) {
    case bmdLowerFieldFirst:
    case bmdUpperFieldFirst:
        return -3;
    case bmdProgressiveFrame:
        return -2;
    case bmdProgressiveSegmentedFrame:
        return -4;
    default:
        return -1;
    }
}
