#pragma once
// Builds the ancillary packets an ARRI camera sends for one frame: a 4096-byte metadata block wrapped
// in its KLV item and cut into 18 packets (DID 0x44, SDID 0x04) of set identifier, packet number and
// 230 payload bytes.

#include <QMTimecode/QMCameraAncPacket.h>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace arri_test {

inline constexpr std::uint8_t kMetadataDID = 0x44;
inline constexpr std::uint8_t kMetadataSDID = 0x04;
inline constexpr std::size_t kPacketCount = 18;
inline constexpr std::size_t kPayloadLength = 230;
inline constexpr std::size_t kBlockLength = 4096;

enum class ByteOrder { little, big };

// Field offsets of the metadata block.
namespace offset {
inline constexpr std::size_t imageWidth = 20;
inline constexpr std::size_t imageHeight = 24;
inline constexpr std::size_t colorTemperature = 92;
inline constexpr std::size_t tint = 96;
inline constexpr std::size_t exposureIndex = 116;
inline constexpr std::size_t sdiOutputColorSpace = 188;
inline constexpr std::size_t lookName = 204;
inline constexpr std::size_t cameraType = 356;
inline constexpr std::size_t serialNumber = 368;
inline constexpr std::size_t cameraMark = 372;
inline constexpr std::size_t exposureTime = 396;
inline constexpr std::size_t shutterAngle = 400;
inline constexpr std::size_t sensorFrameRate = 416;
inline constexpr std::size_t frameRateIndex = 420;
inline constexpr std::size_t cameraModel = 760;
inline constexpr std::size_t focusDistanceUnit = 884;
inline constexpr std::size_t focusDistance = 888;
inline constexpr std::size_t focalLength = 892;
inline constexpr std::size_t iris = 900;
inline constexpr std::size_t ndIndex = 904;
inline constexpr std::size_t ndDensity = 906;
inline constexpr std::size_t lensModel = 920;
inline constexpr std::size_t circleTake = 1268;
inline constexpr std::size_t reelInFileName = 1272;
inline constexpr std::size_t scene = 1280;
inline constexpr std::size_t take = 1296;
inline constexpr std::size_t director = 1304;
inline constexpr std::size_t cinematographer = 1336;
inline constexpr std::size_t production = 1368;
inline constexpr std::size_t company = 1400;
inline constexpr std::size_t location = 1432;
inline constexpr std::size_t clipNameInFileName = 1688;
inline constexpr std::size_t reel = 1712;
inline constexpr std::size_t clipName = 1723;
} // namespace offset

// A metadata block. It starts as a camera with nothing to say: every byte 0xFF (which ends a text and
// lies outside every number's accepted range) except the tint, which 0xFF would make -1, and the image
// size that tells the byte order.
class MetadataBlock {
public:
    explicit MetadataBlock(ByteOrder order = ByteOrder::little) : order_(order) {
        bytes_.fill(0xFF);
        u32(offset::imageWidth, 1920);
        u32(offset::imageHeight, 1080);
        u32(offset::tint, 0x7FFFFFFF);
    }

    MetadataBlock& u32(std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t shift = order_ == ByteOrder::little ? 8 * i : 8 * (3 - i);
            bytes_[at + i] = static_cast<std::uint8_t>(value >> shift);
        }
        return *this;
    }

    MetadataBlock& i32(std::size_t at, std::int32_t value) {
        return u32(at, static_cast<std::uint32_t>(value));
    }

    MetadataBlock& u16(std::size_t at, std::uint16_t value) {
        const auto low = static_cast<std::uint8_t>(value);
        const auto high = static_cast<std::uint8_t>(value >> 8);
        bytes_[at] = order_ == ByteOrder::little ? low : high;
        bytes_[at + 1] = order_ == ByteOrder::little ? high : low;
        return *this;
    }

    // Writes the text and pads the rest of the field with 0x00, as the camera does.
    MetadataBlock& text(std::size_t at, std::size_t size, std::string_view value) {
        std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), size, std::uint8_t{0});
        std::copy_n(value.begin(), std::min(size, value.size()),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }

    MetadataBlock& raw(std::size_t at, std::initializer_list<std::uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }

    const std::array<std::uint8_t, kBlockLength>& bytes() const { return bytes_; }

private:
    ByteOrder order_;
    std::array<std::uint8_t, kBlockLength> bytes_{};
};

// The 18 packets of one metadata set in packet-number order. The packet number is big-endian unless
// the camera writes it little-endian.
inline std::vector<QMCameraAncPacket> metadataPackets(const MetadataBlock& block,
                                                      std::uint8_t setIdentifier = 0,
                                                      ByteOrder packetNumberOrder = ByteOrder::big) {
    std::vector<std::uint8_t> stream = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x0D, 0x0E, 0x17,
                                        0x00, 0x00, 0x00, 0x11, 0x01, 0x01, 0x83, 0x00, 0x10, 0x00};
    stream.insert(stream.end(), block.bytes().begin(), block.bytes().end());
    stream.resize(kPacketCount * kPayloadLength, 0x00);

    std::vector<QMCameraAncPacket> packets;
    for (std::size_t i = 0; i < kPacketCount; ++i) {
        const auto number = static_cast<std::uint16_t>(i + 1);
        const auto high = static_cast<std::uint8_t>(number >> 8);
        const auto low = static_cast<std::uint8_t>(number);
        QMCameraAncPacket packet;
        packet.did = kMetadataDID;
        packet.sdid = kMetadataSDID;
        packet.payload = {setIdentifier, packetNumberOrder == ByteOrder::big ? high : low,
                          packetNumberOrder == ByteOrder::big ? low : high};
        const auto begin = stream.begin() + static_cast<std::ptrdiff_t>(i * kPayloadLength);
        packet.payload.insert(packet.payload.end(), begin,
                              begin + static_cast<std::ptrdiff_t>(kPayloadLength));
        packets.push_back(std::move(packet));
    }
    return packets;
}

// Other ancillary traffic of a frame: RP 188 timecode and a camera REC packet.
inline std::vector<QMCameraAncPacket> otherFramePackets() {
    return {
        QMCameraAncPacket{0x60, 0x60, std::vector<std::uint8_t>(16, 0x11)},
        QMCameraAncPacket{0x52, 0x4D, std::vector<std::uint8_t>(11, 0x00)},
    };
}

} // namespace arri_test
