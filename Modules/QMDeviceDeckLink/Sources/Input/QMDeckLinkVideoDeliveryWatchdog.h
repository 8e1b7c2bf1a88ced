#pragma once
// The watchdog that ends a take when the card keeps calling back with audio but no picture: each
// callback of an active, unpaused take is noted with the take it saw; a run of callbacks without a
// video frame longer than the limit asks for the take to end.
//
// The watchdog is a member of the capture device, used on the capture
// callback thread under the device's recordingBoundaryMutex.

#include <QMDeviceDeckLink/Input/QMDeckLinkVideoDeliveryReceipt.h>
#include <cstdint>

class QMDeckLinkVideoDeliveryWatchdog {
public:
    enum class Answer : std::uint8_t { keepGoing = 0, videoReturned = 1, terminate = 2, notApplicable = 3 };

    // See the class comment; now and limit in nanoseconds of one steady clock.
    Answer note(bool hasVideo, const QMDeckLinkVideoDeliveryReceipt& captured,
                const QMDeckLinkVideoDeliveryReceipt& current, bool currentIsActive, bool reset,
                std::uint64_t now, std::uint64_t limit);
    bool nilRunOpen() const { return nilRunStart_ != 0; }

private:
    QMDeckLinkVideoDeliveryReceipt last_;
    std::uint64_t nilRunStart_ = 0; // 0: no run open
};
