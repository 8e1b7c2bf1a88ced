#pragma once
// One ancillary data packet of a captured frame, as the capture devices hand it to the camera
// metadata parser. A plain value: the packet owns its payload bytes; build and read it on any thread.

#include <cstdint>
#include <vector>

struct QMCameraAncPacket {
    std::uint8_t did = 0;
    std::uint8_t sdid = 0;
    // The packet's user data words, one byte each.
    std::vector<std::uint8_t> payload;

    friend bool operator==(const QMCameraAncPacket&, const QMCameraAncPacket&) = default;
};
