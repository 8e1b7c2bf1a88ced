#include "Preview/PreviewColorTestSupport.h"

#include <QMColorProcessing/Preview/PreviewHDRMonitoringStatus.h>
#include <QMColorProcessing/Preview/PreviewHDRPolicy.h>
#include <QMMedia/QMPixelFormat.h>
#include <unordered_set>

namespace {

using namespace preview_test;
using Status = PreviewHDRMonitoringStatus;

TEST(PreviewHDRPreference, DefaultsToOnAndReadsStoredValuesAsUserDefaultsDo) {
    QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("preview-hdr-preference"));
    EXPECT_EQ(PreviewHDRPreference::key, "QMHDREDRPreview");
    EXPECT_TRUE(PreviewHDRPreference::enabled(defaults));
    defaults.setBool(false, "QMHDREDRPreview");
    EXPECT_FALSE(PreviewHDRPreference::enabled(defaults));
    defaults.setBool(true, "QMHDREDRPreview");
    EXPECT_TRUE(PreviewHDRPreference::enabled(defaults));
    defaults.setInteger(0, "QMHDREDRPreview");
    EXPECT_FALSE(PreviewHDRPreference::enabled(defaults));
    defaults.setString("no", "QMHDREDRPreview");
    EXPECT_FALSE(PreviewHDRPreference::enabled(defaults));
    defaults.setString("YES", "QMHDREDRPreview");
    EXPECT_TRUE(PreviewHDRPreference::enabled(defaults));
    // Any stored object counts, even one that reads as false.
    defaults.setData({1, 2}, "QMHDREDRPreview");
    EXPECT_FALSE(PreviewHDRPreference::enabled(defaults));
    defaults.removeObject("QMHDREDRPreview");
    EXPECT_TRUE(PreviewHDRPreference::enabled(defaults));
}

TEST(PreviewHDRLayerRetryAdmission, NeedsEveryCondition) {
    EXPECT_TRUE(PreviewHDRLayerRetryAdmission::canRenderSDRFallback(true, false, false,
                                                                    VideoColorSpace::rec709, true));
    EXPECT_FALSE(PreviewHDRLayerRetryAdmission::canRenderSDRFallback(false, false, false,
                                                                     VideoColorSpace::rec709, true));
    EXPECT_FALSE(PreviewHDRLayerRetryAdmission::canRenderSDRFallback(true, true, false,
                                                                     VideoColorSpace::rec709, true));
    EXPECT_FALSE(PreviewHDRLayerRetryAdmission::canRenderSDRFallback(true, false, true,
                                                                     VideoColorSpace::rec709, true));
    EXPECT_FALSE(PreviewHDRLayerRetryAdmission::canRenderSDRFallback(true, false, false,
                                                                     VideoColorSpace::rec709, false));
    for (const VideoColorSpace space : VideoColorSpace::allCases()) {
        if (space != VideoColorSpace::rec709) {
            EXPECT_FALSE(PreviewHDRLayerRetryAdmission::canRenderSDRFallback(true, false, false, space, true))
                << space.rawValue();
        }
    }
}

TEST(PreviewHDRMonitoringStatus, RawValuesAndEnglishTexts) {
    struct Case {
        Status status;
        std::string_view key;
        std::string_view english;
    };
    const Case cases[] = {
        {Status::waiting, "monitor.hdr.path.waiting", "Waiting for HDR input"},
        {Status::native, "monitor.hdr.path.native", "HDR preview · EDR"},
        {Status::toneMapped, "monitor.hdr.path.sdr", "HDR preview · SDR tone mapping"},
        {Status::effects, "monitor.hdr.path.effects",
         "HDR display paused: turn off LUT, CDL, compositing, masks and monitor assists."},
        {Status::unsupported, "monitor.hdr.path.unsupported",
         "HDR display unavailable: exact BT.2020 PQ/HLG metadata and 10-bit v210 input are required."},
    };
    std::unordered_set<Status> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(c.status.rawValue(), c.key);
        EXPECT_EQ(c.status.englishText(), c.english);
        EXPECT_EQ(Status::fromRawValue(c.key), c.status);
        seen.insert(c.status);
    }
    EXPECT_EQ(seen.size(), 5u);
    for (const std::string_view other : {"", "monitor.hdr.path", "monitor.hdr.path.toneMapped",
                                         "Monitor.hdr.path.native", "monitor.hdr.path.sdr "}) {
        EXPECT_FALSE(Status::fromRawValue(other)) << "'" << other << "'";
    }
}

TEST(PreviewHDRMonitoringStatus, ResolutionOrder) {
    const Contract hlgFull = hlg(Range::full);
    const Contract pqSpaceHLGTransfer(VideoColorSpace::rec2020PQ, Matrix::rec2020, Range::narrow,
                                      Primaries::rec2020, Transfer::hlg);
    struct Case {
        const char* name;
        std::optional<Contract> contract;
        std::uint32_t format;
        bool effectsAllowed, layerIsHDR, nativeReady, sdrReady;
        Status expected;
    };
    const Case cases[] = {
        {"no contract", std::nullopt, kQMPixelFormatV210, true, true, true, true, Status::waiting},
        {"SDR contract", rec709Narrow(), kQMPixelFormatV210, true, true, true, true, Status::waiting},
        {"SDR contract, effects off", rec709Narrow(), kQMPixelFormatV210, false, true, true, true,
         Status::waiting},
        {"effects first", hlgFull, kQMPixelFormat2vuy, false, true, true, true, Status::effects},
        {"HLG on 2vuy", hlgFull, kQMPixelFormat2vuy, true, false, true, true, Status::unsupported},
        {"HLG on BGRA", hlgFull, kQMPixelFormatBGRA, true, false, true, true, Status::unsupported},
        {"PQ space with HLG transfer", pqSpaceHLGTransfer, kQMPixelFormatV210, true, false, true, true,
         Status::unsupported},
        {"x420 HLG, SDR not ready", hlgFull, kQMPixelFormatX420, true, false, true, false, Status::waiting},
        {"x420 HLG, SDR ready", hlgFull, kQMPixelFormatX420, true, false, false, true, Status::toneMapped},
        {"xf20 PQ, native ready", pqNarrow(), kQMPixelFormatXf20, true, true, true, false, Status::native},
        {"v210 PQ, native not ready", pqNarrow(), kQMPixelFormatV210, true, true, false, true,
         Status::waiting},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Status::resolve(c.contract, c.format, c.effectsAllowed, c.layerIsHDR, c.nativeReady, c.sdrReady),
            c.expected)
            << c.name;
    }
}

} // namespace
