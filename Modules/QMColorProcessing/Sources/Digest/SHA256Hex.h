#pragma once
// The module's one SHA-256: the digest of some bytes as 64 lower-case hexadecimal digits, for the
// ACES recipe fingerprints and the content addresses of LUT snapshots.
// Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace SHA256Hex {

// None only when the digest cannot be computed at all.
std::optional<std::string> of(std::span<const std::uint8_t> bytes);
std::optional<std::string> of(std::string_view bytes);

} // namespace SHA256Hex
