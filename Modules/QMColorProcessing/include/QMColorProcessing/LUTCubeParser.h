#pragma once
// Reads `.cube` 3D LUT text in one pass. Keywords ignore case; "#" starts a comment; data rows
// are clamped to 0...1 and kept in file order.
// Stateless; any thread, concurrently.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/LUTCubeParseError.h>
#include <QMColorProcessing/LUTCubeParseResult.h>
#include <string_view>

class LUTCubeParser {
public:
    LUTCubeParser() = delete;

    static QMExpected<LUTCubeParseResult, LUTCubeParseError> parse(std::string_view text);
};
