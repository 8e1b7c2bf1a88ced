// The ACES 1.3 studio configuration, rebuilt in code from OpenColorIO's built-in transforms: the
// scene inputs with ACES2065-1 as scene reference, CIE-XYZ-D65 as display reference, the ACES 1.0
// SDR and ACES 1.1 1000-nit HDR view transforms as shared views, and the Rec.1886, Rec.2100-PQ and
// Rec.2100-HLG displays. Nothing is read from a file.

#include "ACES/QMACESRecipe.h"

#include <array>
#include <cmath>
#include <string>

namespace QMACESRecipe {

namespace {

using Matrix = std::array<double, 9>; // row-major 3 × 3

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (int k = 0; k < 3; ++k) {
                result[row * 3 + column] += a[row * 3 + k] * b[k * 3 + column];
            }
        }
    }
    return result;
}

Matrix inverse(const Matrix& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double determinant = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {(e * i - f * h) / determinant, (c * h - b * i) / determinant, (b * f - c * e) / determinant,
            (f * g - d * i) / determinant, (a * i - c * g) / determinant, (c * d - a * f) / determinant,
            (d * h - e * g) / determinant, (b * g - a * h) / determinant, (a * e - b * d) / determinant};
}

std::array<double, 3> times(const Matrix& m, const std::array<double, 3>& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

struct Primaries {
    std::array<double, 2> red, green, blue, white;
};

std::array<double, 3> xyzOf(const std::array<double, 2>& xy) {
    return {xy[0] / xy[1], 1.0, (1.0 - xy[0] - xy[1]) / xy[1]};
}

Matrix rgbToXYZ(const Primaries& p) {
    const auto r = xyzOf(p.red), g = xyzOf(p.green), b = xyzOf(p.blue);
    const Matrix columns{r[0], g[0], b[0], r[1], g[1], b[1], r[2], g[2], b[2]};
    const auto scale = times(inverse(columns), xyzOf(p.white));
    Matrix result = columns;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            result[row * 3 + column] *= scale[column];
        }
    }
    return result;
}

// RGB of one gamut to RGB of another, white points adapted with the CAT02 cone response.
Matrix conversionCAT02(const Primaries& source, const Primaries& destination) {
    static constexpr Matrix cat02{0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834};
    const auto sourceCone = times(cat02, xyzOf(source.white));
    const auto destinationCone = times(cat02, xyzOf(destination.white));
    const Matrix gain{destinationCone[0] / sourceCone[0], 0, 0, 0,
                      destinationCone[1] / sourceCone[1], 0, 0, 0,
                      destinationCone[2] / sourceCone[2]};
    const Matrix adaptation = multiply(inverse(cat02), multiply(gain, cat02));
    return multiply(inverse(rgbToXYZ(destination)), multiply(adaptation, rgbToXYZ(source)));
}

constexpr Primaries arriWideGamut4{{0.7347, 0.2653}, {0.1424, 0.8576}, {0.0991, -0.0308}, {0.3127, 0.3290}};
constexpr Primaries acesAP0{{0.7347, 0.2653}, {0.0, 1.0}, {0.0001, -0.0770}, {0.32168, 0.33767}};

// ARRI LogC4 / Wide Gamut 4 to ACES2065-1. OpenColorIO 2.1 has no built-in for it, so the curve is
// made from ARRI's published constants as a camera log transform (log to linear), followed by the
// gamut conversion.
OCIO::TransformRcPtr arriLogC4ToACES() {
    const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
    const double b = (1023.0 - 95.0) / 1023.0;
    const double c = 95.0 / 1023.0;
    const double t = (std::pow(2.0, 14.0 * (-c / b) + 6.0) - 64.0) / a;
    const double logSideSlope[3] = {b / 14.0, b / 14.0, b / 14.0};
    const double logSideOffset[3] = {c - 6.0 * b / 14.0, c - 6.0 * b / 14.0, c - 6.0 * b / 14.0};
    const double linSideSlope[3] = {a, a, a};
    const double linSideOffset[3] = {64.0, 64.0, 64.0};
    const double linSideBreak[3] = {t, t, t};

    auto curve = OCIO::LogCameraTransform::Create(linSideBreak);
    curve->setBase(2.0);
    curve->setLogSideSlopeValue(logSideSlope);
    curve->setLogSideOffsetValue(logSideOffset);
    curve->setLinSideSlopeValue(linSideSlope);
    curve->setLinSideOffsetValue(linSideOffset);
    curve->setDirection(OCIO::TRANSFORM_DIR_INVERSE);

    const auto m = conversionCAT02(arriWideGamut4, acesAP0);
    const double matrix44[16] = {m[0], m[1], m[2], 0, m[3], m[4], m[5], 0, m[6], m[7], m[8], 0, 0, 0, 0, 1};
    auto gamut = OCIO::MatrixTransform::Create();
    gamut->setMatrix(matrix44);

    auto group = OCIO::GroupTransform::Create();
    group->appendTransform(curve);
    group->appendTransform(gamut);
    return group;
}

void addSceneSpace(const OCIO::ConfigRcPtr& config, const char* name, const char* family,
                   const OCIO::ConstTransformRcPtr& toReference) {
    auto space = OCIO::ColorSpace::Create(OCIO::REFERENCE_SPACE_SCENE);
    space->setName(name);
    space->setFamily(family);
    if (toReference) {
        space->setTransform(toReference, OCIO::COLORSPACE_DIR_TO_REFERENCE);
    }
    config->addColorSpace(space);
}

void addDisplaySpace(const OCIO::ConfigRcPtr& config, const char* name, const char* fromReferenceStyle) {
    auto space = OCIO::ColorSpace::Create(OCIO::REFERENCE_SPACE_DISPLAY);
    space->setName(name);
    space->setFamily("Display");
    if (fromReferenceStyle != nullptr) {
        space->setTransform(Builtin(fromReferenceStyle), OCIO::COLORSPACE_DIR_FROM_REFERENCE);
    }
    config->addColorSpace(space);
}

void addViewTransform(const OCIO::ConfigRcPtr& config, const char* name, const char* style) {
    auto viewTransform = OCIO::ViewTransform::Create(OCIO::REFERENCE_SPACE_SCENE);
    viewTransform->setName(name);
    viewTransform->setTransform(Builtin(style), OCIO::VIEWTRANSFORM_DIR_FROM_REFERENCE);
    config->addViewTransform(viewTransform);
}

} // namespace

OCIO::ConfigRcPtr buildStudioConfigACES13() {
    auto config = OCIO::Config::CreateRaw()->createEditableCopy();
    config->setMajorVersion(2);
    config->setMinorVersion(1);
    config->setName("studio-config-v2.2.0_aces-v1.3_ocio-v2.4");
    // The raw configuration brings its own "raw" space; the pinned spaces replace it.
    config->clearColorSpaces();

    addSceneSpace(config, "ACES2065-1", "ACES", nullptr);
    addSceneSpace(config, "ACEScg", "ACES", Builtin("ACEScg_to_ACES2065-1"));
    addSceneSpace(config, "ACEScc", "ACES", Builtin("ACEScc_to_ACES2065-1"));
    addSceneSpace(config, "ACEScct", "ACES", Builtin("ACEScct_to_ACES2065-1"));
    addSceneSpace(config, "ARRI LogC3 (EI800)", "Input/ARRI",
                  Builtin("ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1"));
    addSceneSpace(config, "ARRI LogC4", "Input/ARRI", arriLogC4ToACES());
    addSceneSpace(config, "CanonLog2 CinemaGamut D55", "Input/Canon",
                  Builtin("CANON_CLOG2-CGAMUT_to_ACES2065-1"));
    addSceneSpace(config, "CanonLog3 CinemaGamut D55", "Input/Canon",
                  Builtin("CANON_CLOG3-CGAMUT_to_ACES2065-1"));
    addSceneSpace(config, "V-Log V-Gamut", "Input/Panasonic", Builtin("PANASONIC_VLOG-VGAMUT_to_ACES2065-1"));
    addSceneSpace(config, "Log3G10 REDWideGamutRGB", "Input/RED", Builtin("RED_LOG3G10-RWG_to_ACES2065-1"));
    addSceneSpace(config, "S-Log3 S-Gamut3", "Input/Sony", Builtin("SONY_SLOG3-SGAMUT3_to_ACES2065-1"));
    addSceneSpace(config, "S-Log3 S-Gamut3.Cine", "Input/Sony",
                  Builtin("SONY_SLOG3-SGAMUT3.CINE_to_ACES2065-1"));
    addSceneSpace(config, "S-Log3 Venice S-Gamut3", "Input/Sony",
                  Builtin("SONY_SLOG3-SGAMUT3-VENICE_to_ACES2065-1"));
    addSceneSpace(config, "S-Log3 Venice S-Gamut3.Cine", "Input/Sony",
                  Builtin("SONY_SLOG3-SGAMUT3.CINE-VENICE_to_ACES2065-1"));

    auto raw = OCIO::ColorSpace::Create(OCIO::REFERENCE_SPACE_SCENE);
    raw->setName("Raw");
    raw->setFamily("Utility");
    raw->setIsData(true);
    config->addColorSpace(raw);

    addDisplaySpace(config, "CIE-XYZ-D65", nullptr);
    addDisplaySpace(config, "Rec.1886 Rec.709 - Display", "DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.709");
    addDisplaySpace(config, "Rec.2100-PQ - Display", "DISPLAY - CIE-XYZ-D65_to_REC.2100-PQ");
    addDisplaySpace(config, "Rec.2100-HLG - Display", "DISPLAY - CIE-XYZ-D65_to_REC.2100-HLG-1000nit");

    config->setRole("aces_interchange", "ACES2065-1");
    config->setRole("cie_xyz_d65_interchange", "CIE-XYZ-D65");
    config->setRole("color_timing", "ACEScct");
    config->setRole("compositing_log", "ACEScct");
    config->setRole("scene_linear", "ACEScg");
    config->setRole("data", "Raw");
    config->setRole("default", "Raw");

    constexpr const char* sdr10 = "ACES 1.0 - SDR Video";
    constexpr const char* hdr2020 = "ACES 1.1 - HDR Video (1000 nits & Rec.2020 lim)";
    constexpr const char* hdrP3 = "ACES 1.1 - HDR Video (1000 nits & P3 lim)";
    addViewTransform(config, sdr10, "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - SDR-VIDEO_1.0");
    addViewTransform(config, hdr2020,
                     "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - HDR-VIDEO-1000nit-15nit-REC2020lim_1.1");
    addViewTransform(config, hdrP3,
                     "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - HDR-VIDEO-1000nit-15nit-P3lim_1.1");
    config->setDefaultViewTransformName(sdr10);

    for (const char* view : {sdr10, hdr2020, hdrP3}) {
        config->addSharedView(view, view, OCIO::OCIO_VIEW_USE_DISPLAY_NAME, "", "", "");
    }
    struct DisplayViews {
        const char* display;
        std::array<const char*, 2> sharedViews;
    };
    for (const DisplayViews& display : {DisplayViews{"Rec.1886 Rec.709 - Display", {sdr10, nullptr}},
                                        DisplayViews{"Rec.2100-HLG - Display", {hdr2020, hdrP3}},
                                        DisplayViews{"Rec.2100-PQ - Display", {hdr2020, hdrP3}}}) {
        config->addDisplayView(display.display, "Raw", "Raw", "");
        for (const char* view : display.sharedViews) {
            if (view != nullptr) {
                config->addDisplaySharedView(display.display, view);
            }
        }
    }
    config->setActiveDisplays("");
    config->setActiveViews("");
    return config;
}

} // namespace QMACESRecipe
