#pragma once
// A frame's ancillary packets of a pre-15.3 runtime (the 15.2 revision, without a data space)
// presented as the current interfaces: the packet collection, its iterator and each packet.
//
// Ownership: counted objects, each holding one reference to the 15.2 object it wraps. Any thread.

#include "QMDeckLinkObject.h"

#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>

class QMLegacyAncillaryPacketAdapter final : public QMDeckLinkObject<IDeckLinkAncillaryPacket> {
public:
    explicit QMLegacyAncillaryPacketAdapter(com_ptr<IDeckLinkAncillaryPacket_v15_2> legacy)
        : legacy_(std::move(legacy)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetBytes(BMDAncillaryPacketFormat format, const void** data, std::uint32_t* size) override;
    std::uint8_t GetDID() override { return legacy_->GetDID(); }
    std::uint8_t GetSDID() override { return legacy_->GetSDID(); }
    std::uint32_t GetLineNumber() override { return legacy_->GetLineNumber(); }
    std::uint8_t GetDataStreamIndex() override { return legacy_->GetDataStreamIndex(); }
    // The 15.2 packet has no data space: 0.
    BMDAncillaryDataSpace GetDataSpace() override { return 0; }

private:
    const com_ptr<IDeckLinkAncillaryPacket_v15_2> legacy_;
};

class QMLegacyAncillaryPacketIteratorAdapter final
    : public QMDeckLinkObject<IDeckLinkAncillaryPacketIterator> {
public:
    explicit QMLegacyAncillaryPacketIteratorAdapter(com_ptr<IDeckLinkAncillaryPacketIterator_v15_2> legacy)
        : legacy_(std::move(legacy)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT Next(IDeckLinkAncillaryPacket** packet) override;

private:
    const com_ptr<IDeckLinkAncillaryPacketIterator_v15_2> legacy_;
};

class QMLegacyAncillaryPacketsAdapter final : public QMDeckLinkObject<IDeckLinkVideoFrameAncillaryPackets> {
public:
    explicit QMLegacyAncillaryPacketsAdapter(com_ptr<IDeckLinkVideoFrameAncillaryPackets_v15_2> legacy)
        : legacy_(std::move(legacy)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetPacketIterator(IDeckLinkAncillaryPacketIterator** iterator) override;
    HRESULT GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid,
                               IDeckLinkAncillaryPacket** packet) override;
    // A current packet cannot be attached to or detached from a 15.2 collection.
    HRESULT AttachPacket(IDeckLinkAncillaryPacket*) override { return E_NOTIMPL; }
    HRESULT DetachPacket(IDeckLinkAncillaryPacket*) override { return E_NOTIMPL; }
    HRESULT DetachAllPackets() override { return legacy_->DetachAllPackets(); }

private:
    const com_ptr<IDeckLinkVideoFrameAncillaryPackets_v15_2> legacy_;
};
