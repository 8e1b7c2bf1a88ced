#include "LUT/Cube/LUTCubeReader.h"

#include <QMColorProcessing/LUT/Cube/LUTCubeParser.h>

QMExpected<LUTCubeParseResult, LUTCubeParseError> LUTCubeParser::parse(std::string_view text) {
    auto lattice = LUTCubeReader::read(text, LUTCubeDialect::preview);
    if (!lattice) {
        return QMUnexpected<LUTCubeParseError>(lattice.error());
    }
    LUTCubeParseResult result;
    result.size = lattice->size;
    result.title = std::move(lattice->title);
    result.rgbaFloat32.reserve(lattice->rgb.size() / 3 * 4);
    for (std::size_t i = 0; i + 2 < lattice->rgb.size(); i += 3) {
        result.rgbaFloat32.insert(result.rgbaFloat32.end(),
                                  {lattice->rgb[i], lattice->rgb[i + 1], lattice->rgb[i + 2], 1.0f});
    }
    return result;
}
