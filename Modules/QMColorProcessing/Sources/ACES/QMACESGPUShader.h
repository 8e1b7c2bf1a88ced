#pragma once
// What OpenColorIO hands over for one ACES recipe on the GPU: its GLSL function and its lookup
// tables and uniforms, checked against the bounds of the GPU program and copied into plain values.
// Pure values; any thread.

#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUComputeBindings.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QMACESGPUShader {

inline constexpr std::string_view functionName = "qm_ocio_transform";
inline constexpr std::string_view resourcePrefix = "qm_aces_";
inline constexpr std::size_t maximumTables = 30;
inline constexpr std::uint64_t maximumTableValues = 16'777'216;
inline constexpr std::int64_t maximumVectorElements = 16'384;

enum class TableType { texture1D, texture2D, texture3D };

struct Table {
    std::string textureName;
    std::string samplerName;
    TableType type = TableType::texture2D;
    std::uint32_t width = 0;
    std::uint32_t height = 1;
    std::uint32_t depth = 1;
    bool redOnly = false; // one float per texel; otherwise RGBA with alpha 1
    bool nearest = false;
    std::vector<float> texels;

    friend bool operator==(const Table&, const Table&) = default;
};

struct Uniform {
    std::string name;
    QMGPUComputeBindings::UniformValue value;

    friend bool operator==(const Uniform&, const Uniform&) = default;
};

struct Description {
    std::string functionName;
    std::string shaderText;
    std::string cacheID;
    std::vector<Table> tables; // binding order: 3D tables first, then 1D/2D tables
    std::vector<Uniform> uniforms;

    friend bool operator==(const Description&, const Description&) = default;
};

// Non-empty and only ASCII letters, digits and underscores.
bool isIdentifier(std::string_view name);

// Checks a 3D table of edge `edge` given as RGB triples and widens it to RGBA.
QMExpected<Table, std::string> table3D(std::string textureName, std::string samplerName, std::uint32_t edge,
                                       const float* rgbValues, bool nearest);
// Checks a 1D/2D table: `oneDimensional` is what the shader declares (a sampler1D).
QMExpected<Table, std::string> table2D(std::string textureName, std::string samplerName, std::uint32_t width,
                                       std::uint32_t height, bool oneDimensional, bool redOnly,
                                       const float* values, bool nearest);

// Checks a scalar or vector uniform value as read from OpenColorIO.
QMExpected<Uniform, std::string> floatUniform(std::string name, double value);
QMExpected<Uniform, std::string> float3Uniform(std::string name, const double (&value)[3]);
QMExpected<Uniform, std::string> floatVectorUniform(std::string name, std::int64_t count,
                                                    const float* values);
QMExpected<Uniform, std::string> intVectorUniform(std::string name, std::int64_t count, const int* values);

// The compute kernel around OpenColorIO's function: "#version 450 core", a local size of 8 × 8, the
// source image at image unit 0 and the destination at image unit 1 (both rgba32f), OpenColorIO's
// text, then a main that converts each pixel of the destination's size once.
std::string programSource(const Description& description);

inline constexpr std::uint32_t sourceImageUnit = 0;
inline constexpr std::uint32_t destinationImageUnit = 1;
inline constexpr std::uint32_t threadgroupEdge = 8;

} // namespace QMACESGPUShader
