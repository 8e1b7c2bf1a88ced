// Burn-in text in scripts the overlay face lacks: Korean, Japanese and Chinese source names are drawn
// with an installed face that has their characters (no missing-glyph boxes), while the timecode
// stays in the monospaced overlay face.

#include "BurnIn/BurnInTestFrames.h"
#include "BurnIn/BurnInTextFonts.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace burn_in_test;

namespace {

std::vector<std::uint8_t> burntName(const std::string& name) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 1920, 1080);
    EXPECT_TRUE(renderer.drawBurnIn(frame.get(), "", name, false, true)) << name;
    return snapshot(*frame);
}

// Names of equal length in the same script: drawn as missing-glyph boxes they would be identical.
TEST(QMBurnInRendererFallbackTest, KoreanNamesAreDrawnAsTheirOwnLetters) {
    const auto first = burntName("가나다");
    const auto second = burntName("라마바");
    EXPECT_NE(first, second);
}

struct ScriptCase {
    const char* script;
    const char* name;
};

void PrintTo(const ScriptCase& testCase, std::ostream* stream) {
    *stream << testCase.script;
}

class BurnInFallbackScriptTest : public testing::TestWithParam<ScriptCase> {};

// Glyph index 0 is a face's missing-glyph box.
TEST_P(BurnInFallbackScriptTest, NoCharacterFallsToTheMissingGlyph) {
    auto fonts = BurnInTextFonts::find();
    ASSERT_TRUE(fonts);
    ASSERT_TRUE(fonts->setSize(32));
    const auto line = fonts->layOut(GetParam().name);
    ASSERT_TRUE(line);
    bool usesAnotherFace = false;
    for (const auto& run : *line) {
        usesAnotherFace = usesAnotherFace || run.font.get() != fonts->overlayFont();
        for (const auto& glyph : run.glyphs) {
            EXPECT_NE(glyph.index, 0u) << "a character of " << GetParam().name
                                       << " has no installed face (fonts-noto-cjk, scripts/install-deps)";
        }
    }
    EXPECT_TRUE(usesAnotherFace);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BurnInFallbackScriptTest,
                         testing::Values(ScriptCase{"Korean", "카메라 A"},
                                         ScriptCase{"Japanese", "カメラＢ 撮影"},
                                         ScriptCase{"Chinese", "摄像机 C"}));

TEST(QMBurnInRendererFallbackTest, ALineKeepsItsOrderAcrossFaces) {
    auto fonts = BurnInTextFonts::find();
    ASSERT_TRUE(fonts);
    ASSERT_TRUE(fonts->setSize(32));
    const auto line = fonts->layOut("A 카메라 B");
    ASSERT_TRUE(line);
    ASSERT_EQ(line->size(), 3u);
    EXPECT_EQ((*line)[0].font.get(), fonts->overlayFont());
    EXPECT_NE((*line)[1].font.get(), fonts->overlayFont());
    EXPECT_EQ((*line)[2].font.get(), fonts->overlayFont());
    double previous = -1;
    for (const auto& run : *line) {
        for (const auto& glyph : run.glyphs) {
            EXPECT_GT(glyph.x, previous);
            previous = glyph.x;
        }
    }
}

// Every character of a timecode is in the overlay face, whose digits all advance alike.
TEST(QMBurnInRendererFallbackTest, TimecodeStaysInTheMonospacedFace) {
    auto fonts = BurnInTextFonts::find();
    ASSERT_TRUE(fonts);
    ASSERT_TRUE(fonts->setSize(32));
    const auto line = fonts->layOut("01:23:45:67");
    ASSERT_TRUE(line);
    ASSERT_EQ(line->size(), 1u);
    EXPECT_EQ(line->front().font.get(), fonts->overlayFont());
    const auto& glyphs = line->front().glyphs;
    ASSERT_EQ(glyphs.size(), 11u);
    const double advance = glyphs[1].x - glyphs[0].x;
    EXPECT_GT(advance, 0);
    for (std::size_t index = 1; index < glyphs.size(); ++index) {
        EXPECT_NEAR(glyphs[index].x - glyphs[index - 1].x, advance, 1e-9) << index;
    }
}

TEST(QMBurnInRendererFallbackTest, InvalidUTF8IsRefused) {
    auto fonts = BurnInTextFonts::find();
    ASSERT_TRUE(fonts);
    ASSERT_TRUE(fonts->setSize(32));
    EXPECT_FALSE(fonts->layOut("CAM \xff"));
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 640, 360);
    const auto before = snapshot(*frame);
    EXPECT_FALSE(renderer.drawBurnIn(frame.get(), "", "CAM \xff", false, true));
    EXPECT_EQ(snapshot(*frame), before);
}

} // namespace
