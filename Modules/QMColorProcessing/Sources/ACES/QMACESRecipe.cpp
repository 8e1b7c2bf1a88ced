#include "ACES/QMACESRecipe.h"

#include <cmath>
#include <cstdlib>
#include <exception>

namespace QMACESRecipe {

namespace {

constexpr std::string_view studioConfigV13 = "ocio://studio-config-v2.2.0_aces-v1.3_ocio-v2.4";
constexpr std::string_view studioConfigV20 = "ocio://studio-config-v4.0.0_aces-v2.0_ocio-v2.5";

std::string text(std::string_view view) {
    return std::string(view);
}

// OpenColorIO 2.1 carries neither the ACES 2.0 studio configuration nor the ACES 2.0 output
// transforms, so that version is refused by name instead of failing somewhere inside the library.
std::string aces20Unavailable() {
    return "ACES 2.0 requires OpenColorIO 2.5 or newer (pinned configuration " + text(studioConfigV20) +
           "); this build links OpenColorIO " + OCIO::GetVersion() + ".";
}

} // namespace

const std::array<PinnedVersion, 3>& pinnedVersions() {
    static constexpr std::array<PinnedVersion, 3> versions{{
        {"1.0", studioConfigV13},
        {"1.3", studioConfigV13},
        {"2.0", studioConfigV20},
    }};
    return versions;
}

const std::array<PinnedInput, 14>& pinnedInputs() {
    static constexpr std::array<PinnedInput, 14> inputs{{
        {"ACES2065-1", "ACES2065-1 (AP0 scene linear)"},
        {"ACEScg", "ACEScg (AP1 scene linear)"},
        {"ACEScc", "ACEScc (AP1 log)"},
        {"ACEScct", "ACEScct (AP1 log with toe)"},
        {"ARRI LogC3 (EI800)", "ARRI LogC3 / Wide Gamut 3 (EI 800)"},
        {"ARRI LogC4", "ARRI LogC4 / Wide Gamut 4"},
        {"CanonLog2 CinemaGamut D55", "Canon Log 2 / Cinema Gamut D55"},
        {"CanonLog3 CinemaGamut D55", "Canon Log 3 / Cinema Gamut D55"},
        {"V-Log V-Gamut", "Panasonic V-Log / V-Gamut"},
        {"Log3G10 REDWideGamutRGB", "RED Log3G10 / REDWideGamutRGB"},
        {"S-Log3 S-Gamut3", "Sony S-Log3 / S-Gamut3"},
        {"S-Log3 S-Gamut3.Cine", "Sony S-Log3 / S-Gamut3.Cine"},
        {"S-Log3 Venice S-Gamut3", "Sony Venice S-Log3 / S-Gamut3"},
        {"S-Log3 Venice S-Gamut3.Cine", "Sony Venice S-Log3 / S-Gamut3.Cine"},
    }};
    return inputs;
}

bool optimizationOverrideIsSet() {
    const char* value = std::getenv("OCIO_OPTIMIZATION_FLAGS");
    return value != nullptr && value[0] != '\0';
}

QMExpected<std::string, std::string> ConfigURI(std::string_view version) {
    for (const auto& pinned : pinnedVersions()) {
        if (pinned.version == version) {
            return text(pinned.configURI);
        }
    }
    return QMUnexpected(std::string("Unsupported pinned ACES version."));
}

bool versionIsAvailable(std::string_view version) {
    auto uri = ConfigURI(version);
    return uri && *uri == studioConfigV13;
}

QMExpected<OCIO::ConstConfigRcPtr, std::string> Config(std::string_view version) {
    auto uri = ConfigURI(version);
    if (!uri) {
        return QMUnexpected(uri.error());
    }
    if (!versionIsAvailable(version)) {
        return QMUnexpected(aces20Unavailable());
    }
    try {
        auto config = buildStudioConfigACES13();
        config->clearEnvironmentVars();
        config->setEnvironmentMode(OCIO::ENV_ENVIRONMENT_LOAD_PREDEFINED);
        config->setSearchPath("");
        config->validate();
        return OCIO::ConstConfigRcPtr(config);
    } catch (const std::exception& error) {
        return QMUnexpected(std::string(error.what()));
    }
}

OCIO::ContextRcPtr Context() {
    auto context = OCIO::Context::Create();
    context->setEnvironmentMode(OCIO::ENV_ENVIRONMENT_LOAD_PREDEFINED);
    context->clearStringVars();
    context->clearSearchPaths();
    context->setWorkingDir("");
    return context;
}

OCIO::TransformRcPtr Space(std::string_view source, std::string_view destination) {
    auto transform = OCIO::ColorSpaceTransform::Create();
    transform->setSrc(text(source).c_str());
    transform->setDst(text(destination).c_str());
    return transform;
}

double ACEScctCode(double linear) {
    // The ACEScct encoding: a straight toe below 2^-7, base-2 logarithmic above.
    constexpr double toeBreak = 0.0078125;
    if (linear <= toeBreak) {
        return 10.5402377416545 * linear + 0.0729055341958355;
    }
    return (std::log2(linear) + 9.72) / 17.52;
}

OCIO::TransformRcPtr Clamp(double low, double high) {
    auto transform = OCIO::RangeTransform::Create();
    transform->setStyle(OCIO::RANGE_CLAMP);
    transform->setMinInValue(low);
    transform->setMinOutValue(low);
    transform->setMaxInValue(high);
    transform->setMaxOutValue(high);
    return transform;
}

OCIO::TransformRcPtr BoundedSpace(std::string_view source, std::string_view destination) {
    if (source != gradingSpace || destination == gradingSpace) {
        return Space(source, destination);
    }
    // The overflow starts in ACEScct's exponential decoding; codes are held before it.
    auto group = OCIO::GroupTransform::Create();
    group->appendTransform(Clamp(ACEScctCode(-linearLimit), ACEScctCode(linearLimit)));
    group->appendTransform(Space(source, destination));
    return group;
}

OCIO::TransformRcPtr Builtin(std::string_view style) {
    auto transform = OCIO::BuiltinTransform::Create();
    transform->setStyle(text(style).c_str());
    return transform;
}

OCIO::TransformRcPtr Output(std::string_view version, std::string_view display, std::string_view view) {
    auto group = OCIO::GroupTransform::Create();
    // Beyond this the output transforms' squares overflow and their clamps turn the NaN into black.
    group->appendTransform(Clamp(-linearLimit, linearLimit));
    if (version == "1.0") {
        group->appendTransform(Builtin(outputSDRVideo10Style));
        group->appendTransform(Builtin(displayRec1886Rec709Style));
        return group;
    }
    if (version == "1.3") {
        group->appendTransform(Builtin(gamutCompressionStyle));
    }
    auto displayView = OCIO::DisplayViewTransform::Create();
    displayView->setSrc(text(sceneReference).c_str());
    displayView->setDisplay(text(display).c_str());
    displayView->setView(text(view).c_str());
    displayView->setLooksBypass(true);
    group->appendTransform(displayView);
    return group;
}

OCIO::TransformRcPtr UngradedMonitorGraph(std::string_view version, std::string_view input,
                                          std::string_view display, std::string_view view) {
    auto group = OCIO::GroupTransform::Create();
    group->appendTransform(BoundedSpace(input, sceneReference));
    group->appendTransform(Output(version, display, view));
    return group;
}

QMExpected<OCIO::ConstProcessorRcPtr, std::string> Processor(const OCIO::ConstConfigRcPtr& config,
                                                             const OCIO::ConstTransformRcPtr& transform) {
    try {
        return config->getProcessor(Context(), transform, OCIO::TRANSFORM_DIR_FORWARD);
    } catch (const std::exception& error) {
        return QMUnexpected(std::string(error.what()));
    }
}

QMExpected<OCIO::ConstCPUProcessorRcPtr, std::string> CPU(const OCIO::ConstConfigRcPtr& config,
                                                          const OCIO::ConstTransformRcPtr& transform) {
    auto processor = Processor(config, transform);
    if (!processor) {
        return QMUnexpected(processor.error());
    }
    try {
        return (*processor)
            ->getOptimizedCPUProcessor(OCIO::BIT_DEPTH_F32, OCIO::BIT_DEPTH_F32, OCIO::OPTIMIZATION_NONE);
    } catch (const std::exception& error) {
        return QMUnexpected(std::string(error.what()));
    }
}

} // namespace QMACESRecipe
