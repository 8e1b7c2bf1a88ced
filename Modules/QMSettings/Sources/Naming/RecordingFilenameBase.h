#pragma once
// The last step from a rendered clip name to the base of a recording's file name: the one place
// that makes any template and any values safe to create as a file.
//
// Template literals are written as typed and values keep characters a sanitised value may still
// carry (a line break joined to another in one character, U+0085, U+2028, DEL), so the rendered text
// alone may split a path, hold controls, be empty or be too long. The base made here never does.
//
// Internal to the module; pure functions, any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace recording_filename_base {

// The base for a rendered name, at most maximumBytes long:
// - the text as valid UTF-8 (ill-formed bytes become U+FFFD);
// - every control character (below U+0020, U+007F to U+009F, U+2028, U+2029) becomes "_", one per
//   character, and every "/" and "\" becomes "-";
// - cut at the last character (grapheme cluster) boundary within maximumBytes; a single character
//   longer than that is cut at its last scalar boundary that fits;
// - when nothing usable is left (empty, "." or ".."), "Untitled_" and the counter in decimal.
std::string made(std::string_view rendered, std::size_t maximumBytes, std::int64_t counter);

} // namespace recording_filename_base
