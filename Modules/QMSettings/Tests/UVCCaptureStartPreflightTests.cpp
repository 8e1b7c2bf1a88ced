#include <QMSettings/Capture/UVCCaptureStartPreflight.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Preflight = UVCCaptureStartPreflight;
using Result = Preflight::Result;
using Selection = UVCCaptureFormatSelection;

const Selection kSelection{false, "fmt", 1, 30};

UVCCaptureFormatState stateWithAudio(bool audioAvailable) {
    UVCCaptureFormatState state;
    state.audioAvailable = audioAvailable;
    state.formats = {UVCCaptureFormatState::Format{"fmt", "Format", 1920, 1080, 0, 1, 60, 1, 30}};
    return state;
}

// A scripted run: each request records that it was asked and answers at once unless held.
struct Script {
    bool current = true;
    bool videoGranted = true;
    std::optional<UVCCaptureFormatState> state = stateWithAudio(true);
    bool audioGranted = true;
    // Set to make isCurrent answer false from the given step on ("video", "observe", "audio").
    std::string supersedeDuring;

    std::vector<std::string> asked;
    std::optional<Result> result;
    int completions = 0;

    void run(const Selection& selection = kSelection) {
        Preflight::evaluate(
            selection, [this] { return current; },
            [this](Preflight::AccessReply reply) {
                asked.push_back("video");
                if (supersedeDuring == "video") {
                    current = false;
                }
                reply(videoGranted);
            },
            [this](Preflight::StateReply reply) {
                asked.push_back("observe");
                if (supersedeDuring == "observe") {
                    current = false;
                }
                reply(state);
            },
            [this](Preflight::AccessReply reply) {
                asked.push_back("audio");
                if (supersedeDuring == "audio") {
                    current = false;
                }
                reply(audioGranted);
            },
            [this](Result outcome) {
                result = outcome;
                ++completions;
            });
    }
};

using Steps = std::vector<std::string>;

} // namespace

TEST(UVCCaptureStartPreflight, DecidesFromAccessAndTheReportedState) {
    const struct {
        const char* what;
        bool current;
        bool videoGranted;
        std::optional<UVCCaptureFormatState> state;
        bool audioGranted;
        Selection selection;
        Result expected;
        Steps asked;
    } rows[] = {
        {"all granted",
         true,
         true,
         stateWithAudio(true),
         true,
         kSelection,
         Result::allowed,
         {"video", "observe", "audio"}},
        {"microphone refused",
         true,
         true,
         stateWithAudio(true),
         false,
         kSelection,
         Result::allowedWithoutAudio,
         {"video", "observe", "audio"}},
        {"no audio, microphone never asked",
         true,
         true,
         stateWithAudio(false),
         false,
         kSelection,
         Result::allowed,
         {"video", "observe"}},
        {"camera refused",
         true,
         false,
         stateWithAudio(true),
         true,
         kSelection,
         Result::permissionDenied,
         {"video"}},
        {"no state",
         true,
         true,
         std::nullopt,
         true,
         kSelection,
         Result::configurationUnavailable,
         {"video", "observe"}},
        {"selection not permitted",
         true,
         true,
         stateWithAudio(true),
         true,
         Selection{false, "fmt", 1, 10},
         Result::configurationUnavailable,
         {"video", "observe"}},
        {"automatic with formats",
         true,
         true,
         stateWithAudio(false),
         true,
         Selection::auto_(),
         Result::allowed,
         {"video", "observe"}},
        {"stale before anything is asked",
         false,
         true,
         stateWithAudio(true),
         true,
         kSelection,
         Result::stale,
         {}},
    };
    for (const auto& row : rows) {
        Script script;
        script.current = row.current;
        script.videoGranted = row.videoGranted;
        script.state = row.state;
        script.audioGranted = row.audioGranted;
        script.run(row.selection);
        EXPECT_EQ(script.result, row.expected) << row.what;
        EXPECT_EQ(script.completions, 1) << row.what;
        EXPECT_EQ(script.asked, row.asked) << row.what;
    }
}

TEST(UVCCaptureStartPreflight, SupersededWhilePendingEndsStale) {
    const struct {
        const char* during;
        Steps asked;
    } rows[] = {
        {"video", {"video"}},
        {"observe", {"video", "observe"}},
        {"audio", {"video", "observe", "audio"}},
    };
    for (const auto& row : rows) {
        Script script;
        script.supersedeDuring = row.during;
        script.run();
        EXPECT_EQ(script.result, Result::stale) << row.during << ", even though access was granted";
        EXPECT_EQ(script.asked, row.asked) << "nothing further is asked after " << row.during;
        EXPECT_EQ(script.completions, 1);
    }
}

TEST(UVCCaptureStartPreflight, WaitsForLateAnswersAndIgnoresRepeatedOnes) {
    Preflight::AccessReply pendingVideo;
    Preflight::StateReply pendingObserve;
    std::optional<Result> result;
    int completions = 0;
    Preflight::evaluate(
        kSelection, [] { return true; },
        [&](Preflight::AccessReply reply) { pendingVideo = std::move(reply); },
        [&](Preflight::StateReply reply) { pendingObserve = std::move(reply); },
        [](Preflight::AccessReply reply) { reply(true); },
        [&](Result outcome) {
            result = outcome;
            ++completions;
        });
    EXPECT_FALSE(result.has_value()) << "pending on the camera prompt";
    ASSERT_TRUE(pendingVideo);
    pendingVideo(true);
    pendingVideo(false); // a second answer changes nothing
    EXPECT_FALSE(result.has_value()) << "pending on the device query";
    ASSERT_TRUE(pendingObserve);
    pendingObserve(stateWithAudio(false));
    EXPECT_EQ(result, Result::allowed);
    pendingObserve(std::nullopt);
    EXPECT_EQ(result, Result::allowed);
    EXPECT_EQ(completions, 1);
}

TEST(UVCCaptureStartPreflight, MissingCallbacksFailClosed) {
    std::optional<Result> result;
    const auto record = [&](Result outcome) { result = outcome; };
    const auto granted = [](Preflight::AccessReply reply) { reply(true); };
    const auto observed = [](Preflight::StateReply reply) { reply(stateWithAudio(true)); };

    Preflight::evaluate(kSelection, nullptr, granted, observed, granted, record);
    EXPECT_EQ(result, Result::stale);
    Preflight::evaluate(
        kSelection, [] { return true; }, nullptr, observed, granted, record);
    EXPECT_EQ(result, Result::permissionDenied);
    Preflight::evaluate(
        kSelection, [] { return true; }, granted, nullptr, granted, record);
    EXPECT_EQ(result, Result::configurationUnavailable);
    Preflight::evaluate(
        kSelection, [] { return true; }, granted, observed, nullptr, record);
    EXPECT_EQ(result, Result::allowedWithoutAudio);
}
