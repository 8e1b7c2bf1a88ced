#include "DeviceIdentityText.h"

#include <QMDeviceKit/StableHardwareIdentity.h>

namespace StableHardwareIdentity {
namespace {

using namespace DeviceIdentityText;

constexpr std::string_view kDeviceKeyPrefix = "device:";
constexpr std::string_view kAJAOutputKeyPrefix = "aja-card:";
constexpr std::string_view kPortMarker = ":port:";
constexpr std::string_view kCustomNamePrefix = "QMDeviceCustomName.v2.";

std::vector<std::string_view> trimmedComponents(std::string_view text) {
    std::vector<std::string_view> pieces = splitKeepingEmpty(text, ':');
    for (std::string_view& piece : pieces) {
        piece = trimmed(piece);
    }
    return pieces;
}

} // namespace

std::optional<std::string> normalizedUID(std::string_view uid) {
    const std::vector<std::string_view> pieces = trimmedComponents(uid);
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    std::string result;
    if (equalsIgnoringCase(pieces[0], "AJA")) {
        result = "AJA";
    } else if (equalsIgnoringCase(pieces[0], "BMD")) {
        result = "BMD";
    } else {
        return std::nullopt;
    }
    for (std::size_t index = 1; index < pieces.size(); ++index) {
        if (pieces[index].empty()) {
            return std::nullopt;
        }
        result += ':';
        result += pieces[index];
    }
    return result;
}

bool isWeakAmbiguousBMDUID(std::string_view uid) {
    const std::optional<std::string> normalized = normalizedUID(uid);
    if (!normalized) {
        return false;
    }
    const std::vector<std::string_view> pieces = splitKeepingEmpty(*normalized, ':');
    if (pieces.size() != 3 || pieces[0] != "BMD") {
        return false;
    }
    if (!hasPrefixIgnoringCase(pieces[1], "pid") || !hasPrefixIgnoringCase(pieces[2], "sub")) {
        return false;
    }
    return isHex(pieces[1].substr(3)) && isHex(pieces[2].substr(3));
}

std::optional<std::string> strongUID(std::string_view uid) {
    std::optional<std::string> normalized = normalizedUID(uid);
    if (!normalized || isWeakAmbiguousBMDUID(*normalized)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> pieces = splitKeepingEmpty(*normalized, ':');
    if (pieces[0] != "AJA") {
        return normalized;
    }
    // An AJA identifier is stable only down to the channel: a card alone, or a piece that is not a
    // channel, does not say which input was meant.
    if (pieces.size() != 3 || pieces[1].empty() || !hasPrefixIgnoringCase(pieces[2], "ch")) {
        return std::nullopt;
    }
    const std::string_view channel = pieces[2].substr(2);
    if (channel.empty() || !parseDecimalInt64(channel)) {
        return std::nullopt;
    }
    return normalized;
}

std::optional<std::string> devicePersistenceKey(std::string_view uid) {
    std::optional<std::string> strong = strongUID(uid);
    if (!strong) {
        return std::nullopt;
    }
    return std::string(kDeviceKeyPrefix) + *strong;
}

std::optional<std::string> customNameStorageKey(std::string_view uid) {
    std::optional<std::string> deviceKey = devicePersistenceKey(uid);
    if (!deviceKey) {
        return std::nullopt;
    }
    return std::string(kCustomNamePrefix) + *deviceKey;
}

std::optional<std::string> ajaOutputPersistenceKey(std::string_view cardKey, std::int64_t port) {
    const std::string_view card = trimmed(cardKey);
    if (card.empty() || port < 0) {
        return std::nullopt;
    }
    // "card0" names a card by its index, which changes when cards are added or removed.
    if (hasPrefixIgnoringCase(card, "card")) {
        const std::string_view index = card.substr(4);
        if (!index.empty() && parseDecimalInt64(index)) {
            return std::nullopt;
        }
    }
    std::string key(kAJAOutputKeyPrefix);
    key += card;
    key += kPortMarker;
    key += std::to_string(port);
    return key;
}

std::optional<std::string> normalizedPersistenceKey(std::string_view key) {
    const std::string_view text = trimmed(key);
    if (hasPrefixIgnoringCase(text, kDeviceKeyPrefix)) {
        return devicePersistenceKey(text.substr(kDeviceKeyPrefix.size()));
    }
    if (!hasPrefixIgnoringCase(text, kAJAOutputKeyPrefix)) {
        return std::nullopt;
    }
    const std::optional<std::size_t> marker = lastOccurrenceIgnoringCase(text, kPortMarker);
    if (!marker) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> port = parseDecimalInt64(text.substr(*marker + kPortMarker.size()));
    if (!port) {
        return std::nullopt;
    }
    // "aja-card:port:3": the marker overlaps the prefix, so there is no card key at all.
    if (*marker < kAJAOutputKeyPrefix.size()) {
        return std::nullopt;
    }
    return ajaOutputPersistenceKey(
        text.substr(kAJAOutputKeyPrefix.size(), *marker - kAJAOutputKeyPrefix.size()), *port);
}

std::optional<std::string> normalizedName(std::string_view name) {
    const std::vector<std::string_view> words = splitAtWhiteSpace(name);
    if (words.empty()) {
        return std::nullopt;
    }
    std::string joined;
    for (std::string_view word : words) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += word;
    }
    return lowercased(joined);
}

} // namespace StableHardwareIdentity
