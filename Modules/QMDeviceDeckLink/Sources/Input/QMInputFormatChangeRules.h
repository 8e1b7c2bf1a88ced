#pragma once
// The pure rules an input format change decides with: which field dominance the input really has,
// the picture structure a writer is told, whether a take's structure changed, whether a display
// mode's frame rate is one the engine can record, and the text that names a recording format.
// Pure functions of their arguments; any thread.

#include "Input/QMDeckLinkCaptureMetadata.h"

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <cstdint>
#include <string>

namespace QMDeckLinkFrameSignalMetadata {

// The dominance the engine trusts for the input. Progressive and PsF look alike on 1920x1080 and on
// any 2048-wide picture: there the capability receipt decides (PsF detection supported keeps the
// runtime's value; not supported takes the read-back 0 progressive, 1 PsF; anything else gives 0).
// Elsewhere the four known dominances stay and every other code becomes 0.
BMDFieldDominance exactInputFieldDominance(long width, long height, BMDFieldDominance dominance,
                                           const TransportCapabilityReceipt& capabilities);

} // namespace QMDeckLinkFrameSignalMetadata

namespace QMDeckLinkRecordingSignalAdmission {

// -1 unknown (0 or an unknown code), -3 interlaced (either field first), -2 progressive or PsF.
std::int64_t writerPictureStructureHint(BMDFieldDominance dominance);

} // namespace QMDeckLinkRecordingSignalAdmission

// Both dominances known and different.
bool QMRecordingFieldDominanceChanged(BMDFieldDominance previous, BMDFieldDominance current);

struct QMCaptureFrameRateRational {
    enum class Kind { unknown, exact, invalid };
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
    Kind kind = Kind::unknown;

    // Both 0: unknown. Not positive, below 1 or above 120 frames per second: invalid. Exact when the
    // reduced rate fits 32 bits on both sides.
    static QMCaptureFrameRateRational resolve(std::int64_t timeScale, std::int64_t frameDuration);
};

// "<width>×<height> <structure> <time scale>/<frame duration>", structure "i BFF", "p", "PsF",
// "i TFF" or "?".
std::string QMRecordingFormatText(long width, long height, BMDFieldDominance dominance,
                                  std::int64_t timeScale, std::int64_t frameDuration);
