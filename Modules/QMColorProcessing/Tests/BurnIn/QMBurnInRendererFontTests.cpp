#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <cstdlib>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using namespace burn_in_test;

namespace {

// Points fontconfig at a configuration with no font folders for the test's life, then restores the
// system's configuration.
class NoFontsInstalled {
public:
    NoFontsInstalled() {
        const std::filesystem::path configuration = folder_ / "fonts.conf";
        std::ofstream(configuration) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        configurationFile_.emplace("FONTCONFIG_FILE", configuration.c_str());
        FcInitReinitialize();
    }
    ~NoFontsInstalled() {
        configurationFile_.reset();
        FcInitReinitialize();
    }
    NoFontsInstalled(const NoFontsInstalled&) = delete;
    NoFontsInstalled& operator=(const NoFontsInstalled&) = delete;

private:
    qm_test::TemporaryFolder folder_{"qm-burnin-nofonts"};
    std::optional<qm_test::ScopedEnvironmentVariable> configurationFile_;
};

TEST(QMBurnInRendererFontTest, WithoutTheOverlayFontTextFailsAndGuidesStillDraw) {
    NoFontsInstalled noFonts;
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 320, 180);
    const auto before = snapshot(*frame);
    EXPECT_FALSE(renderer.drawBurnIn(frame.get(), "00:00:00:00", "CAM", true, true));
    EXPECT_EQ(snapshot(*frame), before);
    EXPECT_TRUE(renderer.drawBurnIn(frame.get(), "00:00:00:00", "CAM", false, false));
    EXPECT_TRUE(renderer.drawPreviewGuides(frame.get(), 1, 0, false));
    EXPECT_NE(snapshot(*frame), before);
}

} // namespace
