#include <QMMovieWriter/Format/QMWriterCodecChecks.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

TEST(QMWriterCodecChecks, AVCIntraCodesAreFourCharactersOfThreeFamilies) {
    struct Case {
        std::string codec;
        bool avcIntra;
    };
    const Case cases[] = {{"ai5p", true},   {"ai12", true},  {"ai2q", true},  {"ai5", false},
                          {"ai5pp", false}, {"ai3p", false}, {"apch", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(QMAJACodecIsAVCIntra(c.codec), c.avcIntra) << c.codec;
    }
}

TEST(QMWriterCodecChecks, AVCIntraIsUnsafeOnlyInQuickTimeMovies) {
    EXPECT_TRUE(QMWriterAVCIntraMOVRangeUnsafe("ai5p", true));
    EXPECT_FALSE(QMWriterAVCIntraMOVRangeUnsafe("ai5p", false)); // an .mp4 path
    EXPECT_FALSE(QMWriterAVCIntraMOVRangeUnsafe("ai5", true));
    EXPECT_FALSE(QMWriterAVCIntraMOVRangeUnsafe("apch", true));
}

TEST(QMWriterCodecChecks, AVCIntraCodeMatchesRasterScanAndRate) {
    struct Case {
        std::string codec;
        std::int64_t width;
        std::int64_t height;
        double rate;
        bool interlaced;
        bool matches;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"ai15", 1920, 1080, 25, true, true},
        {"ai15", 1920, 1080, 50, true, false}, // only 25 gives "5"
        {"ai16", 1920, 1080, 29.97, true, true},
        {"ai56", 1920, 1080, 30, true, true},
        {"ai16", 1920, 1080, 24, true, false},
        {"ai12", 1920, 1080, 25, false, true},
        {"ai12", 1920, 1080, 50, false, true},
        {"ai13", 1920, 1080, 23.976, false, true},
        {"ai13", 1920, 1080, 25, false, false},
        {"ai1p", 1280, 720, 59.94, false, true},
        {"ai5p", 1280, 720, 59.94, false, true},
        {"ai1q", 1280, 720, 50, false, true},
        {"ai1p", 1280, 720, 50, false, false},
        {"ai1p", 1280, 720, 59.94, true, false}, // no interlaced 720
        {"ai13", 3840, 2160, 24, false, false},
        {"ai13", 1920, 1080, 48, false, false}, // not an AVC-Intra rate
        {"ai13", 1920, 1080, 24.05, false, true},
        {"ai13", 1920, 1080, 24.07, false, false},
        {"ai13", 1920, 1080, nan, false, false},
        {"ai13", 1920, 1080, -24, false, false},
        {"ai1", 1920, 1080, 24, false, false},
        {"apch", 1920, 1080, 24, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMAJAAVCIntraCodecMatchesFormat(c.codec, c.width, c.height, c.rate, c.interlaced),
                  c.matches)
            << c.codec << " " << c.width << "x" << c.height << " @" << c.rate << (c.interlaced ? "i" : "p");
    }
}

TEST(QMWriterCodecChecks, H264LevelIsPromotedWhenItCannotCarryTheTake) {
    struct Case {
        std::optional<H264Profile> level;
        std::int64_t width;
        std::int64_t height;
        double rate;
        std::int64_t bitRate;
        QMH264ProfileLevelChoice expected;
    };
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {std::nullopt, 1920, 1080, 30, 0, {H264Profile::highAuto, false}},
        {H264Profile::mainAuto, 3840, 2160, 60, 900'000'000, {H264Profile::mainAuto, false}},
        {H264Profile::high42, 3840, 2160, 60, 0, {H264Profile::high42, false}},
        {H264Profile::high41, 3840, 2160, 0, 0, {H264Profile::highAuto, true}},  // 32,400 macroblocks
        {H264Profile::high40, 1920, 1080, 60, 0, {H264Profile::highAuto, true}}, // 489,600 per second
        {H264Profile::high40, 1920, 1080, 30, 20'000'000, {H264Profile::high40, false}},
        {H264Profile::high40, 1920, 1080, 30, 25'000'001, {H264Profile::highAuto, true}},
        {H264Profile::high41, 1920, 1080, 30, 62'500'000, {H264Profile::high41, false}},
        {H264Profile::high41, 1920, 1080, 30, 62'500'001, {H264Profile::highAuto, true}},
        {H264Profile::high41, 0, 1080, 60, 0, {H264Profile::high41, false}}, // no macroblocks
        {H264Profile::high41, huge, huge, 0, 0, {H264Profile::highAuto, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMH264ValidatedProfileLevel(c.level, c.width, c.height, c.rate, c.bitRate), c.expected)
            << (c.level ? c.level->rawValue() : "none") << " " << c.width << "x" << c.height;
    }
}

TEST(QMWriterCodecChecks, OverlayAndPictureProcessingRequests) {
    EXPECT_FALSE(QMWriterSpecRequestsOverlayRenderer(nullptr));
    EXPECT_FALSE(QMWriterSpecRequestsPictureProcessing(nullptr));

    const QMVideoEncodeSpec plain;
    EXPECT_FALSE(QMWriterSpecRequestsOverlayRenderer(&plain));
    EXPECT_FALSE(QMWriterSpecRequestsPictureProcessing(&plain));

    struct Case {
        const char* name;
        void (*change)(QMVideoEncodeSpec&);
        bool overlay;
        bool processing;
    };
    const Case cases[] = {
        {"burn-in timecode", [](QMVideoEncodeSpec& s) { s.burnInTimecode = true; }, true, true},
        {"burn-in name", [](QMVideoEncodeSpec& s) { s.burnInSourceName = true; }, true, true},
        {"grid without effects", [](QMVideoEncodeSpec& s) { s.preview.gridMode = 2; }, false, false},
        {"grid",
         [](QMVideoEncodeSpec& s) {
             s.preview.enabled = true;
             s.preview.gridMode = 1;
         },
         true, true},
        {"thin letterbox",
         [](QMVideoEncodeSpec& s) {
             s.preview.enabled = true;
             s.preview.letterboxAspect = 0.0005;
         },
         false, false},
        {"letterbox",
         [](QMVideoEncodeSpec& s) {
             s.preview.enabled = true;
             s.preview.letterboxAspect = 2.39;
         },
         true, true},
        {"centre cross",
         [](QMVideoEncodeSpec& s) {
             s.preview.enabled = true;
             s.preview.centerCross = true;
         },
         true, true},
        {"scale and flips",
         [](QMVideoEncodeSpec& s) {
             s.preview.enabled = true;
             s.preview.scale = 2;
             s.preview.flipH = true;
         },
         false, false},
        {"LUT", [](QMVideoEncodeSpec& s) { s.lutPath = "/looks/a.cube"; }, false, true},
        {"LUT at strength 0",
         [](QMVideoEncodeSpec& s) {
             s.lutPath = "/looks/a.cube";
             s.lutStrength = 0;
         },
         false, false},
        {"CDL", [](QMVideoEncodeSpec& s) { s.hasCDL = true; }, false, true},
        {"composite mode", [](QMVideoEncodeSpec& s) { s.composite.mode = 2; }, false, true},
        {"keying", [](QMVideoEncodeSpec& s) { s.composite.keyEnabled = 1; }, false, true},
        {"object matte", [](QMVideoEncodeSpec& s) { s.objectMatteBake = true; }, false, true},
    };
    for (const Case& c : cases) {
        QMVideoEncodeSpec spec;
        c.change(spec);
        EXPECT_EQ(QMWriterSpecRequestsOverlayRenderer(&spec), c.overlay) << c.name;
        EXPECT_EQ(QMWriterSpecRequestsPictureProcessing(&spec), c.processing) << c.name;
    }
}

} // namespace
