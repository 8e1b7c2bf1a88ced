#include "QMObjectMatteTestSupport.h"

#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using namespace qm_object_matte_test;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Two subjects: label 1 on the left, label 2 on the right.
const LabelledRect kLeft{1, 8, 8, 16, 16};
const LabelledRect kRight{2, 40, 24, 16, 16};

class QMObjectMatteProcessorTest : public testing::Test {
protected:
    QMObjectMatteProcessorTest() { script->observation = observationWith(kWidth, kHeight, {kLeft, kRight}); }

    QMObjectMatteProcessor::Clocks clocksFor() const {
        return QMObjectMatteProcessor::Clocks{[h = clocks.host] { return *h; },
                                              [s = clocks.steady] { return *s; }};
    }

    static QMPixelBufferRef liveFrame() {
        auto frame = solidFrame(kWidth, kHeight, kDark);
        fill(*frame, kLeft.x, kLeft.y, kLeft.width, kLeft.height, kBright);
        fill(*frame, kRight.x, kRight.y, kRight.width, kRight.height, kBright);
        return frame;
    }

    static QMObjectMatteRect leftBox() {
        return visionRect(kLeft.x, kLeft.y, kLeft.width, kLeft.height, kWidth, kHeight);
    }

    std::shared_ptr<const QMObjectMatteSeed> seed(std::uint64_t revision, double age = 0.1) const {
        return makeSeed(liveFrame(), leftBox(), *clocks.host - age, revision);
    }

    // One frame: true when a composite came back.
    bool step(QMObjectMatteProcessor& target, double seconds = 1.0 / 30) {
        clocks.advance(seconds);
        return target.process(liveFrame()) != nullptr;
    }

    ManualClocks clocks;
    std::shared_ptr<ScriptedSegmenter::Script> script = std::make_shared<ScriptedSegmenter::Script>();
    QMObjectMatteProcessor processor{std::make_shared<ScriptedSegmenter>(script), clocksFor()};
};

TEST_F(QMObjectMatteProcessorTest, StartsDisabledAndGivesTheFrameItself) {
    EXPECT_FALSE(processor.enabled());
    EXPECT_FALSE(processor.selected());
    EXPECT_EQ(processor.configurationEpoch(), 0u);
    const auto frame = liveFrame();
    const long before = frame.use_count();
    const auto result = processor.process(frame);
    EXPECT_EQ(result.get(), frame.get());
    EXPECT_EQ(frame.use_count(), before + 1);
    EXPECT_EQ(processor.process(nullptr), nullptr);
}

TEST_F(QMObjectMatteProcessorTest, RefusesUnusableSettingsAndKeepsTheOldOnes) {
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<const char*, QMObjectMatteSettings>> refused;
    refused.emplace_back("no identity", allInstancesSettings(""));
    auto noSeed = selectedSettings(nullptr, 3);
    refused.emplace_back("no seed", noSeed);
    refused.emplace_back("other revision", selectedSettings(seed(4), 3));
    refused.emplace_back("invalid seed",
                         selectedSettings(makeSeed(liveFrame(), {0.9, 0.1, 0.2, 0.2}, 50.0, 3), 3));
    auto badPoint = selectedSettings(seed(3), 3);
    badPoint.pointX = nan;
    refused.emplace_back("point not finite", badPoint);
    badPoint.pointX = 0.5f;
    badPoint.pointY = 1.5f;
    refused.emplace_back("point outside", badPoint);
    for (const auto& [name, settings] : refused) {
        EXPECT_FALSE(processor.configure(settings)) << name;
        EXPECT_FALSE(processor.enabled()) << name;
        EXPECT_EQ(processor.configurationEpoch(), 0u) << name;
    }
    // A disabled matte needs nothing.
    QMObjectMatteSettings disabled;
    disabled.selected = true;
    EXPECT_TRUE(processor.configure(disabled));
}

TEST_F(QMObjectMatteProcessorTest, AllInstancesCutsOutEverySubject) {
    ASSERT_TRUE(processor.configure(allInstancesSettings()));
    EXPECT_TRUE(processor.enabled());
    EXPECT_FALSE(processor.selected());
    const auto frame = liveFrame();
    const auto plate = solidFrame(kWidth, kHeight, BGRA{0, 200, 0, 255});
    const auto out = processor.process(frame, plate);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out.get(), frame.get());
    EXPECT_EQ(pixel(*out, kLeft.x + 2, kLeft.y + 2), pixel(*frame, kLeft.x + 2, kLeft.y + 2));
    EXPECT_EQ(pixel(*out, kRight.x + 2, kRight.y + 2), pixel(*frame, kRight.x + 2, kRight.y + 2));
    EXPECT_EQ(pixel(*out, 0, 0), (BGRA{0, 200, 0, 255}));
    EXPECT_EQ(script->trackersMade, 0);
}

TEST_F(QMObjectMatteProcessorTest, YCbCrFrameGivesNothingWithoutLosingAnything) {
    ASSERT_TRUE(processor.configure(allInstancesSettings()));
    auto yuv = QMPixelBuffer::create(kWidth, kHeight, kQMPixelFormat2vuy);
    tagRec709(*yuv);
    EXPECT_EQ(processor.process(yuv), nullptr);
    EXPECT_TRUE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, NoForegroundGivesNothing) {
    ASSERT_TRUE(processor.configure(allInstancesSettings()));
    script->observation.reset();
    EXPECT_FALSE(step(processor));
    script->observation = observationWith(kWidth, kHeight, {});
    EXPECT_FALSE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, SelectedSubjectIsFollowedAndCutOutAlone) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    EXPECT_TRUE(processor.selected());
    for (int i = 0; i < 5; ++i) {
        const auto frame = liveFrame();
        clocks.advance(1.0 / 30);
        const auto out = processor.process(frame);
        ASSERT_NE(out, nullptr) << "frame " << i;
        EXPECT_EQ(pixel(*out, kLeft.x + 3, kLeft.y + 3), pixel(*frame, kLeft.x + 3, kLeft.y + 3));
        EXPECT_EQ(pixel(*out, kRight.x + 3, kRight.y + 3), (BGRA{0, 0, 0, 255}));
    }
    EXPECT_EQ(script->trackersMade, 1);
    // The seed frame, then one call per live frame.
    EXPECT_EQ(script->trackCalls, 6);
}

TEST_F(QMObjectMatteProcessorTest, StaleOrFutureSeedLosesTheSubjectAtOnce) {
    for (const double age : {1.3, -0.5}) {
        QMObjectMatteProcessor fresh(std::make_shared<ScriptedSegmenter>(script), clocksFor());
        ASSERT_TRUE(fresh.configure(selectedSettings(seed(1, age), 1)));
        EXPECT_FALSE(step(fresh, 0)) << age;
        // Lost stays lost, even for frames that would do.
        EXPECT_FALSE(step(fresh)) << age;
    }
    EXPECT_EQ(script->trackersMade, 0);
}

TEST_F(QMObjectMatteProcessorTest, FramesMoreThan125SecondsApartLoseTheSubject) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    EXPECT_TRUE(step(processor, 1.2));
    EXPECT_FALSE(step(processor, 1.3));
    EXPECT_FALSE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, SceneCutLosesTheSubject) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    clocks.advance(1.0 / 30);
    EXPECT_EQ(processor.process(solidFrame(kWidth, kHeight, BGRA{250, 250, 250, 255})), nullptr);
    EXPECT_FALSE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, TrackerConfidenceMustReach04) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    script->repeatedResult = QMObjectMatteTrackResult{leftBox(), 0.4f};
    EXPECT_TRUE(step(processor));
    EXPECT_TRUE(step(processor));
    script->repeatedResult = QMObjectMatteTrackResult{leftBox(), 0.39f};
    EXPECT_FALSE(step(processor));
    script->repeatedResult = QMObjectMatteTrackResult{leftBox(), 1.0f};
    EXPECT_FALSE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, ImplausibleTrackerMotionOrMissingMatchLosesTheSubject) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    // Jumps to the other subject's side of the frame.
    script->repeatedResult = QMObjectMatteTrackResult{
        visionRect(kRight.x, kRight.y, kRight.width, kRight.height, kWidth, kHeight), 1.0f};
    EXPECT_FALSE(step(processor));

    QMObjectMatteProcessor second(std::make_shared<ScriptedSegmenter>(script), clocksFor());
    script->repeatedResult.reset();
    ASSERT_TRUE(second.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(second));
    // The subject's instance disappears: no label matches the tracked box.
    script->observation = observationWith(kWidth, kHeight, {kRight});
    EXPECT_FALSE(step(second));
    script->observation = observationWith(kWidth, kHeight, {kLeft, kRight});
    EXPECT_FALSE(step(second));
}

TEST_F(QMObjectMatteProcessorTest, ChangingOnlyInvertedRaisesTheEpochButKeepsTracking) {
    auto settings = selectedSettings(seed(1), 1);
    ASSERT_TRUE(processor.configure(settings));
    ASSERT_TRUE(step(processor));
    const auto epoch = processor.configurationEpoch();
    settings.inverted = true;
    ASSERT_TRUE(processor.configure(settings));
    EXPECT_EQ(processor.configurationEpoch(), epoch + 1);
    const auto frame = liveFrame();
    clocks.advance(1.0 / 30);
    const auto out = processor.process(frame);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixel(*out, kLeft.x + 3, kLeft.y + 3), (BGRA{0, 0, 0, 255}));
    EXPECT_EQ(pixel(*out, kRight.x + 3, kRight.y + 3), pixel(*frame, kRight.x + 3, kRight.y + 3));
    EXPECT_EQ(script->trackersMade, 1);
    // The same settings again change nothing.
    ASSERT_TRUE(processor.configure(settings));
    EXPECT_EQ(processor.configurationEpoch(), epoch + 1);
}

TEST_F(QMObjectMatteProcessorTest, SameSelectionUnderAnotherSourceStaysLostUntilANewSelection) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1, "source-2")));
    EXPECT_FALSE(step(processor));
    EXPECT_FALSE(step(processor));
    ASSERT_TRUE(processor.configure(selectedSettings(seed(2), 2, "source-2")));
    EXPECT_TRUE(step(processor));
    EXPECT_EQ(script->trackersMade, 2);
}

TEST_F(QMObjectMatteProcessorTest, DisablingAndReenablingTheSameSelectionStaysLost) {
    auto settings = selectedSettings(seed(1), 1);
    ASSERT_TRUE(processor.configure(settings));
    ASSERT_TRUE(step(processor));
    settings.enabled = false;
    ASSERT_TRUE(processor.configure(settings));
    const auto frame = liveFrame();
    EXPECT_EQ(processor.process(frame).get(), frame.get());
    settings.enabled = true;
    ASSERT_TRUE(processor.configure(settings));
    EXPECT_FALSE(step(processor));
    // A new point is a new selection.
    settings.pointX = 0.25f;
    ASSERT_TRUE(processor.configure(settings));
    EXPECT_TRUE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, FrameSizeChangeLosesASelectedSubjectOnly) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    EXPECT_EQ(processor.process(solidFrame(kWidth * 2, kHeight, kDark)), nullptr);
    EXPECT_FALSE(step(processor));

    QMObjectMatteProcessor all(std::make_shared<ScriptedSegmenter>(script), clocksFor());
    ASSERT_TRUE(all.configure(allInstancesSettings()));
    ASSERT_TRUE(step(all));
    const auto epoch = all.configurationEpoch();
    // Not selected: the size memory starts again, without a loss.
    auto wide = solidFrame(kWidth * 2, kHeight, kDark);
    EXPECT_NE(all.process(wide), nullptr);
    EXPECT_EQ(all.configurationEpoch(), epoch + 1);
    EXPECT_TRUE(step(all));
    EXPECT_EQ(all.configurationEpoch(), epoch + 2);
}

TEST_F(QMObjectMatteProcessorTest, ResultForAnOlderConfigurationIsThrownAway) {
    auto settings = selectedSettings(seed(1), 1);
    ASSERT_TRUE(processor.configure(settings));
    ASSERT_TRUE(step(processor));
    auto inverted = settings;
    inverted.inverted = true;
    script->duringInstances = [&] { processor.configure(inverted); };
    EXPECT_FALSE(step(processor));
    script->duringInstances = nullptr;
    // Not lost: the next frame under the new configuration is cut out again.
    EXPECT_TRUE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, FailureUnderANewerConfigurationDoesNotLoseIt) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    script->duringInstances = [&] {
        processor.configure(selectedSettings(seed(2), 2));
        script->observation.reset();
    };
    EXPECT_FALSE(step(processor));
    script->duringInstances = nullptr;
    script->observation = observationWith(kWidth, kHeight, {kLeft, kRight});
    EXPECT_TRUE(step(processor));
}

TEST_F(QMObjectMatteProcessorTest, ConfigurationFromAnotherThreadWhileFramesArrive) {
    auto settings = selectedSettings(seed(1), 1);
    ASSERT_TRUE(processor.configure(settings));
    std::atomic<bool> done{false};
    std::thread configurer([&] {
        auto changing = settings;
        for (int i = 0; i < 200 && !done; ++i) {
            changing.inverted = !changing.inverted;
            processor.configure(changing);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i) {
        const auto out = processor.process(liveFrame());
        if (out) {
            EXPECT_EQ(out->pixelFormat(), kQMPixelFormatBGRA);
            EXPECT_EQ(out->width(), kWidth);
        }
    }
    done = true;
    configurer.join();
    // Inverting never loses the subject, so once the configurer stops frames are cut out again.
    EXPECT_TRUE(processor.process(liveFrame()) != nullptr);
}

TEST_F(QMObjectMatteProcessorTest, SeedThatCannotBeTrackedLosesTheSubject) {
    const std::optional<QMObjectMatteTrackResult> seedResults[] = {
        std::nullopt,
        QMObjectMatteTrackResult{leftBox(), 0.39f},
        // Far from the seed's box.
        QMObjectMatteTrackResult{visionRect(kRight.x, kRight.y, kRight.width, kRight.height, kWidth, kHeight),
                                 1.0f},
    };
    for (const auto& seedResult : seedResults) {
        QMObjectMatteProcessor fresh(std::make_shared<ScriptedSegmenter>(script), clocksFor());
        script->trackResults = {seedResult};
        ASSERT_TRUE(fresh.configure(selectedSettings(seed(1), 1)));
        EXPECT_FALSE(step(fresh));
        EXPECT_FALSE(step(fresh));
    }
}

TEST_F(QMObjectMatteProcessorTest, UnusableFrameLosesOnlyASelectedSubject) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    ASSERT_TRUE(step(processor));
    auto untagged = liveFrame();
    untagged->removeAllAttachments();
    EXPECT_EQ(processor.process(untagged), nullptr);
    EXPECT_FALSE(step(processor));

    QMObjectMatteProcessor all(std::make_shared<ScriptedSegmenter>(script), clocksFor());
    ASSERT_TRUE(all.configure(allInstancesSettings()));
    EXPECT_EQ(all.process(untagged), nullptr);
    EXPECT_TRUE(step(all));
}

TEST_F(QMObjectMatteProcessorTest, TrackerFollowsFromItsOwnResult) {
    ASSERT_TRUE(processor.configure(selectedSettings(seed(1), 1)));
    QMObjectMatteRect moved = leftBox();
    moved.x += 1.0 / kWidth;
    script->repeatedResult = QMObjectMatteTrackResult{moved, 0.9f};
    ASSERT_TRUE(step(processor));
    ASSERT_TRUE(step(processor));
    // Seed frame and two live frames each hand the tracker result back as its next input.
    ASSERT_EQ(script->inputObservations.size(), 3u);
    EXPECT_EQ(script->inputObservations.back(), moved);
}

} // namespace
