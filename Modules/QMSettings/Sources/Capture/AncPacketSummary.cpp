#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/AncPacketSummary.h>
#include <cstdio>

namespace {

constexpr std::uint8_t kCameraStatusDID = 0x52;
constexpr std::uint8_t kFrameStatusSDID = 0x4D;
constexpr std::uint8_t kSecondaryStatusSDID = 0x51;
constexpr std::int64_t kSecondaryStatusDataCount = 8;

std::optional<std::uint8_t> hexByte(std::string_view piece) {
    unsigned value = 0;
    for (const char character : piece) {
        unsigned digit = 0;
        if (character >= '0' && character <= '9') {
            digit = static_cast<unsigned>(character - '0');
        } else if (character >= 'a' && character <= 'f') {
            digit = static_cast<unsigned>(character - 'a' + 10);
        } else if (character >= 'A' && character <= 'F') {
            digit = static_cast<unsigned>(character - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
        if (value > 0xFF) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(value);
}

std::string hexPair(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

} // namespace

std::string AncPacketSummary::id() const {
    return hexPair(did) + ":" + hexPair(sdid) + ":" + std::to_string(lineNumber) + ":" +
           std::to_string(payloadLength) + ":" + payloadPrefixHex;
}

std::string AncPacketSummary::didSDIDLabel() const {
    return "DID=0x" + hexPair(did) + " SDID=0x" + hexPair(sdid);
}

std::vector<std::uint8_t> AncPacketSummary::payloadBytes() const {
    std::vector<std::uint8_t> bytes;
    const std::string_view text = payloadPrefixHex;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            if (const auto byte = hexByte(piece)) {
                bytes.push_back(*byte);
            }
        }
        if (space == std::string_view::npos) {
            break;
        }
        start = space + 1;
    }
    return bytes;
}

AncPacketSummary::RecordFlagObservation AncPacketSummary::recordFlagObservation() const {
    if (did != kCameraStatusDID) {
        return RecordFlagObservation::notApplicable();
    }
    if (sdid == kFrameStatusSDID) {
        const std::vector<std::uint8_t> bytes = payloadBytes();
        if (bytes.size() >= static_cast<std::size_t>(frameStatusDataCount) &&
            payloadLength == frameStatusDataCount) {
            return RecordFlagObservation::bits(static_cast<std::uint8_t>(bytes[10] & frameStatusRecordMask));
        }
        return RecordFlagObservation::undecodable();
    }
    if (sdid == kSecondaryStatusSDID) {
        const std::vector<std::uint8_t> bytes = payloadBytes();
        if (!bytes.empty() && payloadLength == kSecondaryStatusDataCount) {
            return RecordFlagObservation::bits((bytes[0] & 0x60) == 0x20 ? 1 : 0);
        }
        return RecordFlagObservation::undecodable();
    }
    return RecordFlagObservation::notApplicable();
}

std::optional<bool> AncPacketSummary::recordFlagFrameStatusBit() const {
    if (did != kCameraStatusDID || sdid != kFrameStatusSDID) {
        return std::nullopt;
    }
    const std::optional<std::uint8_t> bits = recordFlagObservation().bitsValue();
    if (!bits) {
        return std::nullopt;
    }
    return *bits != 0;
}

std::optional<bool> AncPacketSummary::recordFlagCanonSecondaryBit() const {
    if (did != kCameraStatusDID || sdid != kSecondaryStatusSDID) {
        return std::nullopt;
    }
    const std::optional<std::uint8_t> bits = recordFlagObservation().bitsValue();
    if (!bits) {
        return std::nullopt;
    }
    return *bits == 1;
}

std::string AncPacketSummary::displayLabel() const {
    std::string label = didSDIDLabel() + " line=" + std::to_string(lineNumber) +
                        " len=" + std::to_string(payloadLength) +
                        " prefix=" + (payloadPrefixHex.empty() ? std::string("\u2014") : payloadPrefixHex);
    if (did != kCameraStatusDID) {
        return label;
    }
    if (sdid == kFrameStatusSDID) {
        if (const std::optional<bool> recording = recordFlagFrameStatusBit()) {
            const std::uint8_t byte10 = payloadBytes()[10];
            label += std::string(" [RecFlag=") + (*recording ? "1" : "0") +
                     " bit0=" + ((byte10 & 1) ? "1" : "0") + " bit1=" + ((byte10 & 2) ? "1" : "0") + "]";
        } else {
            label += " [RecFlag=? DC\u226011]";
        }
    } else if (sdid == kSecondaryStatusSDID) {
        if (const std::optional<bool> recording = recordFlagCanonSecondaryBit()) {
            label += std::string(" [RecFlag=") + (*recording ? "1" : "0") + "]";
        } else {
            label += " [RecFlag=? DC\u22608]";
        }
    }
    return label;
}

bool AncPacketSummary::observationChanged(const std::vector<AncPacketSummary>& from,
                                          const std::vector<AncPacketSummary>& to) {
    if (from.size() != to.size()) {
        return true;
    }
    for (std::size_t index = 0; index < from.size(); ++index) {
        const AncPacketSummary& old = from[index];
        const AncPacketSummary& current = to[index];
        if (old.did != current.did || old.sdid != current.sdid || old.lineNumber != current.lineNumber ||
            old.payloadLength != current.payloadLength) {
            return true;
        }
        // A camera status packet's other payload bytes move with every frame; only its record
        // bits matter. A payload identifier's bytes are the format itself, so they all count.
        if (old.isVPID() && old.payloadPrefixHex != current.payloadPrefixHex) {
            return true;
        }
        if (old.recordFlagObservation() != current.recordFlagObservation()) {
            return true;
        }
    }
    return false;
}

std::size_t std::hash<AncPacketSummary>::operator()(const AncPacketSummary& packet) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, packet.did);
    settings_field_hashing::combine(seed, packet.sdid);
    settings_field_hashing::combine(seed, packet.lineNumber);
    settings_field_hashing::combine(seed, packet.payloadLength);
    settings_field_hashing::combine(seed, packet.payloadPrefixHex);
    return seed;
}
