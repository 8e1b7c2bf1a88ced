#pragma once
// The platform colour names a frame's colour evidence is compared against: colour space names and
// the text values of the primaries, matrix and transfer tags. Comparison is exact text equality.
// Constants; any thread.

#include <string_view>

enum class QMFrameSignalCanonicalName {
    cgITUR709,
    cgITUR2020,
    cgITUR2100PQ,
    cgITUR2100HLG,
    cgDisplayP3,
    primaries709,
    primaries2020,
    primariesSMPTEC,
    primariesEBU3213,
    primariesP3D65,
    matrix709,
    matrix601,
    matrix2020,
    transfer709,
    transfer2020,
    transferSRGB,
    transferPQ,
    transferHLG,
};

// Names that only some platform versions know.
enum class QMFrameSignalAvailableCanonicalName {
    cgCoreMedia709,
};

std::string_view QMFrameSignalCanonicalNameValue(QMFrameSignalCanonicalName name);
std::string_view QMFrameSignalAvailableCanonicalNameValue(QMFrameSignalAvailableCanonicalName name);
