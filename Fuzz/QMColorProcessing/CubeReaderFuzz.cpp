// Feeds arbitrary bytes to the `.cube` reader in the dialect the first byte picks (even: the
// preview's, odd: the LUT baker's); the rest is the text. Either reader must refuse or accept
// without crashing. An accepted preview LUT must have an uploadable lattice of clamped values with
// alpha 1; an accepted baker lattice must hold size³ clamped colours, and a refusal must leave the
// baker's outputs empty.
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMColorProcessing/LUT/Cube/LUTCubeParser.h>
#include <QMColorProcessing/LUT/LUT3D.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool isUnit(float value) {
    return value >= 0.0f && value <= 1.0f;
}

void readAsPreview(std::string_view text) {
    const auto parsed = LUTCubeParser::parse(text);
    const auto lut = LUT3D::parse(text);
    if (parsed.hasValue() != lut.hasValue()) {
        std::abort();
    }
    if (!lut) {
        if (lut.error().errorDescription().empty()) {
            std::abort();
        }
        return;
    }
    if (!lut->textureUpload()) {
        std::abort();
    }
    const auto& floats = lut->rgbaFloat32();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        if (i % 4 == 3 ? floats[i] != 1.0f : !isUnit(floats[i])) {
            std::abort();
        }
    }
}

void readAsBaker(std::string_view text) {
    int size = -1;
    std::vector<float> entries{0.5f};
    if (!QMLUTBaker::parseCubeText(text, size, entries)) {
        if (size != 0 || !entries.empty()) {
            std::abort();
        }
        return;
    }
    if (size < 2 || size > 256 || entries.size() != static_cast<std::size_t>(size) * size * size * 3) {
        std::abort();
    }
    for (const float value : entries) {
        if (!isUnit(value)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        readAsPreview(text);
    } else {
        readAsBaker(text);
    }
    return 0;
}
