#pragma once
// Stable identity of capture hardware across runs. Runtime IDs change from one run to the next and
// two devices of one model can share a name, so everything stored about a device is keyed by a key
// derived from its device identifier, and a saved source is attached to a live device only when the
// attachment is unambiguous: by stable identifier first, then by exact runtime ID, then by unique name.
//
// Device identifiers are colon-separated texts: "BMD:pid..:grp..:topo..:sub.." (DeckLink) and
// "AJA:<serial>:ch<n>" (AJA). NDI ("ndi-attach:") and UVC ("uvc:") identifiers never normalise.
//
// Pure functions without state: nothing is thrown or logged, every refusal is none, an omitted map
// entry or false. Any thread may call them.

#include <QMDeviceKit/StableHardwareIdentityTypes.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StableHardwareIdentity {

// "AJA" or "BMD" in capitals (the prefix matched in any case), then the further pieces trimmed and
// otherwise unchanged, joined by ":". None for fewer than two pieces, another prefix or an empty piece.
std::optional<std::string> normalizedUID(std::string_view uid);

// A normalised "BMD:pid<hex>:sub<hex>" (pid and sub in any case): it names a device only by
// persistent ID and sub-device index, which two devices can share, so it is never a stable key.
bool isWeakAmbiguousBMDUID(std::string_view uid);

// An identifier strong enough to persist: a normalised DeckLink identifier that is not weak, or a
// normalised "AJA:<card>:ch<integer>". None otherwise.
std::optional<std::string> strongUID(std::string_view uid);

// "device:" followed by the strong identifier.
std::optional<std::string> devicePersistenceKey(std::string_view uid);
// The user-defaults key of a device's custom name: "QMDeviceCustomName.v2." followed by the device key.
std::optional<std::string> customNameStorageKey(std::string_view uid);

// "aja-card:<trimmed card key>:port:<port>". None for a blank card key, a negative port, or a card
// addressed by its index ("card" followed by an integer, in any case), which is not stable.
std::optional<std::string> ajaOutputPersistenceKey(std::string_view cardKey, std::int64_t port);

// The canonical text of a device key or an AJA output key given in any accepted form (prefixes and
// the port marker in any case, blanks around pieces, a signed port); none for anything else.
// A canonical key is returned unchanged.
std::optional<std::string> normalizedPersistenceKey(std::string_view key);

// The name's words (split at white space) joined by single blanks and lower-cased; none for a name
// without words.
std::optional<std::string> normalizedName(std::string_view name);

// Canonical key -> runtime ID, for each key held by exactly one endpoint whose runtime ID holds no
// other such key. Endpoints whose key does not normalise are ignored.
std::map<std::string, std::int64_t> uniqueRuntimeIDsByStableKey(const std::vector<Endpoint>& endpoints);

// Runtime ID -> value, for each stored key that normalises to a key with a unique endpoint. When two
// stored keys normalise to the same key, the one met last in the map's own order is kept.
// StoredValues is any range of (key text, value) pairs, such as std::map or std::unordered_map.
template <class StoredValues>
auto resolveStableValues(const StoredValues& values, const std::vector<Endpoint>& endpoints)
    -> std::map<std::int64_t, typename StoredValues::mapped_type> {
    const std::map<std::string, std::int64_t> unique = uniqueRuntimeIDsByStableKey(endpoints);
    std::map<std::int64_t, typename StoredValues::mapped_type> resolved;
    for (const auto& [key, value] : values) {
        const std::optional<std::string> canonical = normalizedPersistenceKey(key);
        if (!canonical) {
            continue;
        }
        const auto found = unique.find(*canonical);
        if (found != unique.end()) {
            resolved.insert_or_assign(found->second, value);
        }
    }
    return resolved;
}

// Live runtime ID -> the match that attaches a saved source to it. Saved and live sources that no
// rule attaches unambiguously stay unmatched.
std::map<std::int64_t, RestoreMatch> sourceRestoreMatches(const std::vector<SourceIdentity>& saved,
                                                          const std::vector<SourceIdentity>& live);

// Settings stored under a runtime ID (the legacy form of their keys) may be applied to the live
// device with that ID only when its strong identifier belongs, uniquely, to the one saved source
// with that runtime ID.
bool legacyRuntimeAssociationIsProven(std::int64_t runtimeID, std::string_view liveUID,
                                      const std::vector<SourceIdentity>& saved);
// The same proof for both ends of a route, the output tested first.
bool legacyRouteAssociationsAreProven(std::int64_t outputRuntimeID, std::string_view outputLiveUID,
                                      std::int64_t sourceRuntimeID, std::string_view sourceLiveUID,
                                      const std::vector<SourceIdentity>& saved);

} // namespace StableHardwareIdentity
