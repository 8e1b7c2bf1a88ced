#pragma once
// The recipe builders shared by the ACES colour processor and the ACES GPU program: the pinned
// versions and inputs, the pinned configurations (built in code, with no file, search path or
// environment variable able to reach them), isolated contexts, and the transforms of a recipe.
// Free functions; any thread. Configurations and processors they return are immutable.

#include <OpenColorIO/OpenColorIO.h>
#include <QMBase/QMExpected.h>
#include <array>
#include <string>
#include <string_view>

namespace QMACESRecipe {

namespace OCIO = OCIO_NAMESPACE;

struct PinnedVersion {
    std::string_view version;
    std::string_view configURI;
};

struct PinnedInput {
    std::string_view name; // the colour space name in the configuration
    std::string_view label;
};

// Catalogue order.
const std::array<PinnedVersion, 3>& pinnedVersions();
const std::array<PinnedInput, 14>& pinnedInputs();

inline constexpr std::string_view sceneReference = "ACES2065-1";
inline constexpr std::string_view gradingSpace = "ACEScct";
inline constexpr std::string_view outputSDRVideo10Style =
    "ACES-OUTPUT - ACES2065-1_to_CIE-XYZ-D65 - SDR-VIDEO_1.0";
inline constexpr std::string_view displayRec1886Rec709Style = "DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.709";
inline constexpr std::string_view gamutCompressionStyle = "ACES-LMT - ACES 1.3 Reference Gamut Compression";
inline constexpr std::string_view version10DisplayName = "Rec.1886 Rec.709 - Display";
inline constexpr std::string_view version10ViewName = "ACES 1.0 - SDR Video";

// True when "OCIO_OPTIMIZATION_FLAGS" is set to a non-empty value: OpenColorIO would then override
// the optimisation of every processor, so no pinned recipe may run.
bool optimizationOverrideIsSet();

// The configuration URI of a pinned version; "Unsupported pinned ACES version." otherwise.
QMExpected<std::string, std::string> ConfigURI(std::string_view version);

// Whether this OpenColorIO can build the pinned configuration of a pinned version (ACES 2.0 needs
// a newer library than this build links).
bool versionIsAvailable(std::string_view version);

// The version's pinned configuration, environment cleared, predefined variables only, empty
// search path, validated. The refusal is a message.
QMExpected<OCIO::ConstConfigRcPtr, std::string> Config(std::string_view version);

// An empty context: predefined variables only, no string variables, no search paths, no working
// directory.
OCIO::ContextRcPtr Context();

OCIO::TransformRcPtr Space(std::string_view source, std::string_view destination);

// Scene-linear values are held to the half-float range where they could otherwise overflow float32:
// ACEScct decodes through 2^(17.52 × code − 9.72), which passes the float32 maximum from a code of
// about 7.86 (a strong grade reaches such codes), and the output transforms square their input, which
// overflows from about 1e19 and comes out black. ACEScc's own decoding stops at the code of this value.
inline constexpr double linearLimit = 65504.0;
// The ACEScct code of a linear value.
double ACEScctCode(double linear);
// A clamp of every channel to [low, high].
OCIO::TransformRcPtr Clamp(double low, double high);
// `Space`, except that a conversion out of ACEScct first holds the codes to those of ±`linearLimit`.
OCIO::TransformRcPtr BoundedSpace(std::string_view source, std::string_view destination);
OCIO::TransformRcPtr Builtin(std::string_view style);
// The output transform of a version from ACES2065-1 to the display encoding, its input first held to
// ±`linearLimit`.
OCIO::TransformRcPtr Output(std::string_view version, std::string_view display, std::string_view view);
// The input encoding to ACES2065-1 (`BoundedSpace`), then `Output`.
OCIO::TransformRcPtr UngradedMonitorGraph(std::string_view version, std::string_view input,
                                          std::string_view display, std::string_view view);

// The processor of a transform in an isolated context, direction forward.
QMExpected<OCIO::ConstProcessorRcPtr, std::string> Processor(const OCIO::ConstConfigRcPtr& config,
                                                             const OCIO::ConstTransformRcPtr& transform);
// Its CPU processor: 32-bit float in and out, no optimisation at all.
QMExpected<OCIO::ConstCPUProcessorRcPtr, std::string> CPU(const OCIO::ConstConfigRcPtr& config,
                                                          const OCIO::ConstTransformRcPtr& transform);

// The ACES 1.3 studio configuration rebuilt from OpenColorIO's built-in transforms (also serves
// the inputs and working spaces of version "1.0"). Throws OpenColorIO's exception on failure.
OCIO::ConfigRcPtr buildStudioConfigACES13();

} // namespace QMACESRecipe
