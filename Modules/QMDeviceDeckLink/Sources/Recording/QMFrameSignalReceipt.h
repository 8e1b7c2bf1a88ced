#pragma once
// The colour receipt of one captured frame, as the recording path carries it from the frame callback
// to the writers. The recording code only stores and hands it on; the colour reading fills it.
// A plain value: copy it freely; any thread.

#include <cstdint>

struct QMFrameSignalReceipt {
    bool valid = false;
    bool declared = false;
    std::uint8_t pixelDisposition = 0; // 1 preserved
    std::uint32_t invalidReason = 0;
    std::uint32_t presentedProvenance = 0;
    std::uint32_t observedProvenance = 0;
    friend bool operator==(const QMFrameSignalReceipt&, const QMFrameSignalReceipt&) = default;
};
