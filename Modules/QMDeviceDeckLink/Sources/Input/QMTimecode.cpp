#include <QMDeviceDeckLink/Input/QMTimecode.h>
#include <cstdio>

bool QMTimecode::usesDeckLinkHFRTCThreeDigitFrameField() const {
    return fullRateFrames != 0 && (sourceFormat == formatRP188HighFrameRate || anySlotResolution == 2) &&
           rateDenominator != 0 &&
           60 * static_cast<std::uint64_t>(rateDenominator) < static_cast<std::uint64_t>(rateNumerator);
}

std::string QMTimecode::toString() const {
    if (valid == 0) {
        return "--:--:--:--";
    }
    // The colon with bit 0 set is the drop-frame semicolon.
    const char separator = static_cast<char>(':' | (dropFrame != 0 ? 1 : 0));
    char text[16];
    std::snprintf(text, sizeof text,
                  usesDeckLinkHFRTCThreeDigitFrameField() ? "%02u:%02u:%02u%c%03u" : "%02u:%02u:%02u%c%02u",
                  unsigned{hours}, unsigned{minutes}, unsigned{seconds}, separator, unsigned{frames});
    return text;
}
