#include "LUT/Cube/LUTCubeReader.h"

#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>

bool QMLUTBaker::parseCubeText(std::string_view text, int& size, std::vector<float>& entries) {
    auto lattice = LUTCubeReader::read(text, LUTCubeDialect::baker);
    if (!lattice) {
        size = 0;
        entries.clear();
        return false;
    }
    size = static_cast<int>(lattice->size);
    entries = std::move(lattice->rgb);
    return true;
}
