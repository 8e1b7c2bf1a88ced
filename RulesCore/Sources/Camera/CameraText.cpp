// Text fields of the ARRI metadata block, handed out fill-or-refuse: the caller gets the whole text or
// nothing.

#include "Camera/CameraBlock.h"
#include "Shared/AsciiClass.h"

#include <RulesCore/qm_core_camera.h>
#include <cstring>

using qm_core_detail::CameraBlock;
using qm_core_detail::CameraText;
using qm_core_detail::cameraTextField;
using qm_core_detail::isAsciiDigit;
using qm_core_detail::isAsciiUpper;
using qm_core_detail::isAsciiUpperOrDigit;

namespace {

struct FieldPlace {
    std::size_t offset;
    std::size_t size;
};

// Kinds 0..11 in order.
constexpr FieldPlace textFields[] = {
    {204, 32},   // lookName
    {760, 20},   // cameraModel
    {920, 32},   // lensModel
    {1280, 16},  // scene
    {1296, 8},   // takeName
    {1304, 32},  // director
    {1336, 32},  // cinematographer
    {1368, 32},  // production
    {1400, 32},  // company
    {1432, 256}, // location
    {1712, 11},  // reel
    {1723, 34},  // clipName
};
constexpr FieldPlace reelFallback = {1272, 8};
constexpr FieldPlace clipNameFallback = {1688, 24};
constexpr FieldPlace cameraMark = {372, 4};

CameraText readField(const CameraBlock& block, FieldPlace place) {
    return cameraTextField(block, place.offset, place.size);
}

// "R" or "L" and three of A-Z or 0-9: the camera mark, e.g. R1AB.
bool isCameraMark(const std::uint8_t* c) {
    return (c[0] == 'R' || c[0] == 'L') && isAsciiUpperOrDigit(c[1]) && isAsciiUpperOrDigit(c[2]) &&
           isAsciiUpperOrDigit(c[3]);
}

// A letter and three digits: a reel such as A001.
bool isReel(const std::uint8_t* c) {
    return isAsciiUpper(c[0]) && isAsciiDigit(c[1]) && isAsciiDigit(c[2]) && isAsciiDigit(c[3]);
}

// A reel followed by its camera mark, e.g. A001R1AB.
bool isReelWithMark(const CameraText& text) {
    return text.length == 8 && isReel(text.bytes) && isCameraMark(text.bytes + 4);
}

// A clip name such as A001C003_220101_R1AB: reel, "C", clip number, "_", date, "_", then the mark.
bool isClipNameWithMark(const CameraText& text) {
    if (text.length != 20 || !isReel(text.bytes) || text.bytes[4] != 'C' || text.bytes[8] != '_' ||
        text.bytes[15] != '_') {
        return false;
    }
    constexpr std::size_t digitPositions[] = {5, 6, 7, 9, 10, 11, 12, 13, 14};
    for (const std::size_t i : digitPositions) {
        if (!isAsciiDigit(text.bytes[i])) {
            return false;
        }
    }
    return true;
}

// The reel taken from the recorded file name, when the camera did not send the reel field: only when the
// camera mark of the file name matches this camera's mark.
CameraText filenameReel(const CameraBlock& block) {
    CameraText none;
    if (!readField(block, textFields[QM_CORE_CAMERA_TEXT_REEL]).empty()) {
        return none;
    }
    const CameraText fileName = readField(block, reelFallback);
    if (!isReelWithMark(fileName)) {
        return none;
    }
    const std::uint8_t* mark = nullptr;
    const CameraText markField = readField(block, cameraMark);
    const CameraText clipName = readField(block, clipNameFallback);
    if (markField.length == 4 && isCameraMark(markField.bytes)) {
        mark = markField.bytes;
    } else if (isClipNameWithMark(clipName)) {
        mark = clipName.bytes + 16;
    }
    if (mark == nullptr || std::memcmp(mark, fileName.bytes + 4, 4) != 0) {
        return none;
    }
    CameraText reel;
    std::memcpy(reel.bytes, fileName.bytes, 4);
    reel.length = 4;
    return reel;
}

CameraText textOfKind(const CameraBlock& block, uint32_t kind) {
    switch (kind) {
    case QM_CORE_CAMERA_TEXT_REEL:
    case QM_CORE_CAMERA_TEXT_CLIP_NAME: {
        const CameraText primary = readField(block, textFields[kind]);
        if (!primary.empty()) {
            return primary;
        }
        return readField(block, kind == QM_CORE_CAMERA_TEXT_REEL ? reelFallback : clipNameFallback);
    }
    case QM_CORE_CAMERA_TEXT_FILENAME_REEL:
        return filenameReel(block);
    default:
        return kind < QM_CORE_CAMERA_TEXT_REEL ? readField(block, textFields[kind]) : CameraText{};
    }
}

} // namespace

extern "C" int64_t qm_core_camera_text(const uint8_t* block, size_t length, uint32_t kind, uint8_t* output,
                                       size_t capacity) {
    const CameraText text = textOfKind(CameraBlock(block, length), kind);
    if (text.empty()) {
        return 0;
    }
    if (output == nullptr || capacity < text.length) {
        return -1;
    }
    std::memcpy(output, text.bytes, text.length);
    return static_cast<int64_t>(text.length);
}
