#include "QMLegacyAncillaryAdapters.h"

namespace {

HRESULT handOutPacket(IDeckLinkAncillaryPacket** packet, auto&& call) {
    return qmDeckLinkHandOutWrapped<IDeckLinkAncillaryPacket, IDeckLinkAncillaryPacket_v15_2>(
        packet, call, [](com_ptr<IDeckLinkAncillaryPacket_v15_2> legacy) {
            return make_com_ptr<QMLegacyAncillaryPacketAdapter>(std::move(legacy));
        });
}

} // namespace

HRESULT QMLegacyAncillaryPacketAdapter::QueryInterface(REFIID iid, void** object) {
    return answerQuery(iid, object,
                       {{IID_IDeckLinkAncillaryPacket, static_cast<IDeckLinkAncillaryPacket*>(this)}});
}

HRESULT QMLegacyAncillaryPacketAdapter::GetBytes(BMDAncillaryPacketFormat format, const void** data,
                                                 std::uint32_t* size) {
    return legacy_->GetBytes(format, data, size);
}

HRESULT QMLegacyAncillaryPacketIteratorAdapter::QueryInterface(REFIID iid, void** object) {
    return answerQuery(
        iid, object,
        {{IID_IDeckLinkAncillaryPacketIterator, static_cast<IDeckLinkAncillaryPacketIterator*>(this)}});
}

HRESULT QMLegacyAncillaryPacketIteratorAdapter::Next(IDeckLinkAncillaryPacket** packet) {
    return handOutPacket(packet,
                         [&](IDeckLinkAncillaryPacket_v15_2** legacy) { return legacy_->Next(legacy); });
}

HRESULT QMLegacyAncillaryPacketsAdapter::QueryInterface(REFIID iid, void** object) {
    return answerQuery(
        iid, object,
        {{IID_IDeckLinkVideoFrameAncillaryPackets, static_cast<IDeckLinkVideoFrameAncillaryPackets*>(this)}});
}

HRESULT QMLegacyAncillaryPacketsAdapter::GetPacketIterator(IDeckLinkAncillaryPacketIterator** iterator) {
    return qmDeckLinkHandOutWrapped<IDeckLinkAncillaryPacketIterator, IDeckLinkAncillaryPacketIterator_v15_2>(
        iterator,
        [&](IDeckLinkAncillaryPacketIterator_v15_2** legacy) { return legacy_->GetPacketIterator(legacy); },
        [](com_ptr<IDeckLinkAncillaryPacketIterator_v15_2> legacy) {
            return make_com_ptr<QMLegacyAncillaryPacketIteratorAdapter>(std::move(legacy));
        });
}

HRESULT QMLegacyAncillaryPacketsAdapter::GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid,
                                                            IDeckLinkAncillaryPacket** packet) {
    return handOutPacket(packet, [&](IDeckLinkAncillaryPacket_v15_2** legacy) {
        return legacy_->GetFirstPacketByID(did, sdid, legacy);
    });
}
