#include "Look/ReferenceStillMixComment.h"
#include "LookPresetTestSupport.h"

#include <QMSettings/Look/CDLParse.h>
#include <QMSettings/Look/ReferenceStillLookSidecar.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace {

namespace fs = std::filesystem;

const std::string validCDL =
    "<ColorCorrection id=\"a\"><SOPNode><Slope>1.2 1 0.8</Slope><Offset>0.01 0 -0.01</Offset>"
    "<Power>1 1.1 1</Power></SOPNode><SatNode><Saturation>0.9</Saturation></SatNode></ColorCorrection>";

std::string cdlWithComment(const std::string& comment) {
    return "<ColorCorrection id=\"a\">" + comment +
           "<SOPNode><Slope>1.2 1 0.8</Slope><Offset>0.01 0 -0.01</Offset>"
           "<Power>1 1.1 1</Power></SOPNode></ColorCorrection>";
}

std::string amf(const std::string& marker) {
    return "<?xml version=\"1.0\"?>\n<aces:acesMetadataFile>\n  " + marker + "\n</aces:acesMetadataFile>\n";
}

class StillFolder {
public:
    StillFolder() : still_(folder_.path() / "Take 3.frame.png") { look_test::writeFile(still_, "png"); }
    const fs::path& still() const { return still_; }
    fs::path sidecar(const char* extension) const {
        return folder_.path() / (std::string("Take 3.frame.") + extension);
    }
    void write(const char* extension, const std::string& text) const {
        look_test::writeFile(sidecar(extension), text);
    }

private:
    look_test::TemporaryFolder folder_{"qm-still"};
    fs::path still_;
};

void expectNeutralGrade(const LookPreset& preset) {
    EXPECT_FALSE(preset.cdlEnabled);
    EXPECT_EQ(preset.cdlSlope, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(preset.cdlOffset, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(preset.cdlPower, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(preset.cdlSaturation, 1.0);
    EXPECT_FALSE(preset.cdlLift.has_value());
    EXPECT_FALSE(preset.lutBookmark.has_value());
}

} // namespace

TEST(ReferenceStillLookSidecar, MixMarkerNormalisesEachValueOnItsOwn) {
    EXPECT_EQ(ReferenceStillLookSidecar::mixMetadataMarker(1.0, 0.25),
              "<!-- MirelvastMix:v1 cdlAmount=1 lutStrength=0.25 -->");
    EXPECT_EQ(ReferenceStillLookSidecar::mixMetadataMarker(0.1, -1.0),
              "<!-- MirelvastMix:v1 cdlAmount=0.10000000000000001 lutStrength=0 -->");
    EXPECT_EQ(ReferenceStillLookSidecar::mixMetadataMarker(std::numeric_limits<double>::quiet_NaN(), -0.0),
              "<!-- MirelvastMix:v1 cdlAmount=1 lutStrength=0 -->");
    EXPECT_EQ(ReferenceStillLookSidecar::mixMetadataMarker(7.0, std::numeric_limits<double>::infinity()),
              "<!-- MirelvastMix:v1 cdlAmount=1 lutStrength=1 -->");
}

TEST(ReferenceStillLookSidecar, MixReaderTakesTheFirstCompleteCommentWithinRange) {
    using Mix = reference_still_mix::MixValues;
    struct Case {
        const char* name;
        std::string text;
        std::optional<Mix> expected;
    };
    const Case cases[] = {
        {"written marker", amf(ReferenceStillLookSidecar::mixMetadataMarker(0.1, -1.0)), Mix{0.1, 0.0}},
        {"exponent forms", "<!-- MirelvastMix:v1 cdlAmount=5e-1 lutStrength=1.0E0 -->", Mix{0.5, 1.0}},
        {"an incomplete comment is passed over",
         "<!-- MirelvastMix:v1 cdlAmount=0.5 --> <!-- MirelvastMix:v1 cdlAmount=0.25 lutStrength=0.75 -->",
         Mix{0.25, 0.75}},
        {"the first complete comment decides even when out of range",
         "<!-- MirelvastMix:v1 cdlAmount=2 lutStrength=0.5 --><!-- MirelvastMix:v1 cdlAmount=0.5 "
         "lutStrength=0.5 -->",
         std::nullopt},
        {"signs are not part of the pattern", "<!-- MirelvastMix:v1 cdlAmount=-0.5 lutStrength=0.5 -->",
         std::nullopt},
        {"a bare fraction is not a number here", "<!-- MirelvastMix:v1 cdlAmount=.5 lutStrength=0.5 -->",
         std::nullopt},
        {"overflow gives infinity, out of range", "<!-- MirelvastMix:v1 cdlAmount=1e999 lutStrength=0.5 -->",
         std::nullopt},
        {"other spacing does not match", "<!--  MirelvastMix:v1 cdlAmount=0.5 lutStrength=0.5 -->",
         std::nullopt},
        {"no comment", "<aces/>", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(reference_still_mix::read(testCase.text), testCase.expected) << testCase.name;
    }
}

TEST(ReferenceStillLookSidecar, NoSidecarsGiveANeutralPresetNamedAfterTheStill) {
    const StillFolder folder;
    const auto restored = ReferenceStillLookSidecar::restore(folder.still());
    EXPECT_EQ(restored.preset.name, "Take 3.frame");
    expectNeutralGrade(restored.preset);
    EXPECT_FALSE(restored.preset.cdlAmount.has_value());
    EXPECT_FALSE(restored.preset.cdlProcessingStyle.has_value());
    EXPECT_EQ(restored.preset.lutStrength, 1.0);
    EXPECT_FALSE(restored.didLoadCDL);
    EXPECT_FALSE(restored.hasAnySidecar());
    EXPECT_NE(restored.preset.id, ReferenceStillLookSidecar::restore(folder.still()).preset.id);
}

TEST(ReferenceStillLookSidecar, LutSidecarAloneIsNotedButNotRead) {
    const StillFolder folder;
    folder.write("cube", "not even a cube file");
    const auto restored = ReferenceStillLookSidecar::restore(folder.still());
    expectNeutralGrade(restored.preset);
    EXPECT_EQ(restored.lutURL, folder.sidecar("cube"));
    EXPECT_FALSE(restored.didLoadCDL);
    EXPECT_TRUE(restored.hasAnySidecar());
}

TEST(ReferenceStillLookSidecar, MixCommentAloneRestoresTheAmountsButCountsAsNoSidecar) {
    const StillFolder folder;
    folder.write("amf", amf(ReferenceStillLookSidecar::mixMetadataMarker(0.4, 0.6)));
    const auto restored = ReferenceStillLookSidecar::restore(folder.still());
    EXPECT_EQ(restored.preset.cdlAmount, 0.4);
    EXPECT_EQ(restored.preset.lutStrength, 0.6);
    EXPECT_FALSE(restored.preset.cdlEnabled);
    EXPECT_FALSE(restored.preset.cdlProcessingStyle.has_value());
    EXPECT_FALSE(restored.hasAnySidecar());
}

TEST(ReferenceStillLookSidecar, RefusedCDLIsReportedByNameAndTheRestStillRestores) {
    const StillFolder folder;
    folder.write("cdl", "<ColorCorrection><SOPNode>");
    folder.write("cube", "cube");
    folder.write("amf", amf(ReferenceStillLookSidecar::mixMetadataMarker(0.5, 0.25)));
    const auto restored = ReferenceStillLookSidecar::restore(folder.still());
    EXPECT_EQ(restored.invalidCDLFileName, "Take 3.frame.cdl");
    EXPECT_FALSE(restored.didLoadCDL);
    EXPECT_TRUE(restored.hasAnySidecar());
    expectNeutralGrade(restored.preset);
    EXPECT_EQ(restored.preset.cdlAmount, 0.5);
    EXPECT_EQ(restored.preset.lutStrength, 0.25);
    EXPECT_EQ(restored.lutURL, folder.sidecar("cube"));
}

TEST(ReferenceStillLookSidecar, CDLThatCannotBeLoadedIsRefusedLikeAnInvalidOne) {
    const StillFolder folder;
    const fs::path elsewhere = folder.still().parent_path() / "elsewhere.cdl";
    look_test::writeFile(elsewhere, validCDL);
    fs::create_symlink(elsewhere, folder.sidecar("cdl"));
    const auto restored = ReferenceStillLookSidecar::restore(folder.still());
    EXPECT_EQ(restored.invalidCDLFileName, "Take 3.frame.cdl");
    EXPECT_FALSE(restored.didLoadCDL);
    EXPECT_FALSE(restored.preset.cdlEnabled);
}

TEST(ReferenceStillLookSidecar, CDLStyleDependsOnThePrivateCommentAndTheMixValues) {
    struct Case {
        const char* name;
        std::string cdl;
        std::optional<std::string> amfText;
        CDLProcessingStyle expectedStyle;
        std::optional<double> expectedAmount;
        double expectedLUTStrength;
    };
    const Case cases[] = {
        {"no private comment, no AMF", validCDL, std::nullopt, CDLProcessingStyle::ascFwd, std::nullopt, 1.0},
        {"no private comment beside a mix comment", validCDL,
         amf(ReferenceStillLookSidecar::mixMetadataMarker(0.3, 0.7)), CDLProcessingStyle::legacy, 0.3, 0.7},
        {"no private comment beside an AMF without a mix comment", validCDL, std::string("<aces/>"),
         CDLProcessingStyle::ascFwd, std::nullopt, 1.0},
        {"private comment wins over the mix amount",
         cdlWithComment(CDLParse::metadataMarker(CDLProcessingStyle::ascNoClamp, 0.8)),
         amf(ReferenceStillLookSidecar::mixMetadataMarker(0.3, 0.7)), CDLProcessingStyle::ascNoClamp, 0.8,
         0.7},
        {"private comment without AMF",
         cdlWithComment(CDLParse::metadataMarker(CDLProcessingStyle::legacy, 0.5)), std::nullopt,
         CDLProcessingStyle::legacy, 0.5, 1.0},
    };
    for (const auto& testCase : cases) {
        const StillFolder folder;
        folder.write("cdl", testCase.cdl);
        if (testCase.amfText) {
            folder.write("amf", *testCase.amfText);
        }
        const auto restored = ReferenceStillLookSidecar::restore(folder.still());
        EXPECT_TRUE(restored.didLoadCDL) << testCase.name;
        EXPECT_TRUE(restored.hasAnySidecar()) << testCase.name;
        EXPECT_FALSE(restored.invalidCDLFileName.has_value()) << testCase.name;
        EXPECT_TRUE(restored.preset.cdlEnabled) << testCase.name;
        EXPECT_EQ(restored.preset.cdlSlope, (std::vector<double>{1.2, 1, 0.8})) << testCase.name;
        EXPECT_EQ(restored.preset.cdlOffset, (std::vector<double>{0.01, 0, -0.01})) << testCase.name;
        EXPECT_EQ(restored.preset.cdlPower, (std::vector<double>{1, 1.1, 1})) << testCase.name;
        EXPECT_EQ(restored.preset.cdlProcessingStyle, testCase.expectedStyle) << testCase.name;
        EXPECT_EQ(restored.preset.cdlAmount, testCase.expectedAmount) << testCase.name;
        EXPECT_EQ(restored.preset.lutStrength, testCase.expectedLUTStrength) << testCase.name;
        EXPECT_FALSE(restored.lutURL.has_value()) << testCase.name;
    }
}

TEST(ReferenceStillLookSidecar, SaturationComesFromTheCDL) {
    const StillFolder folder;
    folder.write("cdl", validCDL);
    EXPECT_EQ(ReferenceStillLookSidecar::restore(folder.still()).preset.cdlSaturation, 0.9);
}

TEST(ReferenceStillLookSidecar, UnusableAMFChangesNothing) {
    const std::string marker = ReferenceStillLookSidecar::mixMetadataMarker(0.5, 0.5);
    const std::string oversized =
        amf(marker) +
        std::string(static_cast<std::size_t>(ReferenceStillLookSidecar::maximumAMFMixMetadataBytes), ' ');
    for (const std::string& text : {oversized, "\xFF\xFE" + marker}) {
        const StillFolder folder;
        folder.write("amf", text);
        const auto restored = ReferenceStillLookSidecar::restore(folder.still());
        EXPECT_FALSE(restored.preset.cdlAmount.has_value());
        EXPECT_EQ(restored.preset.lutStrength, 1.0);
    }
}

TEST(ReferenceStillLookSidecar, SidecarsAreFoundThroughTheGivenExistenceTest) {
    const StillFolder folder;
    folder.write("cdl", validCDL);
    folder.write("cube", "cube");
    std::set<fs::path> asked;
    const auto restored = ReferenceStillLookSidecar::restore(folder.still(), [&](const fs::path& path) {
        asked.insert(path);
        return false;
    });
    EXPECT_EQ(asked, (std::set<fs::path>{folder.sidecar("cdl"), folder.sidecar("cube")}));
    EXPECT_FALSE(restored.hasAnySidecar());
}
