// Feeds arbitrary bytes to the `.cube` reader: it must refuse or accept without crashing, and an
// accepted LUT must always have an uploadable lattice of clamped values with alpha 1.
#include <QMColorProcessing/LUT3D.h>
#include <QMColorProcessing/LUTCubeParser.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = LUTCubeParser::parse(text);
    const auto lut = LUT3D::parse(text);
    if (parsed.hasValue() != lut.hasValue()) {
        std::abort();
    }
    if (!lut) {
        if (lut.error().errorDescription().empty()) {
            std::abort();
        }
        return 0;
    }
    if (!lut->textureUpload()) {
        std::abort();
    }
    const auto& floats = lut->rgbaFloat32();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float value = floats[i];
        if (i % 4 == 3 ? value != 1.0f : !(value >= 0.0f && value <= 1.0f)) {
            std::abort();
        }
    }
    return 0;
}
