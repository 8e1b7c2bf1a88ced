// Feeds fuzzer bytes as the ancillary packets of one frame to both ARRI reassembly entry points, checks
// that they agree and never write past 4096 bytes, and reads a reassembled block back.
//
// Input: a sequence of packets, each a control byte followed by its user data. The control byte picks
// the DID/SDID (mostly the ARRI metadata pair), the length (mostly 233) and a null data pointer.
#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t maximumPackets = 64;
constexpr std::size_t blockSize = QM_CORE_CAMERA_ARRI_BLOCK_SIZE;
constexpr std::size_t canarySize = 64;
constexpr std::uint8_t canary = 0xA5;

struct Packet {
    const std::uint8_t* data;
    std::int64_t length;
    std::uint32_t did;
    std::uint32_t sdid;
};

std::vector<Packet> splitPackets(const std::uint8_t* data, std::size_t size) {
    std::vector<Packet> packets;
    std::size_t at = 0;
    while (at < size && packets.size() < maximumPackets) {
        const std::uint8_t control = data[at++];
        std::size_t length = 233;
        switch ((control >> 4) & 0x3) {
        case 1:
            length = 232;
            break;
        case 2:
            length = 234;
            break;
        case 3:
            length = control & 0x0F;
            break;
        default:
            break;
        }
        if (length > size - at) {
            length = size - at;
        }
        Packet packet{data + at, static_cast<std::int64_t>(length), 0x44, 0x04};
        if ((control & 0x40) != 0) {
            packet.did = control & 0x0F;
        }
        if ((control & 0x80) != 0 && (control & 0x01) != 0) {
            packet.data = nullptr;
        }
        packets.push_back(packet);
        at += length;
    }
    return packets;
}

bool canaryIntact(const std::uint8_t* bytes) {
    for (std::size_t i = 0; i < canarySize; ++i) {
        if (bytes[i] != canary) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Packet> packets = splitPackets(data, size);

    std::vector<QMCoreCameraLinkedPacket> linked;
    std::vector<QMCoreCameraPacket> plain;
    for (const Packet& p : packets) {
        linked.push_back({p.data, p.length, p.did, p.sdid, 0});
        plain.push_back({p.data, p.length, p.did, p.sdid});
    }

    std::vector<std::uint8_t> linkedOutput(blockSize + canarySize, canary);
    std::vector<std::uint8_t> plainOutput(blockSize + canarySize, canary);
    // A vector's data() is never null, also for no packets.
    const qm_core_bool linkedFound =
        qm_core_camera_extract_arri_linked(linked.data(), linked.size(), linkedOutput.data(), blockSize);
    const qm_core_bool plainFound =
        qm_core_camera_extract_arri(plain.data(), plain.size(), plainOutput.data(), blockSize);

    if (linkedFound != plainFound || linkedOutput != plainOutput ||
        !canaryIntact(linkedOutput.data() + blockSize)) {
        __builtin_trap();
    }
    if (linkedFound == 0) {
        return 0;
    }

    std::uint8_t text[QM_CORE_CAMERA_TEXT_MAXIMUM_LENGTH];
    for (std::uint32_t kind = 0; kind <= 13; ++kind) {
        const std::int64_t length =
            qm_core_camera_text(linkedOutput.data(), blockSize, kind, text, sizeof text);
        if (length < 0 || length > static_cast<std::int64_t>(sizeof text)) {
            __builtin_trap();
        }
    }
    (void)qm_core_camera_numbers(linkedOutput.data(), blockSize);
    (void)qm_core_camera_report_numbers(linkedOutput.data(), blockSize);
    return 0;
}
