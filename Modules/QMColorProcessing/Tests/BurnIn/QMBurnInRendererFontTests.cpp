#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <cstdlib>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace burn_in_test;

namespace {

// Points fontconfig at a configuration with no font folders for the test's life, then restores the
// system's configuration.
class NoFontsInstalled {
public:
    NoFontsInstalled() {
        path_ = std::filesystem::temp_directory_path() /
                ("qm-burnin-nofonts-" + std::to_string(::getpid()) + ".conf");
        std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        if (const char* previous = std::getenv("FONTCONFIG_FILE")) {
            previous_ = previous;
        }
        ::setenv("FONTCONFIG_FILE", path_.c_str(), 1);
        FcInitReinitialize();
    }
    ~NoFontsInstalled() {
        if (previous_) {
            ::setenv("FONTCONFIG_FILE", previous_->c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
        FcInitReinitialize();
        std::error_code error;
        std::filesystem::remove(path_, error);
    }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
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
