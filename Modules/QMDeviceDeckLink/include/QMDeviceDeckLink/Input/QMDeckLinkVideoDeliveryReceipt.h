#pragma once
// Which take a capture callback saw when it began: the I/O state, the lifecycle generation, the take's
// stop entry and the pause state word, read in that order. Work the callback does later (the delivery
// watchdog, the signal-loss grace and its expiry, the media hand-over) compares it with a fresh
// receipt and acts only while the two match exactly. A plain value, copied freely; any thread.

#include <QMDeviceDeckLink/Device/QMDeviceIOState.h>
#include <cstdint>

struct QMDeckLinkVideoDeliveryReceipt {
    QMDeviceIOState ioState = QMDeviceIOState::idle;
    std::uint64_t lifecycleGeneration = 0;
    std::uint64_t stopEntry = 0;
    std::uint64_t pauseState = 0;

    bool exactlyMatches(const QMDeckLinkVideoDeliveryReceipt& other) const { return *this == other; }
    // Recording, with a generation and a take, and the pause bit (bit 0 of the pause word) clear.
    bool isActiveUnpausedTake() const {
        return ioState == QMDeviceIOState::recording && lifecycleGeneration != 0 && stopEntry != 0 &&
               (pauseState & 1) == 0;
    }
    friend bool operator==(const QMDeckLinkVideoDeliveryReceipt&,
                           const QMDeckLinkVideoDeliveryReceipt&) = default;
};

// What one capture callback tells the signal-loss grace.
enum class QMDeckLinkSignalLossGraceObservation : std::int32_t {
    signalLost = 0,    // a frame flagged without input source
    signalPresent = 1, // a frame with input
    noVideo = 2,       // a callback without a video frame
};
