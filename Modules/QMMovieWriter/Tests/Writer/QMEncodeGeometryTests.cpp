#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Writer/QMEncodeGeometry.h>
#include <gtest/gtest.h>

namespace {

constexpr std::array<double, 4> kTuning{0.03, 0.03, 0.08, 0.08};

struct GeometryCase {
    const char* name;
    QMEncodeGeometryRequest request;
    QMEncodeGeometry expected;
};

TEST(QMEncodeGeometry, FullGateCropsAndRecordResizeScales) {
    const GeometryCase cases[] = {
        // 57.6 pixels a side, whole v210 blocks: 54.
        {"v210 full gate",
         {1920, 1080, kQMPixelFormatV210, 0, true, kTuning},
         {1812, 1080, 1812, 1080, 54, true, false, false}},
        // Other formats keep chroma pairs: 56.
        {"2vuy full gate",
         {1920, 1080, kQMPixelFormat2vuy, 0, true, kTuning},
         {1808, 1080, 1808, 1080, 56, true, false, false}},
        {"narrow input disables the full gate",
         {100, 100, kQMPixelFormatBGRA, 0, true, {0.3, 0.3, 0, 0}},
         {100, 100, 100, 100, 0, false, false, false}},
        {"UHD to 1080",
         {3840, 2160, kQMPixelFormatBGRA, 1080, false, kTuning},
         {3840, 2160, 1920, 1080, 0, false, true, false}},
        {"UHD v210 to 1080 reads wide",
         {3840, 2160, kQMPixelFormatV210, 1080, false, kTuning},
         {3840, 2160, 1920, 1080, 0, false, true, true}},
        {"target equal to the height",
         {3840, 2160, kQMPixelFormatBGRA, 2160, false, kTuning},
         {3840, 2160, 3840, 2160, 0, false, false, false}},
        {"target not offered",
         {3840, 2160, kQMPixelFormatBGRA, 480, false, kTuning},
         {3840, 2160, 3840, 2160, 0, false, false, false}},
        {"720 at 720",
         {1280, 720, kQMPixelFormatBGRA, 720, false, kTuning},
         {1280, 720, 1280, 720, 0, false, false, false}},
        {"4:3 raster keeps its shape",
         {1920, 1440, kQMPixelFormatBGRA, 1080, false, kTuning},
         {1920, 1440, 1440, 1080, 0, false, true, false}},
        // 1080 x 172 / 2880 = 64.5 half widths: the half rounds down.
        {"halves round down",
         {172, 1440, kQMPixelFormatBGRA, 1080, false, kTuning},
         {172, 1440, 128, 1080, 0, false, true, false}},
        // A half width under 32 is not resized.
        {"too narrow to resize",
         {80, 1440, kQMPixelFormatBGRA, 1080, false, kTuning},
         {80, 1440, 80, 1440, 0, false, false, false}},
        {"negative sizes record nothing",
         {-5, -7, kQMPixelFormatBGRA, 1080, false, kTuning},
         {0, 0, 0, 0, 0, false, false, false}},
        {"overflowing product is not resized",
         {std::int64_t{1} << 62, 2160, kQMPixelFormatBGRA, 1080, false, kTuning},
         {0x7fffffff, 2160, 0x7fffffff, 2160, 0, false, false, false}},
    };
    for (const GeometryCase& geometryCase : cases) {
        SCOPED_TRACE(geometryCase.name);
        EXPECT_EQ(QMDeriveEncodeGeometry(geometryCase.request), geometryCase.expected);
    }
}

} // namespace
