#pragma once
// Helpers of the ACES tests: the pinned recipes, reference processors composed directly from
// OpenColorIO's built-in transforms (independent of the pinned configuration), and test frames.

#include <OpenColorIO/OpenColorIO.h>
#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ACESTestSupport {

namespace OCIO = OCIO_NAMESPACE;

struct Output {
    std::string version;
    std::string display;
    std::string view;
};

inline const std::vector<std::string>& inputs() {
    static const std::vector<std::string> names{"ACES2065-1",
                                                "ACEScg",
                                                "ACEScc",
                                                "ACEScct",
                                                "ARRI LogC3 (EI800)",
                                                "ARRI LogC4",
                                                "CanonLog2 CinemaGamut D55",
                                                "CanonLog3 CinemaGamut D55",
                                                "V-Log V-Gamut",
                                                "Log3G10 REDWideGamutRGB",
                                                "S-Log3 S-Gamut3",
                                                "S-Log3 S-Gamut3.Cine",
                                                "S-Log3 Venice S-Gamut3",
                                                "S-Log3 Venice S-Gamut3.Cine"};
    return names;
}

inline constexpr const char* sdrDisplay = "Rec.1886 Rec.709 - Display";
inline constexpr const char* pqDisplay = "Rec.2100-PQ - Display";
inline constexpr const char* hlgDisplay = "Rec.2100-HLG - Display";
inline constexpr const char* sdrView = "ACES 1.0 - SDR Video";
inline constexpr const char* hdr2020View = "ACES 1.1 - HDR Video (1000 nits & Rec.2020 lim)";
inline constexpr const char* hdrP3View = "ACES 1.1 - HDR Video (1000 nits & P3 lim)";

// Every output this build's catalogue holds, in catalogue order.
inline const std::vector<Output>& outputs() {
    static const std::vector<Output> all{
        {"1.0", sdrDisplay, sdrView},   {"1.3", sdrDisplay, sdrView},    {"1.3", hlgDisplay, hdr2020View},
        {"1.3", hlgDisplay, hdrP3View}, {"1.3", pqDisplay, hdr2020View}, {"1.3", pqDisplay, hdrP3View},
    };
    return all;
}

inline OCIO::TransformRcPtr builtin(const std::string& style) {
    auto transform = OCIO::BuiltinTransform::Create();
    transform->setStyle(style.c_str());
    return transform;
}

// ARRI's published LogC4 decoding (normalised code value to relative scene linear).
inline double logC4Decode(double x) {
    const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
    const double b = (1023.0 - 95.0) / 1023.0;
    const double c = 95.0 / 1023.0;
    const double s = (7.0 * std::log(2.0) * std::pow(2.0, 7.0 - 14.0 * c / b)) / (a * b);
    const double t = (std::pow(2.0, 14.0 * (-c / b) + 6.0) - 64.0) / a;
    if (x < 0.0) {
        return x * s + t;
    }
    return (std::pow(2.0, 14.0 * (x - c) / b + 6.0) - 64.0) / a;
}

inline double logC4Encode(double linear) {
    const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
    const double b = (1023.0 - 95.0) / 1023.0;
    const double c = 95.0 / 1023.0;
    return (std::log2(a * linear + 64.0) - 6.0) / 14.0 * b + c;
}

// The built-in that brings each input (but ACES2065-1 and ARRI LogC4) to ACES2065-1.
inline const std::map<std::string, std::string>& inputBuiltins() {
    static const std::map<std::string, std::string> styles{
        {"ACEScg", "ACEScg_to_ACES2065-1"},
        {"ACEScc", "ACEScc_to_ACES2065-1"},
        {"ACEScct", "ACEScct_to_ACES2065-1"},
        {"ARRI LogC3 (EI800)", "ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1"},
        {"CanonLog2 CinemaGamut D55", "CANON_CLOG2-CGAMUT_to_ACES2065-1"},
        {"CanonLog3 CinemaGamut D55", "CANON_CLOG3-CGAMUT_to_ACES2065-1"},
        {"V-Log V-Gamut", "PANASONIC_VLOG-VGAMUT_to_ACES2065-1"},
        {"Log3G10 REDWideGamutRGB", "RED_LOG3G10-RWG_to_ACES2065-1"},
        {"S-Log3 S-Gamut3", "SONY_SLOG3-SGAMUT3_to_ACES2065-1"},
        {"S-Log3 S-Gamut3.Cine", "SONY_SLOG3-SGAMUT3.CINE_to_ACES2065-1"},
        {"S-Log3 Venice S-Gamut3", "SONY_SLOG3-SGAMUT3-VENICE_to_ACES2065-1"},
        {"S-Log3 Venice S-Gamut3.Cine", "SONY_SLOG3-SGAMUT3.CINE-VENICE_to_ACES2065-1"},
    };
    return styles;
}

// The output chain of a pinned output from ACES2065-1, composed from built-ins only.
inline OCIO::GroupTransformRcPtr referenceOutput(const Output& output) {
    static const std::map<std::string, std::string> views{
        {sdrView, "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - SDR-VIDEO_1.0"},
        {hdr2020View, "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - HDR-VIDEO-1000nit-15nit-REC2020lim_1.1"},
        {hdrP3View, "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - HDR-VIDEO-1000nit-15nit-P3lim_1.1"},
    };
    static const std::map<std::string, std::string> displays{
        {sdrDisplay, "DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.709"},
        {pqDisplay, "DISPLAY - CIE-XYZ-D65_to_REC.2100-PQ"},
        {hlgDisplay, "DISPLAY - CIE-XYZ-D65_to_REC.2100-HLG-1000nit"},
    };
    auto group = OCIO::GroupTransform::Create();
    if (output.version == "1.3") {
        group->appendTransform(builtin("ACES-LMT - ACES 1.3 Reference Gamut Compression"));
    }
    group->appendTransform(builtin(views.at(output.view)));
    group->appendTransform(builtin(displays.at(output.display)));
    return group;
}

inline OCIO::ConstCPUProcessorRcPtr referenceCPU(const OCIO::ConstTransformRcPtr& transform) {
    auto config = OCIO::Config::CreateRaw();
    return config->getProcessor(transform)->getOptimizedCPUProcessor(OCIO::BIT_DEPTH_F32, OCIO::BIT_DEPTH_F32,
                                                                     OCIO::OPTIMIZATION_NONE);
}

inline std::vector<float> applyReference(const OCIO::TransformRcPtr& transform, std::vector<float> pixels,
                                         int channels) {
    if (pixels.empty()) {
        return pixels;
    }
    OCIO::PackedImageDesc image(pixels.data(), static_cast<long>(pixels.size() / channels), 1, channels);
    referenceCPU(transform)->apply(image);
    return pixels;
}

// RGB code values spread over a typical encoded range, a little below 0 and above 1 included,
// with neutral, saturated and mixed colours.
inline std::vector<float> testColours() {
    std::vector<float> values;
    for (float level : {-0.02f, 0.0f, 0.05f, 0.18f, 0.3f, 0.41f, 0.5f, 0.7f, 0.9f, 1.0f, 1.1f}) {
        values.insert(values.end(), {level, level, level});
    }
    const float saturated[][3] = {{0.8f, 0.1f, 0.1f},  {0.1f, 0.7f, 0.2f},   {0.15f, 0.2f, 0.75f},
                                  {0.6f, 0.55f, 0.1f}, {0.35f, 0.4f, 0.45f}, {0.9f, 0.3f, 0.6f}};
    for (const auto& colour : saturated) {
        values.insert(values.end(), {colour[0], colour[1], colour[2]});
    }
    return values;
}

// A processor for a CDL written as ten values, as recipes describe it: the list becomes a grade
// first, and a list of the wrong length is refused there.
inline QMExpected<std::shared_ptr<const QMACESColorProcessor>, QMACESError>
makeWithTenValues(const std::string& version, const std::string& input, const std::string& display,
                  const std::string& view, const std::optional<std::vector<double>>& cdl, double amount) {
    std::optional<CDLGrade> grade;
    if (cdl) {
        auto converted = QMACESColorProcessor::gradeOfTenValues(*cdl);
        if (!converted) {
            return QMUnexpected(converted.error());
        }
        grade = *converted;
    }
    return QMACESColorProcessor::make(version, input, display, view, grade, amount);
}

} // namespace ACESTestSupport
