#pragma once
// Runtime device IDs: signed 64-bit values whose high bits tell the backend.
//   mock     bit 61 set, whatever the other bits (tested first: see QMMockSourceIdentity)
//   NDI      top five bits 00011: 0x1800000000000000 | ordinal, ordinal 1 ... 2^59 - 1
//   UVC      top five bits 00010: 0x1000000000000000 | sequence, sequence 1 ... 2^59 - 1
//   AJA      bit 62 set, card index in bits 16 to 23, input index in bits 0 to 7
//   DeckLink anything else
// Device identity records and restore matching never decode these; the engine and the view layer do,
// through these functions. Constants and pure functions; any thread.

#include <QMMediaTypes/QMMockSourceIdentity.h>
#include <QMMediaTypes/SourceBackend.h>
#include <cstdint>
#include <optional>

enum class QMRuntimeDeviceKind : std::int32_t {
    deckLink,
    aja,
    uvc,
    ndi,
    mock,
};

inline constexpr std::int64_t kQMRuntimeDeviceIDNDIMarker = 0x1800000000000000;
inline constexpr std::int64_t kQMRuntimeDeviceIDUVCMarker = 0x1000000000000000;
inline constexpr std::int64_t kQMRuntimeDeviceIDAJABit = std::int64_t{1} << 62;
// The largest NDI ordinal or UVC sequence number: everything below the top five bits.
inline constexpr std::uint64_t kQMRuntimeDeviceIDMaximumSequence = (std::uint64_t{1} << 59) - 1;
// Mock numbers stay below bit 61 so that the mock bit never collides with them.
inline constexpr std::uint64_t kQMRuntimeDeviceIDMaximumMockNumber = (std::uint64_t{1} << 61) - 1;

// The top five bits as an unsigned pattern (0 ... 31).
constexpr std::uint32_t QMRuntimeDeviceIDTopFiveBits(std::int64_t id) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(id) >> 59);
}

constexpr bool QMRuntimeDeviceIDIsNDI(std::int64_t id) {
    return QMRuntimeDeviceIDTopFiveBits(id) == 0b00011;
}
constexpr bool QMRuntimeDeviceIDIsUVC(std::int64_t id) {
    return QMRuntimeDeviceIDTopFiveBits(id) == 0b00010;
}
constexpr bool QMRuntimeDeviceIDIsAJA(std::int64_t id) {
    return (id & kQMRuntimeDeviceIDAJABit) != 0;
}

constexpr QMRuntimeDeviceKind QMRuntimeDeviceIDKindOf(std::int64_t id) {
    if (QMMockSourceIdentity::isMock(id)) {
        return QMRuntimeDeviceKind::mock;
    }
    if (QMRuntimeDeviceIDIsNDI(id)) {
        return QMRuntimeDeviceKind::ndi;
    }
    if (QMRuntimeDeviceIDIsUVC(id)) {
        return QMRuntimeDeviceKind::uvc;
    }
    if (QMRuntimeDeviceIDIsAJA(id)) {
        return QMRuntimeDeviceKind::aja;
    }
    return QMRuntimeDeviceKind::deckLink;
}

// The hardware backend an ID names; none for a mock source, whose ID names no hardware.
constexpr std::optional<SourceBackend> QMRuntimeDeviceIDBackend(std::int64_t id) {
    switch (QMRuntimeDeviceIDKindOf(id)) {
    case QMRuntimeDeviceKind::deckLink:
        return SourceBackend::deckLink;
    case QMRuntimeDeviceKind::aja:
        return SourceBackend::aja;
    case QMRuntimeDeviceKind::uvc:
        return SourceBackend::uvc;
    case QMRuntimeDeviceKind::ndi:
        return SourceBackend::ndi;
    case QMRuntimeDeviceKind::mock:
        break;
    }
    return std::nullopt;
}

// None for ordinal 0 or an ordinal that would reach into the marker bits.
constexpr std::optional<std::int64_t> QMRuntimeDeviceIDMakeNDI(std::uint64_t ordinal) {
    if (ordinal == 0 || ordinal > kQMRuntimeDeviceIDMaximumSequence) {
        return std::nullopt;
    }
    return kQMRuntimeDeviceIDNDIMarker | static_cast<std::int64_t>(ordinal);
}

// None for sequence 0 or a sequence that would reach into the marker bits.
constexpr std::optional<std::int64_t> QMRuntimeDeviceIDMakeUVC(std::uint64_t sequence) {
    if (sequence == 0 || sequence > kQMRuntimeDeviceIDMaximumSequence) {
        return std::nullopt;
    }
    return kQMRuntimeDeviceIDUVCMarker | static_cast<std::int64_t>(sequence);
}

// Card and input index are each kept to their low 8 bits, as the card layer composes them.
constexpr std::int64_t QMRuntimeDeviceIDMakeAJA(std::int32_t cardIndex, std::int32_t inputIndex) {
    return kQMRuntimeDeviceIDAJABit | (static_cast<std::int64_t>(cardIndex & 0xFF) << 16) |
           static_cast<std::int64_t>(inputIndex & 0xFF);
}

// None for a number that would reach the mock bit or above.
constexpr std::optional<std::int64_t> QMRuntimeDeviceIDMakeMock(std::uint64_t number) {
    if (number > kQMRuntimeDeviceIDMaximumMockNumber) {
        return std::nullopt;
    }
    return QMMockSourceIdentity::idBit | static_cast<std::int64_t>(number);
}

// The payloads of each form. They read the bits without checking the kind first.
constexpr std::uint64_t QMRuntimeDeviceIDNDIOrdinal(std::int64_t id) {
    return static_cast<std::uint64_t>(id) & kQMRuntimeDeviceIDMaximumSequence;
}
constexpr std::uint64_t QMRuntimeDeviceIDUVCSequence(std::int64_t id) {
    return static_cast<std::uint64_t>(id) & kQMRuntimeDeviceIDMaximumSequence;
}
constexpr std::int32_t QMRuntimeDeviceIDAJACardIndex(std::int64_t id) {
    return static_cast<std::int32_t>((id >> 16) & 0xFF);
}
constexpr std::int32_t QMRuntimeDeviceIDAJAInputIndex(std::int64_t id) {
    return static_cast<std::int32_t>(id & 0xFF);
}
constexpr std::uint64_t QMRuntimeDeviceIDMockNumber(std::int64_t id) {
    return static_cast<std::uint64_t>(id) & ~static_cast<std::uint64_t>(QMMockSourceIdentity::idBit);
}
