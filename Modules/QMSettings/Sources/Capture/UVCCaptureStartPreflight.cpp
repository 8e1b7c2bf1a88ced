#include <QMSettings/Capture/UVCCaptureStartPreflight.h>
#include <QMThreadKit/QMAssert.h>
#include <memory>
#include <utility>

namespace {

using Preflight = UVCCaptureStartPreflight;

// Everything the steps share; kept alive by the pending reply, released once the result is out.
struct PreflightRun {
    UVCCaptureFormatSelection selection;
    Preflight::IsCurrent isCurrent;
    Preflight::AccessRequest requestVideo;
    Preflight::StateRequest observe;
    Preflight::AccessRequest requestAudio;
    Preflight::Completion completion;
};

using Run = std::shared_ptr<PreflightRun>;

void finish(const Run& run, Preflight::Result result) {
    // Moved out first so that the run's callbacks can be released by the completion itself.
    auto completion = std::move(run->completion);
    if (completion) {
        completion(result);
    }
}

bool isCurrent(const Run& run) {
    return run->isCurrent && run->isCurrent();
}

// A reply that acts on its first answer only.
template <class Answer, class Step> auto onceReply(Run run, Step step) {
    return [run = std::move(run), step = std::move(step),
            answered = std::make_shared<bool>(false)](Answer answer) {
        if (*answered) {
            return;
        }
        *answered = true;
        QMAssertOnMain();
        step(run, std::move(answer));
    };
}

void afterAudio(const Run& run, bool granted) {
    if (!isCurrent(run)) {
        finish(run, Preflight::Result::stale);
        return;
    }
    finish(run, granted ? Preflight::Result::allowed : Preflight::Result::allowedWithoutAudio);
}

void afterObserve(const Run& run, std::optional<UVCCaptureFormatState> state) {
    if (!isCurrent(run)) {
        finish(run, Preflight::Result::stale);
        return;
    }
    if (!state || !state->permits(run->selection)) {
        finish(run, Preflight::Result::configurationUnavailable);
        return;
    }
    if (!state->audioAvailable) {
        finish(run, Preflight::Result::allowed);
        return;
    }
    if (!run->requestAudio) {
        finish(run, Preflight::Result::allowedWithoutAudio);
        return;
    }
    run->requestAudio(onceReply<bool>(run, afterAudio));
}

void afterVideo(const Run& run, bool granted) {
    if (!isCurrent(run)) {
        finish(run, Preflight::Result::stale);
        return;
    }
    if (!granted) {
        finish(run, Preflight::Result::permissionDenied);
        return;
    }
    if (!run->observe) {
        finish(run, Preflight::Result::configurationUnavailable);
        return;
    }
    run->observe(onceReply<std::optional<UVCCaptureFormatState>>(run, afterObserve));
}

} // namespace

void UVCCaptureStartPreflight::evaluate(UVCCaptureFormatSelection selection, IsCurrent isCurrent,
                                        AccessRequest requestVideo, StateRequest observe,
                                        AccessRequest requestAudio, Completion completion) {
    QMAssertOnMain();
    auto run = std::make_shared<PreflightRun>(PreflightRun{std::move(selection), std::move(isCurrent),
                                                           std::move(requestVideo), std::move(observe),
                                                           std::move(requestAudio), std::move(completion)});
    if (!::isCurrent(run)) {
        finish(run, Result::stale);
        return;
    }
    if (!run->requestVideo) {
        finish(run, Result::permissionDenied);
        return;
    }
    run->requestVideo(onceReply<bool>(run, afterVideo));
}
