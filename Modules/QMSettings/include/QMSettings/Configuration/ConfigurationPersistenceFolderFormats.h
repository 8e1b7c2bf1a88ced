#pragma once
// The stored form of the folder naming formats: user defaults "qm.autoFolderFormatByMode" holds a
// data value, compact UTF-8 JSON of one object that maps each slate mode's raw value to the array
// of its saved naming tokens in template order.
// Pure functions except storeFolderFormats (which writes user defaults); any thread.

#include <QMSettings/Naming/FolderNamingPersistenceSnapshot.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm_configuration_persistence {

inline constexpr std::string_view folderFormatsDefaultsKey = "qm.autoFolderFormatByMode";

// Compact JSON of the snapshot's formats; none when it cannot be encoded.
std::optional<std::string> encodeFolderFormats(const FolderNamingPersistenceSnapshot& snapshot);

// The formats a stored value describes. A value that does not decode gives an empty map; keys that
// are no slate mode's raw value are skipped; tokens that do not restore are dropped; a mode stored
// with an empty array comes back empty, and one whose tokens all failed to restore is dropped.
FolderNamingPersistenceSnapshot::Formats decodeFolderFormats(const std::vector<std::uint8_t>& data);

// Encodes and stores the snapshot under the key in QMPreferences::current(). False, storing
// nothing, when encoding fails.
bool storeFolderFormats(const FolderNamingPersistenceSnapshot& snapshot);

// What the view model's loader reads: the pending snapshot when there is one, else the stored
// value decoded (a missing value gives an empty map).
FolderNamingPersistenceSnapshot::Formats
loadFolderFormats(const std::optional<FolderNamingPersistenceSnapshot>& pendingSnapshot);

} // namespace qm_configuration_persistence
