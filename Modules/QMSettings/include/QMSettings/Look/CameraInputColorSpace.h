#pragma once
// The camera encoding a source arrives in: Rec.709 video or one of six camera log encodings with
// their wide gamuts, each linked to its published ACES input transform per ACES version. Coded in
// JSON as its raw value text (the case name); the labels are plain texts, not localisation keys.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <QMSettings/Look/ACESSystemVersion.h>
#include <QMSettings/Look/ACESTransformReference.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CameraInputColorSpaceCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        rec709,
        arriLogC3,
        arriLogC4,
        sonySLog3,
        redLog3G10,
        panasonicVLog,
        canonLog3,
    };
};

class CameraInputColorSpace : public QMRawValueEnum<CameraInputColorSpace, CameraInputColorSpaceCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // The raw-file web host in front of the two pinned transform source paths.
    static constexpr std::string_view acesTransformSourceHost = "https://raw.githubusercontent.com";
    // The pinned revisions of the ACES 1.3 CTL sources and the ACES 2.0 CLF sources.
    static constexpr std::string_view aces13TransformSourcePath =
        "/ampas/aces-core/1256fee50ee35548c6eab8eca854ff3349008489/transforms/ctl/csc/";
    static constexpr std::string_view aces20TransformSourcePath =
        "/AcademySoftwareFoundation/OpenColorIO-Config-ACES/97a47181b52a051518163e2a7a8c29f6c7ab8da7/"
        "opencolorio_config_aces/clf/transforms/";

    // The raw value matches exactly, case-sensitive. Each version's transform name and source
    // path are empty where the encoding has no transform of that version; assumptions is empty
    // where the display label is the assumption.
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view displayLabel;
        std::string_view aces13TransformName;
        std::string_view aces13Path;
        std::string_view aces20TransformName;
        std::string_view aces20Path;
        std::string_view assumptions;
    };
    static constexpr Row rawValues[] = {
        {rec709, "rec709", "Rec.709 (video)", "", "", "", "",
         "Rec.709 camera encoding; no generic Academy transform ID verified."},
        {arriLogC3, "arriLogC3", "ARRI LogC3 / AWG3", "LogC_EI800_AWG_to_ACES",
         "arri/ACEScsc.Academy.LogC_EI800_AWG_to_ACES.ctl", "Arri.LogC3_to_ACES.a2.v1",
         "arri/input/ARRI.Input.ARRI_LogC3_EI800_to_ACES2065-1.clf",
         "ARRI LogC3 EI800 / AWG3; verify the camera EI."},
        {arriLogC4, "arriLogC4", "ARRI LogC4 / AWG4", "", "", "Arri.LogC4_to_ACES.a2.v1",
         "arri/input/ARRI.Input.ARRI_LogC4_to_ACES2065-1.clf", ""},
        {sonySLog3, "sonySLog3", "Sony S-Log3 / S-Gamut3.Cine", "SLog3_SGamut3Cine_to_ACES",
         "sony/ACEScsc.Academy.SLog3_SGamut3Cine_to_ACES.ctl", "Sony.SLog3_SGamut3Cine_to_ACES.a2.v1",
         "sony/input/Sony.Input.SLog3_SGamut3Cine_to_ACES2065-1.clf", ""},
        {redLog3G10, "redLog3G10", "RED Log3G10 / REDWideGamut", "Log3G10_RWG_to_ACES",
         "red/ACEScsc.Academy.Log3G10_RWG_to_ACES.ctl", "Red.Log3G10_RWG_to_ACES.a2.v1",
         "red/input/RED.Input.Log3G10_REDWideGamutRGB_to_ACES2065-1.clf", ""},
        {panasonicVLog, "panasonicVLog", "Panasonic V-Log / V-Gamut", "VLog_VGamut_to_ACES",
         "panasonic/ACEScsc.Academy.VLog_VGamut_to_ACES.ctl", "Panasonic.VLog_VGamut_to_ACES.a2.v1",
         "panasonic/input/Panasonic.Input.VLog_VGamut_to_ACES2065-1.clf", ""},
        {canonLog3, "canonLog3", "Canon Log3 / Cinema Gamut", "CLog3_CGamut_to_ACES",
         "canon/ACEScsc.Academy.CLog3_CGamut_to_ACES.ctl", "Canon.CLog3_CGamut_to_ACES.a1.v1",
         "canon/input/Canon.Input.CanonLog3_CinemaGamut-D55_to_ACES2065-1.clf",
         "Canon Log3 / Cinema Gamut; ACES 2.0 reference uses Daylight D55."},
    };

    std::string_view id() const { return rawValue(); }
    // "Rec.709 (video)", "ARRI LogC3 / AWG3" and so on.
    std::string_view displayLabel() const { return row().displayLabel; }
    // Every case but rec709.
    bool isLogOrWideGamut() const { return value() != rec709; }

    // The published input transform of this encoding for the ACES version: none for ACES 1.0, for
    // rec709, and for an encoding with no transform of that version (arriLogC4 under ACES 1.3).
    std::optional<ACESTransformReference> acesInputTransformReference(ACESSystemVersion version) const;
    // The identifier of the ACES 1.3 transform, else of the ACES 2.0 one, else the empty text.
    std::string acesInputTransformId() const;
    // What an operator must check; becomes the reference's description.
    std::string_view acesInputTransformAssumptions() const {
        return row().assumptions.empty() ? row().displayLabel : row().assumptions;
    }

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(CameraInputColorSpace::hasDistinctRows());
