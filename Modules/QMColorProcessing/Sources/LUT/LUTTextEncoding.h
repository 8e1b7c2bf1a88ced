#pragma once
// The text encoding every LUT reader of this module insists on before parsing a file's bytes.
// Internal to the module; a pure function, any thread.

#include <cstdint>
#include <span>

namespace LUTTextEncoding {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequence.
bool isStrictUTF8(std::span<const std::uint8_t> bytes);

} // namespace LUTTextEncoding
