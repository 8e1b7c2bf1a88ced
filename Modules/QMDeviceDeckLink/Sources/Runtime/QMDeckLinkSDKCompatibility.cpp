#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>

namespace {

constexpr std::int64_t kLegacyFloor = 0x0C000000;             // 12.0
constexpr std::int64_t kCurrentInputOutput = 0x0E030000;      // 14.3
constexpr std::int64_t kCurrentAncillaryPackets = 0x0F030000; // 15.3

const char* labelOfBand(QMDeckLinkRuntimeBand band) {
    switch (band) {
    case QMDeckLinkRuntimeBandUnavailable:
        return "unavailable (driver API not queried)";
    case QMDeckLinkRuntimeBandBelowFloor:
        return "unsupported: Desktop Video older than 12.0 (legacy fallback floor)";
    case QMDeckLinkRuntimeBandLegacyAdapter:
        return "legacy fallback band: Desktop Video 12.0-14.2.x speaks the v14_2_1 input/output ABI; full "
               "versioned-IID adapter required";
    case QMDeckLinkRuntimeBandLegacyAncillary:
        return "legacy fallback band: Desktop Video 14.3-15.2 speaks the current IIDs except the _v15_2 "
               "ancillary-packet interfaces; ancillary adapter required";
    case QMDeckLinkRuntimeBandPinned:
        return "compatible: pinned DeckLink 15.3 interface ABI";
    case QMDeckLinkRuntimeBandDocumented16:
        return "documented SDK/API/ABI contract confirmed for pinned DeckLink 15.3 IID ABI on Desktop Video "
               "16.x; native 16-header rebase and hardware validation pending";
    case QMDeckLinkRuntimeBandNewer:
        return "newer Desktop Video admitted with warning: app uses pinned DeckLink 15.3 IID ABI; actual "
               "QueryInterface/capability checks remain required; hardware validation pending";
    }
    return "unknown";
}

} // namespace

QMDeckLinkRuntimeBand QMDeckLinkSDKCompatibility::classifyRuntime(std::int64_t version) {
    if (version <= 0) {
        return QMDeckLinkRuntimeBandUnavailable;
    }
    if (version < kLegacyFloor) {
        return QMDeckLinkRuntimeBandBelowFloor;
    }
    if (version < kCurrentInputOutput) {
        return QMDeckLinkRuntimeBandLegacyAdapter;
    }
    if (version < kCurrentAncillaryPackets) {
        return QMDeckLinkRuntimeBandLegacyAncillary;
    }
    const std::int64_t major = (version >> 24) & 0xFF;
    return major <= 15   ? QMDeckLinkRuntimeBandPinned
           : major == 16 ? QMDeckLinkRuntimeBandDocumented16
                         : QMDeckLinkRuntimeBandNewer;
}

bool QMDeckLinkSDKCompatibility::canUsePinnedABI(std::int64_t version) {
    const QMDeckLinkRuntimeBand band = classifyRuntime(version);
    return band == QMDeckLinkRuntimeBandPinned || band == QMDeckLinkRuntimeBandDocumented16 ||
           band == QMDeckLinkRuntimeBandNewer;
}

bool QMDeckLinkSDKCompatibility::canUseLegacyFallback(std::int64_t version) {
    const QMDeckLinkRuntimeBand band = classifyRuntime(version);
    return band == QMDeckLinkRuntimeBandLegacyAdapter || band == QMDeckLinkRuntimeBandLegacyAncillary;
}

bool QMDeckLinkSDKCompatibility::discoveryAllowed(std::int64_t version) {
    return canUsePinnedABI(version) || canUseLegacyFallback(version);
}

const char* QMDeckLinkSDKCompatibility::diagnosticLabel(std::int64_t version) {
    return labelOfBand(classifyRuntime(version));
}

bool QMShouldSuppressDeckLinkFactories() {
    return QMDeckLinkRuntime::disabledByEnvironment();
}
