#include "Camera/CameraBlock.h"

#include "Shared/Utf8.h"

#include <QMText/QMTextWhitespace.h>
#include <cstdint>
#include <limits>

namespace qm_core_detail {
namespace {

constexpr std::size_t fullBlockLength = 4096;

bool isImageWidth(std::uint32_t value) {
    return value == 1920 || value == 3840;
}

bool isImageHeight(std::uint32_t value) {
    return value == 1080 || value == 2160;
}

} // namespace

CameraBlock::CameraBlock(const std::uint8_t* data, std::size_t dataLength) {
    if (data != nullptr && dataLength <= static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) {
        bytes = data;
        length = dataLength;
    }
}

CameraText cameraTextField(const CameraBlock& block, std::size_t offset, std::size_t size) {
    CameraText text;
    if (offset > block.length || size > block.length - offset) {
        return text;
    }
    const std::uint8_t* field = block.bytes + offset;
    // Cameras pad their fields with 0x00 or 0xFF; either ends the text.
    std::size_t end = 0;
    while (end < size && field[end] != 0x00 && field[end] != 0xFF) {
        ++end;
    }
    // Cameras also pad with these blanks; vertical tab and form feed are text.
    const std::string_view fieldText = utf8View(field, end);
    const std::string_view trimmed = QMTextTrimBytes(fieldText, "\t\n\r ");
    const std::uint8_t* raw = field + (trimmed.data() - fieldText.data());
    const std::size_t rawLength = trimmed.size();
    if (isStrictUtf8(raw, rawLength)) {
        for (std::size_t i = 0; i < rawLength && i < cameraTextCapacity; ++i) {
            text.bytes[text.length++] = raw[i];
        }
        return text;
    }
    // Malformed text keeps only its printable ASCII.
    for (std::size_t i = 0; i < rawLength && text.length < cameraTextCapacity; ++i) {
        if (raw[i] >= 0x20 && raw[i] <= 0x7E) {
            text.bytes[text.length++] = raw[i];
        }
    }
    return text;
}

std::uint32_t cameraU32(const CameraBlock& block, std::size_t offset, CameraByteOrder order) {
    const std::uint8_t* p = block.bytes + offset;
    if (order == CameraByteOrder::bigEndian) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint16_t cameraU16(const CameraBlock& block, std::size_t offset, CameraByteOrder order) {
    const std::uint8_t* p = block.bytes + offset;
    return order == CameraByteOrder::bigEndian ? static_cast<std::uint16_t>((p[0] << 8) | p[1])
                                               : static_cast<std::uint16_t>((p[1] << 8) | p[0]);
}

namespace {

CameraByteOrder detectByteOrder(const CameraBlock& block) {
    constexpr std::size_t widthOffset = 20;
    constexpr std::size_t heightOffset = 24;
    constexpr CameraByteOrder candidates[] = {CameraByteOrder::littleEndian, CameraByteOrder::bigEndian};
    for (const CameraByteOrder order : candidates) {
        if (isImageWidth(cameraU32(block, widthOffset, order)) &&
            isImageHeight(cameraU32(block, heightOffset, order))) {
            return order;
        }
    }
    return CameraByteOrder::unknown;
}

} // namespace

CameraByteOrder cameraNumbersByteOrder(const CameraBlock& block) {
    if (block.bytes == nullptr || block.length < fullBlockLength) {
        return CameraByteOrder::unknown;
    }
    return detectByteOrder(block);
}

} // namespace qm_core_detail
