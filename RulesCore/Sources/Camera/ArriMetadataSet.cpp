#include "Camera/ArriMetadataSet.h"

#include <cstring>

namespace qm_core_detail {
namespace {

// The KLV key of the metadata item and its BER length (4096), at the start of packet 1's payload.
constexpr std::uint8_t klvHeader[arriKlvHeaderLength] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                                         0x0D, 0x0E, 0x17, 0x00, 0x00, 0x00, 0x11,
                                                         0x01, 0x01, 0x83, 0x00, 0x10, 0x00};

} // namespace

void ArriMetadataSet::place(const std::uint8_t* data, int number) {
    const std::uint8_t*& slot = slots_[number - 1];
    if (slot == nullptr) {
        slot = data;
    } else if (slot != data && std::memcmp(slot, data, static_cast<std::size_t>(arriPacketLength)) != 0) {
        spoiled_ = true;
    }
}

bool ArriMetadataSet::isComplete() const {
    if (spoiled_) {
        return false;
    }
    for (const std::uint8_t* slot : slots_) {
        if (slot == nullptr) {
            return false;
        }
    }
    return std::memcmp(slots_[0] + arriPayloadOffset, klvHeader, sizeof klvHeader) == 0;
}

void ArriMetadataSet::copyBlock(std::uint8_t* output) const {
    for (std::size_t j = 0; j < arriBlockLength; ++j) {
        const std::size_t streamOffset = j + arriKlvHeaderLength;
        output[j] =
            slots_[streamOffset / arriPayloadLength][streamOffset % arriPayloadLength + arriPayloadOffset];
    }
}

} // namespace qm_core_detail
