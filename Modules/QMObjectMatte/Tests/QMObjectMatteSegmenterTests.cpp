#include "QMObjectMatteTestSupport.h"

#include <QMObjectMatte/QMObjectMatteLabels.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <cmath>
#include <gtest/gtest.h>

using namespace qm_object_matte_test;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kSide = 24;

const BGRA kPlate{40, 160, 40, 255};
const BGRA kDistractor{60, 230, 240, 255};

// A dark frame with the subject at (x, y) and a distractor in the lower right corner.
QMPixelBufferRef sceneFrame(int x, int y) {
    auto frame = squareFrame(kWidth, kHeight, x, y, kSide);
    fill(*frame, 120, 84, 20, 20, kDistractor);
    return frame;
}

// What the engine bridge does for the operator: the instance under the selected point (0 to 1,
// from the top left) on a still becomes the seed's box.
std::optional<QMObjectMatteRect> boxUnderPoint(QMObjectMatteSegmenter& segmenter, const QMPixelBuffer& still,
                                               float pointX, float pointY) {
    const auto observation = segmenter.foregroundInstances(still);
    if (!observation) {
        return std::nullopt;
    }
    const auto& mask = observation->instanceMask;
    const auto labels = QMReadObjectMatteLabels(mask);
    const auto x = static_cast<std::size_t>(pointX * static_cast<float>(mask.width()));
    const auto y = static_cast<std::int64_t>(pointY * static_cast<float>(mask.height()));
    const std::uint32_t label = mask.byteRow(y)[x];
    if (!labels || label == 0) {
        return std::nullopt;
    }
    return labels->at(label).normalized(mask.width(), mask.height());
}

TEST(QMObjectMatteSegmenter, FindsABrightSubjectOnADarkBackground) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    const auto frame = squareFrame(kWidth, kHeight, 50, 40, kSide);
    const auto observation = segmenter->foregroundInstances(*frame);
    ASSERT_TRUE(observation.has_value());
    EXPECT_EQ(observation->allInstances, std::vector<std::uint32_t>{1});
    const auto labels = QMReadObjectMatteLabels(observation->instanceMask);
    ASSERT_TRUE(labels.has_value());
    const QMObjectMatteBounds& bounds = labels->at(1);
    EXPECT_NEAR(bounds.minX, 50, 1);
    EXPECT_NEAR(bounds.minY, 40, 1);
    EXPECT_NEAR(bounds.maxX, 50 + kSide - 1, 1);
    EXPECT_NEAR(bounds.maxY, 40 + kSide - 1, 1);
}

TEST(QMObjectMatteSegmenter, SeparatesSubjectsLargestFirst) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    const auto frame = sceneFrame(20, 20);
    const auto observation = segmenter->foregroundInstances(*frame);
    ASSERT_TRUE(observation.has_value());
    EXPECT_EQ(observation->allInstances, (std::vector<std::uint32_t>{1, 2}));
    const auto labels = QMReadObjectMatteLabels(observation->instanceMask);
    ASSERT_TRUE(labels.has_value());
    EXPECT_NEAR(labels->at(1).minX, 20, 1);
    EXPECT_NEAR(labels->at(2).minX, 120, 1);
}

TEST(QMObjectMatteSegmenter, AnEmptyOrNoisyBackgroundHasNoForeground) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    EXPECT_FALSE(segmenter->foregroundInstances(*solidFrame(kWidth, kHeight, kDark)).has_value());
    auto noisy = solidFrame(kWidth, kHeight, kDark);
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = (y / 3) % 2; x < kWidth; x += 2) {
            fill(*noisy, x, y, 1, 1, BGRA{26, 26, 26, 255});
        }
    }
    EXPECT_FALSE(segmenter->foregroundInstances(*noisy).has_value());
    EXPECT_FALSE(segmenter->foregroundInstances(*QMPixelBuffer::create(kWidth, kHeight, kQMPixelFormat2vuy)));
}

TEST(QMObjectMatteSegmenter, MatteIsWholeInsideTheSubjectAndEmptyOutside) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    const auto frame = sceneFrame(30, 30);
    const auto observation = segmenter->foregroundInstances(*frame);
    ASSERT_TRUE(observation.has_value());
    const auto mask = segmenter->scaledMask(*observation, {1}, *frame);
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->pixelFormat(), kQMPixelFormatOneComponent32Float);
    EXPECT_EQ(mask->width(), kWidth);
    EXPECT_EQ(mask->height(), kHeight);
    EXPECT_EQ(mask->floatRow(30 + kSide / 2)[30 + kSide / 2], 1.0f);
    EXPECT_EQ(mask->floatRow(5)[5], 0.0f);
    // The distractor is not chosen.
    EXPECT_EQ(mask->floatRow(94)[130], 0.0f);
    for (std::int64_t y = 0; y < mask->height(); ++y) {
        for (const float v : mask->floatRow(y)) {
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
        }
    }
}

TEST(QMObjectMatteSegmenter, LargeFramesAreAnalysedScaledButMattedAtFullSize) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    const auto frame = squareFrame(1280, 720, 400, 200, 160);
    const auto observation = segmenter->foregroundInstances(*frame);
    ASSERT_TRUE(observation.has_value());
    EXPECT_EQ(observation->instanceMask.width(), 640);
    const auto labels = QMReadObjectMatteLabels(observation->instanceMask);
    ASSERT_TRUE(labels.has_value());
    const QMObjectMatteRect box = labels->at(1).normalized(640, observation->instanceMask.height());
    EXPECT_NEAR(box.x, 400.0 / 1280, 0.005);
    EXPECT_NEAR(box.width, 160.0 / 1280, 0.005);
    const auto mask = segmenter->scaledMask(*observation, observation->allInstances, *frame);
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->width(), 1280);
    EXPECT_EQ(mask->floatRow(280)[480], 1.0f);
    EXPECT_EQ(mask->floatRow(100)[100], 0.0f);
}

TEST(QMObjectMatteSegmenter, TrackerFollowsAMovingSubjectConfidently) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    const auto first = sceneFrame(30, 40);
    auto tracker = segmenter->makeTracker(visionRect(30, 40, kSide, kSide, kWidth, kHeight));
    auto result = tracker->track(*first);
    ASSERT_TRUE(result.has_value());
    EXPECT_GE(result->confidence, 0.9f);
    tracker->setInputObservation(result->box);
    for (int i = 1; i <= 8; ++i) {
        const int x = 30 + 3 * i;
        const int y = 40 + 2 * i;
        result = tracker->track(*sceneFrame(x, y));
        ASSERT_TRUE(result.has_value()) << i;
        const QMObjectMatteRect expected = visionRect(x, y, kSide, kSide, kWidth, kHeight);
        EXPECT_NEAR(result->box.midX() * kWidth, expected.midX() * kWidth, 3.0) << i;
        EXPECT_NEAR(result->box.midY() * kHeight, expected.midY() * kHeight, 3.0) << i;
        EXPECT_GE(result->confidence, 0.4f) << i;
        tracker->setInputObservation(result->box);
    }
}

TEST(QMObjectMatteSegmenter, TrackerLosesConfidenceWhenTheSceneChanges) {
    const auto segmenter = QMObjectMatteSegmenter::makeDefault();
    auto tracker = segmenter->makeTracker(visionRect(30, 40, kSide, kSide, kWidth, kHeight));
    const auto first = tracker->track(*sceneFrame(30, 40));
    ASSERT_TRUE(first.has_value());
    tracker->setInputObservation(first->box);
    auto other = solidFrame(kWidth, kHeight, BGRA{200, 200, 200, 255});
    for (int y = 0; y < kHeight; y += 8) {
        fill(*other, 0, y, kWidth, 4, BGRA{10, 10, 10, 255});
    }
    const auto result = tracker->track(*other);
    EXPECT_TRUE(!result.has_value() || result->confidence < 0.4f);
}

TEST(QMObjectMatteSegmenter, ProcessorCutsOutThePointedSubjectAsItMoves) {
    auto segmenter = QMObjectMatteSegmenter::makeDefault();
    ManualClocks clocks;
    QMObjectMatteProcessor processor(
        segmenter,
        QMObjectMatteProcessor::Clocks{[h = clocks.host] { return *h; }, [s = clocks.steady] { return *s; }});

    const auto still = sceneFrame(30, 40);
    const float pointX = (30.0f + kSide / 2.0f) / kWidth;
    const float pointY = (40.0f + kSide / 2.0f) / kHeight;
    const auto box = boxUnderPoint(*segmenter, *still, pointX, pointY);
    ASSERT_TRUE(box.has_value());
    auto settings = selectedSettings(makeSeed(still, *box, *clocks.host, 1), 1);
    settings.pointX = pointX;
    settings.pointY = pointY;
    ASSERT_TRUE(processor.configure(settings));

    const auto plate = solidFrame(kWidth, kHeight, kPlate);
    for (int i = 1; i <= 10; ++i) {
        clocks.advance(1.0 / 30);
        const int x = 30 + 3 * i;
        const int y = 40 + 2 * i;
        const auto frame = sceneFrame(x, y);
        const auto out = processor.process(frame, plate);
        ASSERT_NE(out, nullptr) << "frame " << i;
        EXPECT_EQ(pixel(*out, x + kSide / 2, y + kSide / 2), pixel(*frame, x + kSide / 2, y + kSide / 2))
            << i;
        // Where the subject was at the start, and the other subject, show the plate.
        EXPECT_EQ(pixel(*out, 31, 41), kPlate) << i;
        EXPECT_EQ(pixel(*out, 130, 94), kPlate) << i;
        EXPECT_EQ(pixel(*out, 2, 2), kPlate) << i;
    }
}

TEST(QMObjectMatteSegmenter, ProcessorCutsOutEverySubjectOverBlack) {
    QMObjectMatteProcessor processor;
    ASSERT_TRUE(processor.configure(allInstancesSettings()));
    const auto frame = sceneFrame(30, 40);
    const auto out = processor.process(frame);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixel(*out, 40, 50), kBright);
    EXPECT_EQ(pixel(*out, 130, 94), kDistractor);
    EXPECT_EQ(pixel(*out, 5, 5), (BGRA{0, 0, 0, 255}));
}

TEST(QMObjectMatteSegmenter, ProcessorRefusesFramesThatAreNotRec709) {
    QMObjectMatteProcessor processor;
    ASSERT_TRUE(processor.configure(allInstancesSettings()));
    auto untagged = sceneFrame(30, 40);
    untagged->removeAllAttachments();
    EXPECT_EQ(processor.process(untagged), nullptr);
    auto hdr = sceneFrame(30, 40);
    hdr->setAttachment(kQMImageBufferTransferFunctionKey,
                       std::string(kQMImageBufferTransferFunction_ITU_R_2100_HLG),
                       QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(processor.process(hdr), nullptr);
    auto wideGamut = sceneFrame(30, 40);
    wideGamut->setAttachment(kQMImageBufferColorPrimariesKey,
                             std::string(kQMImageBufferColorPrimaries_P3_D65),
                             QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(processor.process(wideGamut), nullptr);
    // A plate that is not Rec.709 is refused as well.
    auto iccPlate = solidFrame(kWidth, kHeight, kPlate);
    iccPlate->setAttachment(kQMImageBufferICCProfileKey, QMAttachmentData{{1}},
                            QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(processor.process(sceneFrame(30, 40), iccPlate), nullptr);
    EXPECT_NE(processor.process(sceneFrame(30, 40)), nullptr);
}

} // namespace
