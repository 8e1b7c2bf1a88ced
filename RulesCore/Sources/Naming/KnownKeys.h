#pragma once
// The twelve keys of the naming snapshot, compared byte for byte.

#include "Shared/ByteString.h"

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

struct KnownKey {
    const char* bytes;
    std::size_t length;
};

inline constexpr KnownKey known_key_bytes[] = {
    {"date", 4},
    {"round", 5},
    {"episode", 7},
    {"counter", 7},
    {"timecode", 8},
    {"sourceName", 10},
    {"lensFocalMM", 11},
    {"avPresetName", 12},
    {"recordingName", 13},
    {"destinationName", 15},
    {"destinationIndex", 16},
    {"slateCounterWidth", 17},
};

inline bool isKnownKey(const std::uint8_t* bytes, std::size_t length) {
    for (const KnownKey& key : known_key_bytes) {
        if (bytesEqual(bytes, length, reinterpret_cast<const std::uint8_t*>(key.bytes), key.length)) {
            return true;
        }
    }
    return false;
}

} // namespace qm_core_detail::naming_rules
