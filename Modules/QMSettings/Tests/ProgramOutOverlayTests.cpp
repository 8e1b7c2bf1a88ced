#include "SourceTestSupport.h"

#include <QMSettings/Viewer/OverlayOutputPolicy.h>
#include <gtest/gtest.h>

namespace {

using Kind = ProgramOutGeometryNotice::Kind;

OverlayOutputTransform transform(OverlayRotation rotation, bool flipH = false, bool flipV = false,
                                 double scale = 1.0) {
    return {rotation, flipH, flipV, scale};
}

TEST(OverlayOutputTransform, IdentityAndSourceMapping) {
    EXPECT_TRUE(OverlayOutputTransform{}.isIdentity());
    EXPECT_FALSE(transform(OverlayRotation::r90).isIdentity());
    EXPECT_FALSE(transform(OverlayRotation::r0, false, true).isIdentity());
    EXPECT_FALSE(transform(OverlayRotation::r0, false, false, 1.01).isIdentity());

    Source source = source_test_support::minimalSource();
    source.overlayRotation = OverlayRotation::r270;
    source.overlayFlipH = true;
    source.overlayScale = 0.5;
    source.overlayEnabled = true;
    EXPECT_EQ(overlayOutputTransform(source), transform(OverlayRotation::r270, true, false, 0.5));
    source.overlayEnabled = false;
    EXPECT_TRUE(overlayOutputTransform(source).isIdentity());
    EXPECT_EQ(OverlayOutputPolicy::notice(overlayOutputTransform(source), SourceBackend::deckLink, true,
                                          false, "1080i59.94"),
              std::nullopt);
}

struct NoticeCase {
    const char* name;
    OverlayOutputTransform transform;
    SourceBackend backend;
    bool processed;
    bool hdr;
    const char* label;
    std::optional<Kind> expected;
};

// Names the case instead of dumping its bytes in test names and failures.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class GeometryNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(GeometryNoticeTest, Decides) {
    const NoticeCase& c = GetParam();
    const auto notice = OverlayOutputPolicy::notice(c.transform, c.backend, c.processed, c.hdr, c.label);
    ASSERT_EQ(notice.has_value(), c.expected.has_value());
    if (notice) {
        EXPECT_EQ(notice->kind(), *c.expected);
        EXPECT_EQ(notice->limitsOutput(), *c.expected != Kind::applied);
        if (*c.expected == Kind::applied) {
            EXPECT_EQ(notice->transform(), c.transform);
        }
    }
}

const OverlayOutputTransform r90 = transform(OverlayRotation::r90);

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryNoticeTest,
    testing::Values(
        NoticeCase{"Identity", {}, SourceBackend::ndi, true, true, "1080i59.94", std::nullopt},
        NoticeCase{"NDIFirstEvenIfHDRInterlaced", r90, SourceBackend::ndi, true, true, "1080i59.94",
                   Kind::sourceNotProcessed},
        NoticeCase{"UVCFirst", r90, SourceBackend::uvc, true, false, "1080i50", Kind::sourceNotProcessed},
        NoticeCase{"HDRBeforeInterlace", r90, SourceBackend::aja, true, true, "1080i59.94",
                   Kind::hdrNotApplied},
        NoticeCase{"HalfTurnFlipInterlacedApplied", transform(OverlayRotation::r180, true),
                   SourceBackend::deckLink, true, false, "1080i59.94", Kind::applied},
        NoticeCase{"QuarterTurnInterlacedLimited", transform(OverlayRotation::r90, true),
                   SourceBackend::deckLink, true, false, "1080i59.94", Kind::interlacedLimited},
        NoticeCase{"ScaleInterlacedLimited", transform(OverlayRotation::r0, false, false, 1.1),
                   SourceBackend::deckLink, true, false, "1080i59.94", Kind::interlacedLimited},
        NoticeCase{"InterlacedLimitedEvenWithOutputOff", r90, SourceBackend::aja, false, false,
                   "1920x1080i50", Kind::interlacedLimited},
        NoticeCase{"ProgressiveApplied", r90, SourceBackend::deckLink, true, false, "1080p25", Kind::applied},
        NoticeCase{"UnsplittableLabelApplied", r90, SourceBackend::deckLink, true, false, "no signal",
                   Kind::applied},
        NoticeCase{"EmptyLabelApplied", r90, SourceBackend::aja, true, false, "", Kind::applied},
        NoticeCase{"OutputOffViewerOnly", r90, SourceBackend::deckLink, false, false, "1080p25",
                   Kind::viewerOnly},
        NoticeCase{"OutputOffHDR", r90, SourceBackend::deckLink, false, true, "1080p25",
                   Kind::hdrNotApplied}),
    [](const testing::TestParamInfo<NoticeCase>& param) { return std::string(param.param.name); });

TEST(OverlayOutputPolicy, TallyNotice) {
    struct Case {
        bool enabled;
        SourceBackend backend;
        bool processed, hdr;
        std::optional<ProgramOutTallyNotice> expected;
    };
    const Case cases[] = {
        {false, SourceBackend::ndi, false, true, std::nullopt},
        {true, SourceBackend::deckLink, true, false, std::nullopt},
        {true, SourceBackend::deckLink, false, false, ProgramOutTallyNotice::processedOutputOff},
        {true, SourceBackend::uvc, true, true, ProgramOutTallyNotice::sourceNotProcessed},
        {true, SourceBackend::ndi, false, false, ProgramOutTallyNotice::sourceNotProcessed},
        {true, SourceBackend::aja, true, true, ProgramOutTallyNotice::hdrNotProcessed},
        {true, SourceBackend::aja, false, true, ProgramOutTallyNotice::hdrNotProcessed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlayOutputPolicy::tallyNotice(c.enabled, c.backend, c.processed, c.hdr), c.expected)
            << c.enabled << c.backend.rawValue() << c.processed << c.hdr;
    }
}

ProgramOutNoticeLocalization fakeLocalization() {
    return {[](std::string_view key) { return "[" + std::string(key) + "]"; },
            [](std::string_view key, const std::vector<std::string>& arguments) {
                std::string text = "[" + std::string(key) + "]";
                for (const std::string& argument : arguments) {
                    text += "(" + argument + ")";
                }
                return text;
            }};
}

TEST(ProgramOutGeometryNotice, AppliedTextListsPartsInOrder) {
    const auto localization = fakeLocalization();
    EXPECT_EQ(ProgramOutGeometryNotice::applied(transform(OverlayRotation::r270, true, true, 0.5))
                  .text(localization),
              "[sdiout.geometry.applied]([overlay.flip_h] \u00B7 [overlay.flip_v] \u00B7 270\u00B0 \u00B7 "
              "[overlay.scale] 0.50\u00D7)");
    EXPECT_EQ(ProgramOutGeometryNotice::applied(transform(OverlayRotation::r0, false, false, 1.25))
                  .text(localization),
              "[sdiout.geometry.applied]([overlay.scale] 1.25\u00D7)");
    EXPECT_EQ(ProgramOutGeometryNotice::applied(transform(OverlayRotation::r90)).text(localization),
              "[sdiout.geometry.applied](90\u00B0)");
}

TEST(ProgramOutNotices, KeysAndTexts) {
    const auto localization = fakeLocalization();
    const std::pair<ProgramOutGeometryNotice, const char*> geometry[] = {
        {ProgramOutGeometryNotice::viewerOnly(), "sdiout.geometry.viewer_only"},
        {ProgramOutGeometryNotice::sourceNotProcessed(), "sdiout.geometry.source_not_processed"},
        {ProgramOutGeometryNotice::hdrNotApplied(), "sdiout.geometry.hdr"},
        {ProgramOutGeometryNotice::interlacedLimited(), "sdiout.geometry.interlaced"},
    };
    for (const auto& [notice, key] : geometry) {
        EXPECT_EQ(notice.textKey(), key);
        EXPECT_EQ(notice.text(localization), "[" + std::string(key) + "]");
        EXPECT_TRUE(notice.limitsOutput());
    }
    EXPECT_EQ(ProgramOutGeometryNotice::applied({}).textKey(), "sdiout.geometry.applied");
    EXPECT_NE(ProgramOutGeometryNotice::applied(r90), ProgramOutGeometryNotice::applied({}));

    const std::pair<ProgramOutTallyNotice, const char*> tally[] = {
        {ProgramOutTallyNotice::processedOutputOff, "sdiout.tally.processed_off"},
        {ProgramOutTallyNotice::sourceNotProcessed, "sdiout.tally.source_not_processed"},
        {ProgramOutTallyNotice::hdrNotProcessed, "sdiout.tally.hdr"},
    };
    for (const auto& [notice, key] : tally) {
        EXPECT_EQ(notice.textKey(), key);
        EXPECT_EQ(notice.text(localization), "[" + std::string(key) + "]");
    }
}

} // namespace
