#pragma once
// The component range a DeckLink driver declares on the buffer it hands over: observed and counted,
// never trusted (the frame colour receipt's range never comes from it).
// QMReadDeckLinkComponentRange is pure. QMDeckLinkComponentRangeCounters lives in the capture
// device; its counters and once-flags are atomics, noted on the callback thread and read anywhere.

#include <QMMedia/QMPixelBuffer.h>
#include <atomic>
#include <cstdint>

enum class QMDeckLinkComponentRangeObservation : std::uint8_t {
    absent = 0,              // no buffer or no component-range attachment
    notFullRange = 1,        //
    vendorFullRange = 2,     // full range on a pixel format the vendor enumerates as full range
    unexpectedFullRange = 3, // full range on any other pixel format
};

QMDeckLinkComponentRangeObservation QMReadDeckLinkComponentRange(const QMPixelBuffer* buffer,
                                                                 std::uint32_t pixelFormat);

struct QMDeckLinkComponentRangeCounters {
    std::atomic<std::uint64_t> vendorEnumeratedFullRangeFrames{0};
    std::atomic<std::uint64_t> vendorUnexpectedFullRangeFrames{0};
    std::atomic<bool> vendorEnumeratedFullRangeLogged{false};
    std::atomic<bool> vendorUnexpectedFullRangeLogged{false};

    // Counts a full-range observation and logs the first of each kind for the device; answers
    // whether this call wrote the log line.
    bool noteDeckLinkComponentRangeObservation(QMDeckLinkComponentRangeObservation observation,
                                               std::uint32_t pixelFormat, std::uint64_t deviceIdentifier);
};
