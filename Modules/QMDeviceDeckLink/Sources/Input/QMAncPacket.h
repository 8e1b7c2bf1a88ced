#pragma once
// A DeckLink frame's SMPTE ST 291 ancillary packets read into plain records, and their one-line
// summary for logs. Plain values; the reading runs on the DeckLink callback thread and only reads
// the frame.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <cstdint>
#include <string>
#include <vector>

struct QMAncPacket {
    std::uint8_t did = 0;
    std::uint8_t sdid = 0;
    std::uint16_t line = 0;
    // The data space was horizontal ancillary space (value 1).
    bool hanc = false;
    // Read through the current ancillary interface; packets of older drivers carry no data space.
    bool dataSpaceKnown = true;
    std::uint8_t dataStreamIndex = 0;
    // The user data words as 8-bit values.
    std::vector<std::uint8_t> data;

    // DID 0x52 ('R') with SDID 0x4D ('M') or 0x51 ('Q'): the camera's record flag.
    bool isRecordFlagPacket() const { return did == 0x52 && (sdid == 0x4D || sdid == 0x51); }
    bool isVPIDPacket() const { return did == 0x41 && sdid == 0x01; }

    friend bool operator==(const QMAncPacket&, const QMAncPacket&) = default;
};

// The most packets one frame's read takes; a driver that yields more is cut off there.
inline constexpr std::size_t kQMAncPacketsPerFrameLimit = 4096;

// The frame's packets in the order of the driver's iterator. A null frame, a frame without
// ancillary packets or a failed iterator gives an empty list.
std::vector<QMAncPacket> QMReadAncillaryPackets(IDeckLinkVideoInputFrame* frame);

// "ANC DID=0x41 SDID=0x01 line=10 len=4 [VPID]".
std::string QMSummarizeAncPacket(const QMAncPacket& packet);
