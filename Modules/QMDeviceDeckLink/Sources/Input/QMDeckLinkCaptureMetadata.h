#pragma once
// A DeckLink input's colour turned into frame colour receipts: the display-mode receipt made when
// the input format is set or changes, the per-frame receipt read from the frame's colour metadata
// on top of it, and the writer colour space a receipt stands for.
// Pure functions of their arguments; the frame is only read. Called on the DeckLink callback thread
// (per frame) and on the format-change and capture-start paths.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <cstdint>

namespace QMDeckLinkFrameSignalMetadata {

// Capability codes of the active profile: 0 supported, 1 not supported, 2 not implemented, 3 the
// query failed. All 3 when no profile snapshot is current.
struct TransportCapabilityReceipt {
    std::uint8_t colorspaceMetadata = 3;
    std::uint8_t hdrMetadata = 3;
    std::uint8_t psfDetection = 3;
    std::uint8_t psfReadBack = 3;
    friend bool operator==(const TransportCapabilityReceipt&, const TransportCapabilityReceipt&) = default;
};

} // namespace QMDeckLinkFrameSignalMetadata

// The writer's colour space codes (the engine's colour space of a recording source).
enum class QMWriterSourceColorSpace : std::int32_t {
    rec709 = 0,
    rec601_525 = 1,
    rec2020 = 2,
    rec2020PQ = 3,
    rec2020HLG = 4,
    p3D65 = 5,
    rec601_625 = 7,
};

namespace QMDeckLinkCaptureMetadata {

// The receipt of the display mode's colour-space flags (Rec.601, Rec.709, Rec.2020).
QMFrameSignalReceipt displayModeSignalReceipt(long width, long height, BMDDisplayModeFlags flags);

// The frame's receipt from its colour metadata over the base (the device's display-mode receipt).
// No frame gives no receipt.
QMFrameSignalReceipt
readSignalReceipt(IDeckLinkVideoInputFrame* frame, const QMFrameSignalReceipt& base,
                  const QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt& capabilities);

// The writer colour space of a declared receipt; detected is false (and the result rec709) for
// anything it cannot name.
QMWriterSourceColorSpace detectedColorSpace(const QMFrameSignalReceipt& receipt, bool& detected);

} // namespace QMDeckLinkCaptureMetadata
