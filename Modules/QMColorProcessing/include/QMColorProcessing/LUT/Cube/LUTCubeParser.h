#pragma once
// Reads `.cube` 3D LUT text in one pass, in the preview's dialect of the module's one `.cube` reader
// (CR, LF and CR LF end lines; Unicode spaces at line ends are dropped). Keywords ignore case; "#"
// starts a comment; data rows are clamped to 0...1 and kept in file order.
// Stateless; any thread, concurrently.

#include <QMBase/QMExpected.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Why a `.cube` text was refused: one case per rule of the reader, raised at the first offending
// line or at the end of the text.
// Value type; any thread.
struct LUTCubeParseError {
    enum class Kind : std::uint8_t {
        // LUT_3D_SIZE below 2 or above 256; `size` holds the value read.
        sizeOutOfRange,
        // A refused DOMAIN_MIN or DOMAIN_MAX line; `keyword` holds the token as written.
        domain,
        // The number of data rows is not size³: `found`, `expected` and `size`.
        entryCountMismatch,
        // A malformed or repeated LUT_3D_SIZE line.
        sizeParse,
        // A LUT_1D_SIZE line.
        unsupported1D,
        // A line that is neither a known keyword line nor an acceptable data row.
        rgb,
        // The text ends without a LUT_3D_SIZE line.
        noHeader,
    };

    Kind kind = Kind::noHeader;
    std::int64_t size = 0;
    std::int64_t found = 0;
    std::int64_t expected = 0;
    std::string keyword;

    static LUTCubeParseError sizeOutOfRange(std::int64_t value) {
        LUTCubeParseError error = of(Kind::sizeOutOfRange);
        error.size = value;
        return error;
    }
    static LUTCubeParseError domain(std::string writtenKeyword) {
        LUTCubeParseError error = of(Kind::domain);
        error.keyword = std::move(writtenKeyword);
        return error;
    }
    static LUTCubeParseError entryCountMismatch(std::int64_t foundRows, std::int64_t expectedRows,
                                                std::int64_t latticeSize) {
        LUTCubeParseError error = of(Kind::entryCountMismatch);
        error.found = foundRows;
        error.expected = expectedRows;
        error.size = latticeSize;
        return error;
    }
    static LUTCubeParseError of(Kind kind) {
        LUTCubeParseError error;
        error.kind = kind;
        return error;
    }

    friend bool operator==(const LUTCubeParseError&, const LUTCubeParseError&) = default;
};

// The lattice read from a `.cube` text, before it becomes a LUT3D.
// Value type; any thread.
struct LUTCubeParseResult {
    // Lattice points per axis, 2 to 256.
    std::int64_t size = 0;
    // The text of the TITLE line; absent when the text has none.
    std::optional<std::string> title;
    // Red, green, blue, alpha (always 1) per lattice point; red index fastest, then green, then blue.
    std::vector<float> rgbaFloat32;

    friend bool operator==(const LUTCubeParseResult&, const LUTCubeParseResult&) = default;
};

class LUTCubeParser {
public:
    LUTCubeParser() = delete;

    static QMExpected<LUTCubeParseResult, LUTCubeParseError> parse(std::string_view text);
};
