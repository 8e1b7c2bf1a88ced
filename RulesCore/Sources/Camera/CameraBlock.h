#pragma once
// Reading the ARRI metadata block: text fields (cut at 0x00 or 0xFF, trimmed, cleaned to at most
// 256 bytes) and 32/16-bit numbers in the block's own byte order.

#include <cstddef>
#include <cstdint>

namespace qm_core_detail {

inline constexpr std::size_t cameraTextCapacity = 256;

// A block as given by the caller; a null block or an over-large length reads as empty.
struct CameraBlock {
    CameraBlock(const std::uint8_t* data, std::size_t length);

    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

// A cleaned text field, at most 256 bytes.
struct CameraText {
    std::uint8_t bytes[cameraTextCapacity] = {};
    std::size_t length = 0;

    bool empty() const { return length == 0; }
};

// The field at offset with the given size, cleaned: empty when it does not lie wholly inside the block.
CameraText cameraTextField(const CameraBlock& block, std::size_t offset, std::size_t size);

enum class CameraByteOrder { unknown, littleEndian, bigEndian };

// Numbers of a full block (4096 bytes) in a known byte order.
std::uint32_t cameraU32(const CameraBlock& block, std::size_t offset, CameraByteOrder order);
std::uint16_t cameraU16(const CameraBlock& block, std::size_t offset, CameraByteOrder order);

// The byte order of a full (4096-byte) block, told from its image size at offsets 20 and 24 (1920 or
// 3840 by 1080 or 2160); unknown for a shorter block or any other size.
CameraByteOrder cameraNumbersByteOrder(const CameraBlock& block);

} // namespace qm_core_detail
