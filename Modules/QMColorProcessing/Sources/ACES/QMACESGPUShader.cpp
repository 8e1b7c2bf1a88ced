#include "ACES/QMACESGPUShader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QMACESGPUShader {

namespace {

bool isFiniteFloat(double value) {
    return std::isfinite(value) && std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

} // namespace

bool isIdentifier(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

QMExpected<Table, std::string> table3D(std::string textureName, std::string samplerName, std::uint32_t edge,
                                       const float* rgbValues, bool nearest) {
    if (!isIdentifier(textureName) || !isIdentifier(samplerName)) {
        return QMUnexpected(std::string("Invalid OCIO 3D resource name."));
    }
    if (rgbValues == nullptr) {
        return QMUnexpected(std::string("OCIO texture values are missing."));
    }
    if (edge == 0) {
        return QMUnexpected(std::string("OCIO described an empty texture."));
    }
    const std::uint64_t texelCount = std::uint64_t{edge} * edge * edge;
    if (texelCount * 4 > maximumTableValues) {
        return QMUnexpected(std::string("OCIO texture exceeds the bounded GPU allocation."));
    }
    Table table{std::move(textureName),
                std::move(samplerName),
                TableType::texture3D,
                edge,
                edge,
                edge,
                false,
                nearest,
                {}};
    table.texels.resize(texelCount * 4);
    for (std::uint64_t texel = 0; texel < texelCount; ++texel) {
        std::copy_n(rgbValues + texel * 3, 3, table.texels.begin() + static_cast<std::ptrdiff_t>(texel * 4));
        table.texels[texel * 4 + 3] = 1.0f;
    }
    return table;
}

QMExpected<Table, std::string> table2D(std::string textureName, std::string samplerName, std::uint32_t width,
                                       std::uint32_t height, bool oneDimensional, bool redOnly,
                                       const float* values, bool nearest) {
    if (!isIdentifier(textureName) || !isIdentifier(samplerName)) {
        return QMUnexpected(std::string("Invalid OCIO resource name."));
    }
    if (oneDimensional && height != 1) {
        return QMUnexpected(std::string("OCIO 1D texture has nonunit height."));
    }
    if (values == nullptr) {
        return QMUnexpected(std::string("OCIO texture values are missing."));
    }
    if (width == 0 || height == 0) {
        return QMUnexpected(std::string("OCIO described an empty texture."));
    }
    const std::uint64_t texelCount = std::uint64_t{width} * height;
    if (texelCount * (redOnly ? 1 : 4) > maximumTableValues) {
        return QMUnexpected(std::string("OCIO texture exceeds the bounded GPU allocation."));
    }
    Table table{std::move(textureName),
                std::move(samplerName),
                oneDimensional ? TableType::texture1D : TableType::texture2D,
                width,
                height,
                1,
                redOnly,
                nearest,
                {}};
    if (redOnly) {
        table.texels.assign(values, values + texelCount);
        return table;
    }
    table.texels.resize(texelCount * 4);
    for (std::uint64_t texel = 0; texel < texelCount; ++texel) {
        std::copy_n(values + texel * 3, 3, table.texels.begin() + static_cast<std::ptrdiff_t>(texel * 4));
        table.texels[texel * 4 + 3] = 1.0f;
    }
    return table;
}

QMExpected<Uniform, std::string> floatUniform(std::string name, double value) {
    if (!isFiniteFloat(value)) {
        return QMUnexpected(std::string("OCIO generated a nonfinite uniform."));
    }
    return Uniform{std::move(name), static_cast<float>(value)};
}

QMExpected<Uniform, std::string> float3Uniform(std::string name, const double (&value)[3]) {
    if (!isFiniteFloat(value[0]) || !isFiniteFloat(value[1]) || !isFiniteFloat(value[2])) {
        return QMUnexpected(std::string("OCIO generated a nonfinite float3 uniform."));
    }
    return Uniform{std::move(name),
                   std::array<float, 3>{static_cast<float>(value[0]), static_cast<float>(value[1]),
                                        static_cast<float>(value[2])}};
}

QMExpected<Uniform, std::string> floatVectorUniform(std::string name, std::int64_t count,
                                                    const float* values) {
    if (count < 0 || count > maximumVectorElements || (count > 0 && values == nullptr)) {
        return QMUnexpected(std::string("OCIO float vector exceeds bounds."));
    }
    // An empty array still gets one zero so the uniform is never set from nothing.
    std::vector<float> elements =
        count == 0 ? std::vector<float>{0.0f} : std::vector<float>(values, values + count);
    return Uniform{std::move(name), std::move(elements)};
}

QMExpected<Uniform, std::string> intVectorUniform(std::string name, std::int64_t count, const int* values) {
    if (count < 0 || count > maximumVectorElements || (count > 0 && values == nullptr)) {
        return QMUnexpected(std::string("OCIO int vector exceeds bounds."));
    }
    std::vector<std::int32_t> elements =
        count == 0 ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>(values, values + count);
    return Uniform{std::move(name), std::move(elements)};
}

} // namespace QMACESGPUShader
