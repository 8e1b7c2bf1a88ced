#include "Look/LookJSON.h"

#include <QMSettings/Look/CameraInputColorSpace.h>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

// How many different hashes-and-values a case list holds in a hashed set.
template <class T, std::size_t N> std::size_t distinctCount(const std::array<T, N>& cases) {
    return std::unordered_set<T>(cases.begin(), cases.end()).size();
}

const std::string aces13Base = "https://raw.githubusercontent.com/ampas/aces-core/"
                               "1256fee50ee35548c6eab8eca854ff3349008489/transforms/ctl/csc/";
const std::string aces20Base =
    "https://raw.githubusercontent.com/AcademySoftwareFoundation/OpenColorIO-Config-ACES/"
    "97a47181b52a051518163e2a7a8c29f6c7ab8da7/opencolorio_config_aces/clf/transforms/";

struct Row {
    CameraInputColorSpace space;
    const char* rawValue;
    const char* label;
    const char* aces13Name;
    const char* aces13Path;
    const char* aces20Name;
    const char* aces20Path;
    const char* assumptions;
};

const Row rows[] = {
    {CameraInputColorSpace::rec709, "rec709", "Rec.709 (video)", nullptr, nullptr, nullptr, nullptr,
     "Rec.709 camera encoding; no generic Academy transform ID verified."},
    {CameraInputColorSpace::arriLogC3, "arriLogC3", "ARRI LogC3 / AWG3", "LogC_EI800_AWG_to_ACES",
     "arri/ACEScsc.Academy.LogC_EI800_AWG_to_ACES.ctl", "Arri.LogC3_to_ACES.a2.v1",
     "arri/input/ARRI.Input.ARRI_LogC3_EI800_to_ACES2065-1.clf",
     "ARRI LogC3 EI800 / AWG3; verify the camera EI."},
    {CameraInputColorSpace::arriLogC4, "arriLogC4", "ARRI LogC4 / AWG4", nullptr, nullptr,
     "Arri.LogC4_to_ACES.a2.v1", "arri/input/ARRI.Input.ARRI_LogC4_to_ACES2065-1.clf", "ARRI LogC4 / AWG4"},
    {CameraInputColorSpace::sonySLog3, "sonySLog3", "Sony S-Log3 / S-Gamut3.Cine",
     "SLog3_SGamut3Cine_to_ACES", "sony/ACEScsc.Academy.SLog3_SGamut3Cine_to_ACES.ctl",
     "Sony.SLog3_SGamut3Cine_to_ACES.a2.v1", "sony/input/Sony.Input.SLog3_SGamut3Cine_to_ACES2065-1.clf",
     "Sony S-Log3 / S-Gamut3.Cine"},
    {CameraInputColorSpace::redLog3G10, "redLog3G10", "RED Log3G10 / REDWideGamut", "Log3G10_RWG_to_ACES",
     "red/ACEScsc.Academy.Log3G10_RWG_to_ACES.ctl", "Red.Log3G10_RWG_to_ACES.a2.v1",
     "red/input/RED.Input.Log3G10_REDWideGamutRGB_to_ACES2065-1.clf", "RED Log3G10 / REDWideGamut"},
    {CameraInputColorSpace::panasonicVLog, "panasonicVLog", "Panasonic V-Log / V-Gamut",
     "VLog_VGamut_to_ACES", "panasonic/ACEScsc.Academy.VLog_VGamut_to_ACES.ctl",
     "Panasonic.VLog_VGamut_to_ACES.a2.v1", "panasonic/input/Panasonic.Input.VLog_VGamut_to_ACES2065-1.clf",
     "Panasonic V-Log / V-Gamut"},
    {CameraInputColorSpace::canonLog3, "canonLog3", "Canon Log3 / Cinema Gamut", "CLog3_CGamut_to_ACES",
     "canon/ACEScsc.Academy.CLog3_CGamut_to_ACES.ctl", "Canon.CLog3_CGamut_to_ACES.a1.v1",
     "canon/input/Canon.Input.CanonLog3_CinemaGamut-D55_to_ACES2065-1.clf",
     "Canon Log3 / Cinema Gamut; ACES 2.0 reference uses Daylight D55."},
};

std::optional<ACESTransformReference> expectedReference(const char* name, const char* path, bool aces13,
                                                        const char* assumptions) {
    if (name == nullptr) {
        return std::nullopt;
    }
    const std::string identifier =
        aces13 ? "urn:ampas:aces:transformId:v1.5:ACEScsc.Academy." + std::string(name) + ".a1.1.0"
               : "urn:ampas:aces:transformId:v2.0:CSC." + std::string(name);
    return ACESTransformReference(ACESTransformReference::Identity::transformID(identifier),
                                  (aces13 ? aces13Base : aces20Base) + path, assumptions);
}

} // namespace

TEST(CameraInputColorSpace, CasesLabelsAndJSON) {
    ASSERT_EQ(CameraInputColorSpace::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(CameraInputColorSpace::allCases()[index], row.space);
        EXPECT_EQ(row.space.rawValue(), row.rawValue);
        EXPECT_EQ(row.space.id(), row.rawValue);
        EXPECT_EQ(row.space.displayLabel(), row.label);
        EXPECT_EQ(row.space.isLogOrWideGamut(), row.space != CameraInputColorSpace::rec709);
        EXPECT_EQ(row.space.acesInputTransformAssumptions(), row.assumptions);
        EXPECT_EQ(CameraInputColorSpace::fromRawValue(row.rawValue), row.space);
        EXPECT_EQ(toJSON(row.space), QMJSON(row.rawValue));
        EXPECT_EQ(fromJSON<CameraInputColorSpace>(toJSON(row.space)), row.space);
    }
    for (const char* text : {"RedLog3G10", "redlog3g10", "REC709", "Rec.709 (video)", ""}) {
        EXPECT_EQ(CameraInputColorSpace::fromRawValue(text), std::nullopt) << text;
    }
    EXPECT_EQ(fromJSON<CameraInputColorSpace>(QMJSON("slog3")),
              QMUnexpected(CameraInputColorSpace::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<CameraInputColorSpace>(QMJSON(nullptr)),
              QMUnexpected(CameraInputColorSpace::DecodeError::notAText));
    EXPECT_EQ(distinctCount(CameraInputColorSpace::allCases()), 7u);
}

TEST(CameraInputColorSpace, InputTransformReferencesPerVersion) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(row.space.acesInputTransformReference(ACESSystemVersion::v1_0), std::nullopt);
        EXPECT_EQ(row.space.acesInputTransformReference(ACESSystemVersion::v1_3),
                  expectedReference(row.aces13Name, row.aces13Path, true, row.assumptions));
        EXPECT_EQ(row.space.acesInputTransformReference(ACESSystemVersion::v2_0),
                  expectedReference(row.aces20Name, row.aces20Path, false, row.assumptions));
    }
}

TEST(CameraInputColorSpace, WorkedReferences) {
    const auto sony = CameraInputColorSpace(CameraInputColorSpace::sonySLog3)
                          .acesInputTransformReference(ACESSystemVersion::v2_0);
    ASSERT_TRUE(sony.has_value());
    EXPECT_EQ(sony->identity.value(),
              "urn:ampas:aces:transformId:v2.0:CSC.Sony.SLog3_SGamut3Cine_to_ACES.a2.v1");
    ASSERT_TRUE(sony->sourceURL.has_value());
    EXPECT_TRUE(sony->sourceURL->ends_with("sony/input/Sony.Input.SLog3_SGamut3Cine_to_ACES2065-1.clf"));
    EXPECT_EQ(sony->description, "Sony S-Log3 / S-Gamut3.Cine");

    const CameraInputColorSpace canon = CameraInputColorSpace::canonLog3;
    EXPECT_EQ(canon.acesInputTransformReference(ACESSystemVersion::v1_3)->identity.value(),
              "urn:ampas:aces:transformId:v1.5:ACEScsc.Academy.CLog3_CGamut_to_ACES.a1.1.0");
    EXPECT_EQ(canon.acesInputTransformReference(ACESSystemVersion::v1_3)->description,
              "Canon Log3 / Cinema Gamut; ACES 2.0 reference uses Daylight D55.");
    EXPECT_TRUE(
        canon.acesInputTransformReference(ACESSystemVersion::v2_0)->identity.value().ends_with(".a1.v1"));

    const auto arri = CameraInputColorSpace(CameraInputColorSpace::arriLogC3)
                          .acesInputTransformReference(ACESSystemVersion::v1_3);
    EXPECT_EQ(arri->identity.value(),
              "urn:ampas:aces:transformId:v1.5:ACEScsc.Academy.LogC_EI800_AWG_to_ACES.a1.1.0");
    EXPECT_EQ(arri->sourceURL, aces13Base + "arri/ACEScsc.Academy.LogC_EI800_AWG_to_ACES.ctl");
}

TEST(CameraInputColorSpace, TransformIdentifierPrefersACES13) {
    for (const Row& row : rows) {
        std::string expected;
        if (row.aces13Name != nullptr) {
            expected = expectedReference(row.aces13Name, row.aces13Path, true, "")->identity.value();
        } else if (row.aces20Name != nullptr) {
            expected = expectedReference(row.aces20Name, row.aces20Path, false, "")->identity.value();
        }
        EXPECT_EQ(row.space.acesInputTransformId(), expected) << row.rawValue;
    }
    EXPECT_EQ(CameraInputColorSpace(CameraInputColorSpace::arriLogC4).acesInputTransformId(),
              "urn:ampas:aces:transformId:v2.0:CSC.Arri.LogC4_to_ACES.a2.v1");
    EXPECT_EQ(CameraInputColorSpace(CameraInputColorSpace::rec709).acesInputTransformId(), "");
}

TEST(ACESTransformReference, IdentityValues) {
    EXPECT_EQ(ACESTransformReference::Identity::transformID("urn:x").value(), "urn:x");
    EXPECT_EQ(ACESTransformReference::Identity::file("luts/show.cube", std::string(64, 'a')).value(),
              "luts/show.cube");
    const QMUUID uuid = *QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(ACESTransformReference::Identity::uuid(uuid).value(),
              "urn:uuid:e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    EXPECT_NE(ACESTransformReference::Identity::transformID("a"),
              ACESTransformReference::Identity::file("a", ""));
    const ACESTransformReference withoutSource(ACESTransformReference::Identity::transformID("urn:x"),
                                               std::nullopt);
    EXPECT_EQ(withoutSource.description, "");
    EXPECT_EQ(withoutSource.sourceURL, std::nullopt);
}

TEST(ACESSystemVersion, CasesAndRawValues) {
    const std::pair<ACESSystemVersion, const char*> versions[] = {{ACESSystemVersion::v1_0, "1.0.0"},
                                                                  {ACESSystemVersion::v1_3, "1.3.0"},
                                                                  {ACESSystemVersion::v2_0, "2.0.0"}};
    ASSERT_EQ(ACESSystemVersion::allCases().size(), std::size(versions));
    for (std::size_t index = 0; index < std::size(versions); ++index) {
        EXPECT_EQ(ACESSystemVersion::allCases()[index], versions[index].first);
        EXPECT_EQ(versions[index].first.rawValue(), versions[index].second);
        EXPECT_EQ(ACESSystemVersion::fromRawValue(versions[index].second), versions[index].first);
    }
    EXPECT_EQ(ACESSystemVersion::fromRawValue("1.3"), std::nullopt);
}
