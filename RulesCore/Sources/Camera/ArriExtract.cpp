// Reassembly of the ARRI metadata block from the ancillary packets of one frame. Cameras differ in the
// byte order of the packet number, so packets are read big-endian first, then little-endian; within a
// pass the lowest complete set identifier wins.

#include "Camera/ArriMetadataSet.h"

#include <RulesCore/qm_core_camera.h>

using qm_core_detail::ArriMetadataSet;
using qm_core_detail::arriPacketNumber;
using qm_core_detail::isArriMetadataPacket;

namespace {

constexpr int setIdentifierCount = 256;

bool argumentsAreUsable(const void* packets, size_t count, const uint8_t* output, size_t capacity) {
    return packets != nullptr && count < qm_core_detail::arriPacketCountLimit && output != nullptr &&
           capacity >= qm_core_detail::arriBlockLength;
}

// One pass over linked packets: each set's packets are chained through their link fields (index + 1 of
// the next packet of the same set, 0 at the end), so the work stays linear in the packet count.
bool extractLinkedPass(QMCoreCameraLinkedPacket* packets, size_t count, bool bigEndian, uint8_t* output) {
    uint64_t heads[setIdentifierCount] = {};
    for (size_t i = 0; i < count; ++i) {
        QMCoreCameraLinkedPacket& packet = packets[i];
        packet.link = 0;
        if (!isArriMetadataPacket(packet) || arriPacketNumber(packet.data, bigEndian) == 0) {
            continue;
        }
        const uint8_t set = packet.data[0];
        packet.link = heads[set];
        heads[set] = static_cast<uint64_t>(i) + 1;
    }
    for (int set = 0; set < setIdentifierCount; ++set) {
        if (heads[set] == 0) {
            continue;
        }
        ArriMetadataSet metadataSet;
        // Links only point to earlier packets, so every chain ends.
        for (uint64_t next = heads[set]; next != 0; next = packets[next - 1].link) {
            const QMCoreCameraLinkedPacket& packet = packets[next - 1];
            metadataSet.place(packet.data, arriPacketNumber(packet.data, bigEndian));
        }
        if (metadataSet.isComplete()) {
            metadataSet.copyBlock(output);
            return true;
        }
    }
    return false;
}

// One pass over unlinked packets: a table of the set identifiers present, then one scan per set.
bool extractPass(const QMCoreCameraPacket* packets, size_t count, bool bigEndian, uint8_t* output) {
    uint64_t present[setIdentifierCount / 64] = {};
    const auto usable = [&](const QMCoreCameraPacket& packet) {
        return isArriMetadataPacket(packet) && arriPacketNumber(packet.data, bigEndian) != 0;
    };
    for (size_t i = 0; i < count; ++i) {
        if (usable(packets[i])) {
            const uint8_t set = packets[i].data[0];
            present[set / 64] |= uint64_t{1} << (set % 64);
        }
    }
    for (int set = 0; set < setIdentifierCount; ++set) {
        if ((present[set / 64] & (uint64_t{1} << (set % 64))) == 0) {
            continue;
        }
        ArriMetadataSet metadataSet;
        for (size_t i = 0; i < count; ++i) {
            const QMCoreCameraPacket& packet = packets[i];
            if (usable(packet) && packet.data[0] == set) {
                metadataSet.place(packet.data, arriPacketNumber(packet.data, bigEndian));
            }
        }
        if (metadataSet.isComplete()) {
            metadataSet.copyBlock(output);
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" qm_core_bool qm_core_camera_extract_arri_linked(QMCoreCameraLinkedPacket* packets, size_t count,
                                                           uint8_t* output, size_t capacity) {
    if (!argumentsAreUsable(packets, count, output, capacity)) {
        return 0;
    }
    return (extractLinkedPass(packets, count, true, output) ||
            extractLinkedPass(packets, count, false, output))
               ? 1
               : 0;
}

extern "C" qm_core_bool qm_core_camera_extract_arri(const QMCoreCameraPacket* packets, size_t count,
                                                    uint8_t* output, size_t capacity) {
    if (!argumentsAreUsable(packets, count, output, capacity)) {
        return 0;
    }
    return (extractPass(packets, count, true, output) || extractPass(packets, count, false, output)) ? 1 : 0;
}
