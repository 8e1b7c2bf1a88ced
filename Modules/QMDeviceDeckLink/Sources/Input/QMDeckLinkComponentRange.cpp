#include "Input/QMDeckLinkComponentRange.h"

#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <cstdio>

namespace {

bool vendorEnumeratesFullRange(std::uint32_t pixelFormat) {
    return pixelFormat == 32 || pixelFormat == qmFourCC("BGRA") || pixelFormat == qmFourCC("R12B") ||
           pixelFormat == qmFourCC("R12L");
}

} // namespace

QMDeckLinkComponentRangeObservation QMReadDeckLinkComponentRange(const QMPixelBuffer* buffer,
                                                                 std::uint32_t pixelFormat) {
    if (buffer == nullptr) {
        return QMDeckLinkComponentRangeObservation::absent;
    }
    const auto range = buffer->attachment(kQMPixelFormatComponentRangeKey);
    if (!range) {
        return QMDeckLinkComponentRangeObservation::absent;
    }
    const std::string* text = QMAttachmentString(range->value);
    if (text == nullptr || *text != kQMPixelFormatComponentRange_FullRange) {
        return QMDeckLinkComponentRangeObservation::notFullRange;
    }
    return vendorEnumeratesFullRange(pixelFormat) ? QMDeckLinkComponentRangeObservation::vendorFullRange
                                                  : QMDeckLinkComponentRangeObservation::unexpectedFullRange;
}

bool QMDeckLinkComponentRangeCounters::noteDeckLinkComponentRangeObservation(
    QMDeckLinkComponentRangeObservation observation, std::uint32_t pixelFormat,
    std::uint64_t deviceIdentifier) {
    const bool vendor = observation == QMDeckLinkComponentRangeObservation::vendorFullRange;
    if (!vendor && observation != QMDeckLinkComponentRangeObservation::unexpectedFullRange) {
        return false;
    }
    (vendor ? vendorEnumeratedFullRangeFrames : vendorUnexpectedFullRangeFrames)
        .fetch_add(1, std::memory_order_relaxed);
    bool expected = false;
    if (!(vendor ? vendorEnumeratedFullRangeLogged : vendorUnexpectedFullRangeLogged)
             .compare_exchange_strong(expected, true)) {
        return false;
    }
    std::fprintf(
        stderr,
        "[QMDeckLink] CVPixelBuffer declares _FullRange on %s id=0x%llx pixelFormat=0x%x — observation "
        "only, the frame signal receipt is unchanged (BMD DEV-12014-A4)\n",
        vendor ? "a format the vendor enumerates as full range"
               : "a format the vendor enumerates as video range",
        static_cast<unsigned long long>(deviceIdentifier), static_cast<unsigned>(pixelFormat));
    return true;
}
