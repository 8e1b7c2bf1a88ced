#include "Input/QMAncillaryPacketsAcquisition.h"

#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>

HRESULT QMDeckLinkAcquireCurrentAncillaryPackets(IDeckLinkVideoFrame* frame,
                                                 com_ptr<IDeckLinkVideoFrameAncillaryPackets>& packets,
                                                 bool* legacy) {
    packets = nullptr;
    if (legacy != nullptr) {
        *legacy = true;
    }
    if (frame == nullptr) {
        return E_POINTER;
    }
    void* raw = nullptr;
    const HRESULT result = frame->QueryInterface(IID_IDeckLinkVideoFrameAncillaryPackets, &raw);
    if (result != S_OK) {
        return result;
    }
    if (raw == nullptr) {
        return E_FAIL;
    }
    packets = com_ptr<IDeckLinkVideoFrameAncillaryPackets>::adopt(
        static_cast<IDeckLinkVideoFrameAncillaryPackets*>(raw));
    if (legacy != nullptr) {
        *legacy = false;
    }
    return S_OK;
}
