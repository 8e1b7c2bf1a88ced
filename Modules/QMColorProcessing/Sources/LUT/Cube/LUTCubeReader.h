#pragma once
// The one `.cube` reader of the module: lines, comments, tokens, numbers and keywords, parameterised
// by the dialect of the caller. The preview's reader (LUTCubeParser) and the LUT baker's
// (QMLUTBaker::parseCubeText) differ only in the rules a dialect names; every keyword rule, limit
// and refusal is shared.
// Stateless; any thread, concurrently.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/LUT/Cube/LUTCubeParser.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class LUTCubeDialect {
    // CR, LF and CR LF end lines; spaces and tabs separate tokens; Unicode space separators at both
    // ends of a line are dropped; a number too small for a float is read as its rounded value.
    preview,
    // Only LF ends a line; spaces, tabs, CR, VT and FF separate tokens; nothing else is trimmed; a
    // number out of float range either way (too large or too small) is refused.
    baker,
};

// What the reader keeps of an accepted text.
struct LUTCubeLattice {
    // Lattice points per axis, 2 to 256.
    std::int64_t size = 0;
    // The text of the TITLE line; absent when the text has none.
    std::optional<std::string> title;
    // Red, green, blue per lattice point, clamped to 0...1, in file order (red index fastest).
    std::vector<float> rgb;
};

namespace LUTCubeReader {

// Reads the whole text in one pass. Keywords ignore case; "#" starts a comment. Memory stays within
// the lattice the text declares (rows past size³ are only counted) and time is linear in the text.
QMExpected<LUTCubeLattice, LUTCubeParseError> read(std::string_view text, LUTCubeDialect dialect);

} // namespace LUTCubeReader
