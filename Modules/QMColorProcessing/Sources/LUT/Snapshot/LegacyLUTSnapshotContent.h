#pragma once
// What the snapshot store computes over a file's bytes: the SHA-256 digest as 64 lower-case
// hexadecimal digits.
// Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace LegacyLUTSnapshotContent {

// None only when the digest cannot be computed at all.
std::optional<std::string> sha256Hex(std::span<const std::uint8_t> bytes);

} // namespace LegacyLUTSnapshotContent
