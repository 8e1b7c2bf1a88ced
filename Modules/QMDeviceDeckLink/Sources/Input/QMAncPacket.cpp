#include "Input/QMAncPacket.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>

#include <RulesCore/qm_core_output_rules.h>
#include <cstdio>

std::vector<QMAncPacket> QMReadAncillaryPackets(IDeckLinkVideoInputFrame* frame) {
    std::vector<QMAncPacket> packets;
    com_ptr<IDeckLinkVideoFrameAncillaryPackets> set;
    bool legacy = true;
    if (QMDeckLinkAcquireAncillaryPackets(frame, set, &legacy) != S_OK || !set) {
        return packets;
    }
    com_ptr<IDeckLinkAncillaryPacketIterator> iterator;
    if (set->GetPacketIterator(iterator.put()) != S_OK || !iterator) {
        return packets;
    }
    while (packets.size() < kQMAncPacketsPerFrameLimit) {
        com_ptr<IDeckLinkAncillaryPacket> packet;
        if (iterator->Next(packet.put()) != S_OK || !packet) {
            break;
        }
        QMAncPacket record;
        record.did = packet->GetDID();
        record.sdid = packet->GetSDID();
        record.line = static_cast<std::uint16_t>(packet->GetLineNumber());
        record.hanc = packet->GetDataSpace() == bmdAncillaryDataSpaceHANC;
        record.dataStreamIndex = packet->GetDataStreamIndex();
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        if (packet->GetBytes(bmdAncillaryPacketFormatUInt8, &bytes, &size) == S_OK && bytes != nullptr &&
            size != 0) {
            const auto* first = static_cast<const std::uint8_t*>(bytes);
            record.data.assign(first, first + size);
        }
        record.dataSpaceKnown = !legacy;
        packets.push_back(std::move(record));
    }
    return packets;
}

std::string QMSummarizeAncPacket(const QMAncPacket& packet) {
    const char* label = "";
    switch (qm_core_anc_packet_kind(packet.did, packet.sdid)) {
    case QM_CORE_ANC_PACKET_CEA708_CDP:
        label = " [CEA-708 CDP]";
        break;
    case QM_CORE_ANC_PACKET_CEA608:
        label = " [CEA-608]";
        break;
    case QM_CORE_ANC_PACKET_AFD:
        label = " [AFD]";
        break;
    case QM_CORE_ANC_PACKET_VPID:
        label = " [VPID]";
        break;
    case QM_CORE_ANC_PACKET_RP214_KLV:
        label = " [RP 214 KLV]";
        break;
    case QM_CORE_ANC_PACKET_SDI_RECORD_FLAG:
        label = " [SDI Rec Flag]";
        break;
    case QM_CORE_ANC_PACKET_ATC:
        label = " [ATC ST 12-2]";
        break;
    case QM_CORE_ANC_PACKET_USER_APPLICATION:
        label = " [user application space]";
        break;
    default:
        break;
    }
    char text[96];
    std::snprintf(text, sizeof text, "ANC DID=0x%02x SDID=0x%02x line=%u len=%zu%s", packet.did, packet.sdid,
                  static_cast<unsigned>(packet.line), packet.data.size(), label);
    return text;
}
