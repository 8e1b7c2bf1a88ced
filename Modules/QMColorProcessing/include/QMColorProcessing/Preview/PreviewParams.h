#pragma once
// The five parameter records the live preview hands, byte for byte, to its fragment stage as
// constant data: CDL grade (slot 3), composite (4), monitor assist (5), shape mask (6) and
// full-gate framing (7). The field order and widths are the contract with the shaders (and with
// the LUT baker's grade and composite records, which have the same fields): every field is 32
// bits, except the three 16-byte-aligned 4-lane float vectors of the CDL record; fields lie in
// order without gaps and the `_pad*` fields fill each record to a multiple of 16 bytes, so each
// record also reads as a GLSL std140/std430 block of the same members in the same order.
// Producers write the pad fields as 0. Flags are 0 = off, 1 = on.
//
// Plain trivially copyable values with defaults on every field (aggregate initialisation is the
// memberwise initialiser) and field-wise equality; clamping is the producers' and the shaders'
// business, except for the full-gate margins. Any thread.

#include <QMColorProcessing/CDL/CDLGrade.h>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Four float lanes aligned to 16 bytes, as the shaders' vec4.
struct alignas(16) PreviewFloat4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend constexpr bool operator==(const PreviewFloat4&, const PreviewFloat4&) = default;
};

// The CDL grade of the preview. Lanes 0-2 of the vectors are red, green, blue; lane 3 is 0.
struct PreviewCDLParams {
    PreviewFloat4 slope{1, 1, 1, 0};
    PreviewFloat4 offset{0, 0, 0, 0};
    PreviewFloat4 power{1, 1, 1, 0};
    float saturation = 1.0f;
    // 0 = off; 0.5 or more = on (1.0 when the grade renders within bounded floats, 2.0 otherwise).
    float enabled = 0.0f;
    // 1 − the CDL amount: 0 = full grade, 1 = no effect.
    float strengthInv = 0.0f;
    // The CDL processing style's raw value: 0 legacy, 1 ascFwd, 2 ascNoClamp.
    float processingStyle = 0.0f;

    // The grade the record holds, lanes 0-2 of each vector; a style value other than 1 or 2 reads
    // as legacy. The switch and the amount stay with the record.
    CDLGrade grade() const;

    friend constexpr bool operator==(const PreviewCDLParams&, const PreviewCDLParams&) = default;
};

// Compositing, keying, wipe and plate.
struct PreviewCompositeParams {
    std::uint32_t mode = 0; // 0 off, 1 mix, 2 wipe, 4 difference; producers clamp to 0...7
    float opacity = 0.5f;
    float wipe = 0.5f;
    std::uint32_t hasPlate = 0;
    float keyR = 0.0f;
    float keyG = 0.8f;
    float keyB = 0.2f;
    float keySimilarity = 0.22f;
    float keySmoothness = 0.1f;
    float keySpill = 0.5f;
    std::uint32_t keyEnabled = 0;
    float wipeAngle = 0.0f; // degrees; producers clamp to 0...360
    float wipeFeather = 0.0f;
    float diffGain = 0.5f;
    std::uint32_t keyInvert = 0;
    float keyChoke = 0.0f;
    std::uint32_t showMatte = 0;
    std::uint32_t blendMode = 0; // 0 normal, 1 add, 2 screen, 3 multiply, 4 overlay
    float plateOffsetX = 0.0f;
    float plateOffsetY = 0.0f;
    float plateScale = 1.0f;
    std::uint32_t keyType = 0; // 0 chroma key, 1 luma key
    float matteBlack = 0.0f;
    float matteWhiteInv = 0.0f; // 1 − the matte white point
    std::uint32_t plateFG = 0;
    std::uint32_t keyTargetPlate = 0;
    float monitorSplit = 0.0f;
    float _pad6 = 0.0f;
    friend constexpr bool operator==(const PreviewCompositeParams&, const PreviewCompositeParams&) = default;
};

// Exposure and focus aids.
struct PreviewMonitorAssistParams {
    std::uint32_t mode = 0; // 0 = no assist; producers clamp to 0...7
    float zebraIRE = 0.95f;
    float peakThreshold = 0.08f;
    std::uint32_t peakColor = 0; // 0 red, 1 green, 2 blue, 3 yellow, 4 white
    float falseColorOpacity = 1.0f;
    std::uint32_t falseColorIgnoreLook = 1; // 1 measures the input signal, 0 the displayed look
    float _pad1 = 0.0f;
    float _pad2 = 0.0f;
    friend constexpr bool operator==(const PreviewMonitorAssistParams&,
                                     const PreviewMonitorAssistParams&) = default;
};

// Shape window.
struct PreviewMaskParams {
    std::uint32_t enabled = 0;
    std::uint32_t shape = 0; // 0 ellipse, 1 rectangle
    std::uint32_t invert = 0;
    std::uint32_t _pad = 0;
    float centerX = 0.5f;
    float centerY = 0.5f;
    float radiusX = 0.3f;
    float radiusY = 0.3f;
    float rotation = 0.0f; // degrees
    float feather = 0.08f;
    float _pad1 = 0.0f;
    float _pad2 = 0.0f;
    friend constexpr bool operator==(const PreviewMaskParams&, const PreviewMaskParams&) = default;
};

// Full-gate framing with free side margins (fractions of the output width) for a HUD.
struct PreviewFullGateParams {
    std::uint32_t enabled = 0;
    float hudLeft = 0.0f;
    float hudRight = 0.0f;
    float _pad = 0.0f;

    PreviewFullGateParams() = default;
    // The margins as given: the caller bounds them first by the source's full-gate inset rule,
    // which the settings model owns with the rest of a source's picture-tool bounds.
    explicit PreviewFullGateParams(bool enabledFlag, double hudLeftFraction = 0, double hudRightFraction = 0);

    // The share of the output width the picture keeps: 1 when disabled, otherwise
    // max(1 − hudLeft − hudRight, 0.2) (0.2 when the difference is not a number).
    double outputWidthScale() const;
    double outputAspect(double sourceAspect) const { return sourceAspect * outputWidthScale(); }

    friend constexpr bool operator==(const PreviewFullGateParams&, const PreviewFullGateParams&) = default;
};

// The shaders read these layouts field by field: any change here is a change to them.
static_assert(sizeof(PreviewFloat4) == 16 && alignof(PreviewFloat4) == 16);
static_assert(sizeof(PreviewCDLParams) == 64 && alignof(PreviewCDLParams) == 16);
static_assert(offsetof(PreviewCDLParams, offset) == 16 && offsetof(PreviewCDLParams, power) == 32 &&
              offsetof(PreviewCDLParams, saturation) == 48 && offsetof(PreviewCDLParams, enabled) == 52 &&
              offsetof(PreviewCDLParams, strengthInv) == 56 &&
              offsetof(PreviewCDLParams, processingStyle) == 60);
static_assert(sizeof(PreviewCompositeParams) == 112);
static_assert(offsetof(PreviewCompositeParams, hasPlate) == 12 &&
              offsetof(PreviewCompositeParams, keyEnabled) == 40 &&
              offsetof(PreviewCompositeParams, blendMode) == 68 &&
              offsetof(PreviewCompositeParams, keyType) == 84 &&
              offsetof(PreviewCompositeParams, monitorSplit) == 104 &&
              offsetof(PreviewCompositeParams, _pad6) == 108);
static_assert(sizeof(PreviewMonitorAssistParams) == 32);
static_assert(offsetof(PreviewMonitorAssistParams, falseColorIgnoreLook) == 20 &&
              offsetof(PreviewMonitorAssistParams, _pad2) == 28);
static_assert(sizeof(PreviewMaskParams) == 48);
static_assert(offsetof(PreviewMaskParams, centerX) == 16 && offsetof(PreviewMaskParams, feather) == 36 &&
              offsetof(PreviewMaskParams, _pad2) == 44);
static_assert(sizeof(PreviewFullGateParams) == 16);
static_assert(offsetof(PreviewFullGateParams, hudRight) == 8 && offsetof(PreviewFullGateParams, _pad) == 12);
static_assert(std::is_trivially_copyable_v<PreviewCDLParams> &&
              std::is_trivially_copyable_v<PreviewCompositeParams> &&
              std::is_trivially_copyable_v<PreviewMonitorAssistParams> &&
              std::is_trivially_copyable_v<PreviewMaskParams> &&
              std::is_trivially_copyable_v<PreviewFullGateParams>);
static_assert(std::is_standard_layout_v<PreviewCDLParams> &&
              std::is_standard_layout_v<PreviewCompositeParams> &&
              std::is_standard_layout_v<PreviewMonitorAssistParams> &&
              std::is_standard_layout_v<PreviewMaskParams> &&
              std::is_standard_layout_v<PreviewFullGateParams>);
