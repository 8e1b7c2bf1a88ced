#pragma once
// The ARRI metadata set: 18 ancillary packets (DID 0x44, SDID 0x04, 233 bytes of user data: set
// identifier, 16-bit packet number, 230 payload bytes) whose payloads form one KLV item; its value is
// the 4096-byte metadata block.

#include <cstddef>
#include <cstdint>

namespace qm_core_detail {

inline constexpr std::uint32_t arriDid = 0x44;
inline constexpr std::uint32_t arriSdid = 0x04;
inline constexpr std::int64_t arriPacketLength = 233;
inline constexpr int arriPacketCount = 18;
// The packet-count limit keeps every index (and index + 1 in a link) far from overflow.
inline constexpr std::size_t arriPacketCountLimit = std::size_t{1} << 58;

inline constexpr std::size_t arriPayloadOffset = 3;
inline constexpr std::size_t arriPayloadLength = 230;
inline constexpr std::size_t arriKlvHeaderLength = 20;
inline constexpr std::size_t arriBlockLength = 4096;

// A packet that may belong to a metadata set: the right DID, SDID and length, with bytes to read.
template <class Packet> bool isArriMetadataPacket(const Packet& packet) {
    return packet.data != nullptr && packet.did == arriDid && packet.sdid == arriSdid &&
           packet.length == arriPacketLength;
}

// The packet number 1..18 in the given byte order, or 0 when it is outside that range.
inline int arriPacketNumber(const std::uint8_t* data, bool bigEndian) {
    const unsigned number =
        bigEndian ? (unsigned{data[1]} << 8) | data[2] : (unsigned{data[2]} << 8) | data[1];
    return number >= 1 && number <= static_cast<unsigned>(arriPacketCount) ? static_cast<int>(number) : 0;
}

// The packets of one set placed by number. A number seen twice with different bytes spoils the set;
// identical repeats (a packet delivered twice) are harmless.
class ArriMetadataSet {
public:
    void place(const std::uint8_t* data, int number);

    // Not spoiled, all 18 packets present, and packet 1 opens with the KLV key and length.
    bool isComplete() const;

    // Writes the 4096 bytes of the block (the KLV value) to output.
    void copyBlock(std::uint8_t* output) const;

private:
    const std::uint8_t* slots_[arriPacketCount] = {};
    bool spoiled_ = false;
};

} // namespace qm_core_detail
