#include "Look/LookJSON.h"

#include <QMSettings/Look/CameraInputColorSpace.h>

namespace {

struct ColorSpaceRow {
    std::string_view rawValue;
    std::string_view displayLabel;
    // Empty where the encoding has no transform of that version.
    std::string_view aces13TransformName;
    std::string_view aces13Path;
    std::string_view aces20TransformName;
    std::string_view aces20Path;
    // Empty where the display label is the assumption.
    std::string_view assumptions;
};

constexpr ColorSpaceRow colorSpaceRows[] = {
    {"rec709", "Rec.709 (video)", "", "", "", "",
     "Rec.709 camera encoding; no generic Academy transform ID verified."},
    {"arriLogC3", "ARRI LogC3 / AWG3", "LogC_EI800_AWG_to_ACES",
     "arri/ACEScsc.Academy.LogC_EI800_AWG_to_ACES.ctl", "Arri.LogC3_to_ACES.a2.v1",
     "arri/input/ARRI.Input.ARRI_LogC3_EI800_to_ACES2065-1.clf",
     "ARRI LogC3 EI800 / AWG3; verify the camera EI."},
    {"arriLogC4", "ARRI LogC4 / AWG4", "", "", "Arri.LogC4_to_ACES.a2.v1",
     "arri/input/ARRI.Input.ARRI_LogC4_to_ACES2065-1.clf", ""},
    {"sonySLog3", "Sony S-Log3 / S-Gamut3.Cine", "SLog3_SGamut3Cine_to_ACES",
     "sony/ACEScsc.Academy.SLog3_SGamut3Cine_to_ACES.ctl", "Sony.SLog3_SGamut3Cine_to_ACES.a2.v1",
     "sony/input/Sony.Input.SLog3_SGamut3Cine_to_ACES2065-1.clf", ""},
    {"redLog3G10", "RED Log3G10 / REDWideGamut", "Log3G10_RWG_to_ACES",
     "red/ACEScsc.Academy.Log3G10_RWG_to_ACES.ctl", "Red.Log3G10_RWG_to_ACES.a2.v1",
     "red/input/RED.Input.Log3G10_REDWideGamutRGB_to_ACES2065-1.clf", ""},
    {"panasonicVLog", "Panasonic V-Log / V-Gamut", "VLog_VGamut_to_ACES",
     "panasonic/ACEScsc.Academy.VLog_VGamut_to_ACES.ctl", "Panasonic.VLog_VGamut_to_ACES.a2.v1",
     "panasonic/input/Panasonic.Input.VLog_VGamut_to_ACES2065-1.clf", ""},
    {"canonLog3", "Canon Log3 / Cinema Gamut", "CLog3_CGamut_to_ACES",
     "canon/ACEScsc.Academy.CLog3_CGamut_to_ACES.ctl", "Canon.CLog3_CGamut_to_ACES.a1.v1",
     "canon/input/Canon.Input.CanonLog3_CinemaGamut-D55_to_ACES2065-1.clf",
     "Canon Log3 / Cinema Gamut; ACES 2.0 reference uses Daylight D55."},
};

static_assert(std::size(colorSpaceRows) == CameraInputColorSpace::allCases().size());

const ColorSpaceRow& rowOf(CameraInputColorSpace space) {
    return colorSpaceRows[static_cast<std::size_t>(space.value())];
}

} // namespace

std::optional<CameraInputColorSpace> CameraInputColorSpace::fromRawValue(std::string_view rawValue) {
    for (CameraInputColorSpace space : allCases()) {
        if (space.rawValue() == rawValue) {
            return space;
        }
    }
    return std::nullopt;
}

std::string_view CameraInputColorSpace::rawValue() const {
    return rowOf(*this).rawValue;
}

std::string_view CameraInputColorSpace::displayLabel() const {
    return rowOf(*this).displayLabel;
}

std::string_view CameraInputColorSpace::acesInputTransformAssumptions() const {
    const ColorSpaceRow& row = rowOf(*this);
    return row.assumptions.empty() ? row.displayLabel : row.assumptions;
}

std::optional<ACESTransformReference>
CameraInputColorSpace::acesInputTransformReference(ACESSystemVersion version) const {
    const ColorSpaceRow& row = rowOf(*this);
    std::string identifier;
    std::string sourceURL(acesTransformSourceHost);
    switch (version.value()) {
    case ACESSystemVersion::v1_0:
        return std::nullopt;
    case ACESSystemVersion::v1_3:
        if (row.aces13TransformName.empty()) {
            return std::nullopt;
        }
        identifier = "urn:ampas:aces:transformId:v1.5:ACEScsc.Academy." +
                     std::string(row.aces13TransformName) + ".a1.1.0";
        sourceURL += std::string(aces13TransformSourcePath) + std::string(row.aces13Path);
        break;
    case ACESSystemVersion::v2_0:
        if (row.aces20TransformName.empty()) {
            return std::nullopt;
        }
        identifier = "urn:ampas:aces:transformId:v2.0:CSC." + std::string(row.aces20TransformName);
        sourceURL += std::string(aces20TransformSourcePath) + std::string(row.aces20Path);
        break;
    }
    if (identifier.empty()) {
        return std::nullopt;
    }
    return ACESTransformReference(ACESTransformReference::Identity::transformID(std::move(identifier)),
                                  std::move(sourceURL), std::string(acesInputTransformAssumptions()));
}

std::string CameraInputColorSpace::acesInputTransformId() const {
    if (auto reference = acesInputTransformReference(ACESSystemVersion::v1_3)) {
        return reference->identity.value();
    }
    if (auto reference = acesInputTransformReference(ACESSystemVersion::v2_0)) {
        return reference->identity.value();
    }
    return std::string();
}

QMExpected<CameraInputColorSpace, CameraInputColorSpace::DecodeError>
SettingsJSONCoding<CameraInputColorSpace>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<CameraInputColorSpace>(json);
}
