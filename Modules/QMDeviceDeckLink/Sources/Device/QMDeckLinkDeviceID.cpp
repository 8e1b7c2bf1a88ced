#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeviceDeckLink/Device/QMDeckLinkDeviceID.h>

std::int64_t QMRuntimeDeckLinkIDFromVendor(std::int64_t vendorID) {
    const std::int64_t masked = vendorID & kQMDeckLinkDeviceIDMask;
    return masked == 0 ? 1 : masked;
}

std::int64_t QMDeckLinkDeviceIDOf(IDeckLink* deckLink) {
    if (deckLink == nullptr) {
        return 0;
    }
    com_ptr<IDeckLinkProfileAttributes> attributes;
    if (com_ptr<IDeckLink>::retain(deckLink).query(IID_IDeckLinkProfileAttributes, attributes) != S_OK) {
        return 0;
    }
    std::int64_t value = 0;
    if (attributes->GetInt(BMDDeckLinkPersistentID, &value) == S_OK) {
        return QMRuntimeDeckLinkIDFromVendor(value);
    }
    value = 0;
    if (attributes->GetInt(BMDDeckLinkTopologicalID, &value) == S_OK) {
        return QMRuntimeDeckLinkIDFromVendor(value);
    }
    return 0;
}
