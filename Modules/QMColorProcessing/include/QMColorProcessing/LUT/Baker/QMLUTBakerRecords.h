#pragma once
// The parameter records the LUT bake and v210 widening kernels read, byte for byte, as uniform
// blocks (std140: every field 32 bits, the grade's vectors 16 bytes on 16-byte boundaries). The grade
// and composite records have the fields, order and widths of the preview's CDL and composite records,
// so one producer fills both. Plain values; any thread.

#include <array>
#include <cstddef>
#include <cstdint>

// A CDL grade. Vectors hold red, green, blue in lanes 0-2 and 0 in lane 3. `enabled` below 0.5 is
// off, 1.5 or more renders black; `strengthInv` is one minus the grade amount; `processingStyle` is
// the CDL style's raw value (0 legacy, 1 ASC forward, 2 ASC without clamp).
struct alignas(16) QMCDLParams {
    std::array<float, 4> slope{0, 0, 0, 0};
    std::array<float, 4> offset{0, 0, 0, 0};
    std::array<float, 4> power{0, 0, 0, 0};
    float saturation = 0;
    float enabled = 0;
    float strengthInv = 0;
    float processingStyle = 0;

    friend bool operator==(const QMCDLParams&, const QMCDLParams&) = default;
};
static_assert(sizeof(QMCDLParams) == 64);
static_assert(offsetof(QMCDLParams, offset) == 16 && offsetof(QMCDLParams, power) == 32);
static_assert(offsetof(QMCDLParams, saturation) == 48 && offsetof(QMCDLParams, processingStyle) == 60);

// Compositing over a still plate, keying, wipe and difference. Mode 0 with keying off asks for no
// composite. Flags are 0 or 1; `hasPlate` is filled in by the baker for each frame.
struct QMCompositeUniforms {
    std::uint32_t mode = 0; // 0 off, 1 mix, 2 wipe, 4 difference (3, 5, 6, 7 mix)
    float opacity = 0;
    float wipe = 0;
    std::uint32_t hasPlate = 0;
    float keyR = 0;
    float keyG = 0;
    float keyB = 0;
    float keySimilarity = 0;
    float keySmoothness = 0;
    float keySpill = 0;
    std::uint32_t keyEnabled = 0;
    float wipeAngle = 0; // degrees
    float wipeFeather = 0;
    float diffGain = 0;
    std::uint32_t keyInvert = 0;
    float keyChoke = 0;
    std::uint32_t showMatte = 0;
    std::uint32_t blendMode = 0; // 0 normal, 1 add, 2 screen, 3 multiply, 4 overlay
    float plateOffsetX = 0;
    float plateOffsetY = 0;
    float plateScale = 0;
    std::uint32_t keyType = 0; // 0 chroma, 1 luma
    float matteBlack = 0;
    float matteWhiteInv = 0;
    std::uint32_t plateFG = 0;
    std::uint32_t keyTargetPlate = 0;
    float monitorSplit = 0;
    float _pad6 = 0;

    friend bool operator==(const QMCompositeUniforms&, const QMCompositeUniforms&) = default;
};
static_assert(sizeof(QMCompositeUniforms) == 112);
static_assert(offsetof(QMCompositeUniforms, hasPlate) == 12 &&
              offsetof(QMCompositeUniforms, keyEnabled) == 40);
static_assert(offsetof(QMCompositeUniforms, plateFG) == 96 && offsetof(QMCompositeUniforms, _pad6) == 108);

// "lut_bake_bgra".
struct QMLUTBakeParams {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float strength = 0;
    std::uint32_t lutSize = 0;
};
static_assert(sizeof(QMLUTBakeParams) == 16);

// "lut_bake_v210" and "lut_bake_uyvy". rowStride: 32-bit words per row for v210, bytes per row for
// 2vuy.
struct QMLUTBakePackedParams {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t rowStride = 0;
    float strength = 0;
    std::uint32_t lutSize = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};
static_assert(sizeof(QMLUTBakePackedParams) == 32);

// "recording_widen_v210".
struct QMV210WidenParams {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t sourceRowWords = 0;        // source bytes per row / 4
    std::uint32_t destinationRowSamples = 0; // destination bytes per row / 2
};
static_assert(sizeof(QMV210WidenParams) == 16);

// A Y'CbCr conversion: luma weights, the chroma-to-RGB factors, and code offsets and ranges for 8-bit
// and 10-bit samples.
struct QMProcessingColorContract {
    float lumaRed = 0;
    float lumaGreen = 0;
    float lumaBlue = 0;
    float cbToBlue = 0;
    float crToRed = 0;
    float cbToGreen = 0;
    float crToGreen = 0;
    float lumaOffset8 = 0;
    float lumaRange8 = 0;
    float chromaOffset8 = 0;
    float chromaRange8 = 0;
    float lumaOffset10 = 0;
    float lumaRange10 = 0;
    float chromaOffset10 = 0;
    float chromaRange10 = 0;

    // Rec.709, narrow range: the contract of every CPU conversion here.
    static constexpr QMProcessingColorContract rec709Narrow() {
        return {0.2126f, 0.7152f, 0.0722f, 1.8556f, 1.5748f, 0.1873f, 0.4681f, 16.0f,
                219.0f,  128.0f,  224.0f,  64.0f,   876.0f,  512.0f,  896.0f};
    }

    friend bool operator==(const QMProcessingColorContract&, const QMProcessingColorContract&) = default;
};
static_assert(sizeof(QMProcessingColorContract) == 60);
