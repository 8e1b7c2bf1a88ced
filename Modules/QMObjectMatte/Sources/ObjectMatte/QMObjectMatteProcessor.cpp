#include <QMDispatch/QMUptimeClock.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <QMObjectMatte/QMObjectMatteLabels.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

constexpr float kMinimumTrackingConfidence = 0.4f;

// Equal values, or both NaN: a repeated configuration with the same unusable point is no change.
bool sameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool pointIsValid(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

} // namespace

QMObjectMatteProcessor::Clocks QMObjectMatteProcessor::systemClocks() {
    return Clocks{
        [] { return static_cast<double>(QMUptimeNanoseconds()) / 1e9; },
        [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        },
    };
}

QMObjectMatteProcessor::QMObjectMatteProcessor() : QMObjectMatteProcessor(nullptr) {}

QMObjectMatteProcessor::QMObjectMatteProcessor(std::shared_ptr<QMObjectMatteSegmenter> segmenter,
                                               Clocks clocks)
    : segmenter_(segmenter ? std::move(segmenter) : QMObjectMatteSegmenter::makeDefault()),
      clocks_(Clocks{clocks.hostMediaTime ? std::move(clocks.hostMediaTime) : systemClocks().hostMediaTime,
                     clocks.steadyTime ? std::move(clocks.steadyTime) : systemClocks().steadyTime}) {}

bool QMObjectMatteProcessor::configure(const QMObjectMatteSettings& settings) {
    if (settings.enabled) {
        if (settings.sourceIdentity.empty()) {
            return false;
        }
        if (settings.selected) {
            if (!settings.seed || !settings.seed->valid() ||
                settings.seed->revision() != settings.selectionRevision) {
                return false;
            }
            if (!pointIsValid(settings.pointX) || !pointIsValid(settings.pointY)) {
                return false;
            }
        }
    }

    std::lock_guard lock(configurationLock_);
    const QMObjectMatteSettings& current = settings_;
    const bool identityChanged = current.sourceIdentity != settings.sourceIdentity;
    const bool enabledChanged = current.enabled != settings.enabled;
    const bool selectionUnchanged =
        current.selected && current.selectionRevision == settings.selectionRevision &&
        sameFloat(current.pointX, settings.pointX) && sameFloat(current.pointY, settings.pointY);
    const bool changed = identityChanged || enabledChanged || current.selected != settings.selected ||
                         current.selectionRevision != settings.selectionRevision ||
                         !sameFloat(current.pointX, settings.pointX) ||
                         !sameFloat(current.pointY, settings.pointY);
    if (changed) {
        ++configurationEpoch_;
        trackingLost_ = settings.selected &&
                        (!settings.enabled ||
                         (selectionUnchanged && (identityChanged || enabledChanged || trackingLost_)));
        clearTrackingLocked();
        lastWidth_ = 0;
        lastHeight_ = 0;
    } else if (current.inverted != settings.inverted) {
        ++configurationEpoch_;
    }
    settings_ = settings;
    return true;
}

bool QMObjectMatteProcessor::enabled() const {
    std::lock_guard lock(configurationLock_);
    return settings_.enabled;
}

bool QMObjectMatteProcessor::selected() const {
    std::lock_guard lock(configurationLock_);
    return settings_.enabled && settings_.selected;
}

std::uint64_t QMObjectMatteProcessor::configurationEpoch() const {
    std::lock_guard lock(configurationLock_);
    return configurationEpoch_;
}

void QMObjectMatteProcessor::clearTrackingLocked() {
    hasTrackedBox_ = false;
    trackedBox_ = {};
    tracker_.reset();
    lastSignature_ = {};
    lastTrackTime_ = 0;
}

QMPixelBufferRef QMObjectMatteProcessor::process(const QMPixelBufferRef& frame,
                                                 const QMPixelBufferRef& plate) {
    std::lock_guard processGuard(processLock_);
    std::unique_lock configurationGuard(configurationLock_);
    const QMObjectMatteSettings settings = settings_;
    if (!settings.enabled) {
        return frame;
    }
    if (trackingLost_) {
        return nullptr;
    }
    const bool selectedMode = settings.selected;

    if (frame) {
        const auto width = static_cast<std::uint64_t>(frame->width());
        const auto height = static_cast<std::uint64_t>(frame->height());
        if (width != lastWidth_ || height != lastHeight_) {
            if (selectedMode && lastWidth_ != 0 && lastHeight_ != 0) {
                trackingLost_ = true;
                hasTrackedBox_ = false;
                tracker_.reset();
                return nullptr;
            }
            lastWidth_ = width;
            lastHeight_ = height;
            clearTrackingLocked();
            ++configurationEpoch_;
        }
    }

    const std::uint64_t epoch = configurationEpoch_;
    QMObjectMatteRect workingBox = trackedBox_;
    bool hasTrackedBox = hasTrackedBox_;
    std::shared_ptr<TrackerState> tracker = tracker_;
    QMObjectMatteSignature previousSignature = lastSignature_;
    double workingTrackTime = lastTrackTime_;
    configurationGuard.unlock();

    // Every failure of a selected subject loses it, unless a configuration changed meanwhile.
    const auto fail = [&]() -> QMPixelBufferRef {
        if (selectedMode) {
            std::lock_guard lock(configurationLock_);
            if (configurationEpoch_ == epoch) {
                trackingLost_ = true;
                clearTrackingLocked();
            }
        }
        return nullptr;
    };

    if (!frame || frame->pixelFormat() != kQMPixelFormatBGRA ||
        !QMProgramOutPixelBufferPermitsRec709Processing(frame.get()) || settings.sourceIdentity.empty()) {
        return fail();
    }
    if (selectedMode && (tracker != nullptr) != hasTrackedBox) {
        return fail();
    }

    const double now = clocks_.steadyTime();
    QMObjectMatteSignature currentSignature{};
    if (selectedMode && !QMObjectMatteContinuityPolicy::frameSignature(*frame, currentSignature)) {
        return fail();
    }

    if (selectedMode && !hasTrackedBox) {
        const double hostNow = clocks_.hostMediaTime();
        const auto& seed = settings.seed;
        if (!seed || !seed->valid() ||
            QMObjectMatteContinuityPolicy::frameGapExceeded(seed->mediaTime(), hostNow) ||
            !QMObjectMatteContinuityPolicy::frameSignature(*seed->frame(), previousSignature)) {
            return fail();
        }
        auto state = std::make_shared<TrackerState>();
        state->tracker = segmenter_->makeTracker(seed->box());
        if (!state->tracker) {
            return fail();
        }
        const auto seedResult = state->tracker->track(*seed->frame());
        if (!seedResult || !(seedResult->confidence >= kMinimumTrackingConfidence) ||
            !QMObjectMatteContinuityPolicy::plausibleMotion(seed->box(), seedResult->box)) {
            return fail();
        }
        state->tracker->setInputObservation(seedResult->box);
        workingBox = seedResult->box;
        workingTrackTime = now - (hostNow - seed->mediaTime());
        tracker = std::move(state);
        hasTrackedBox = true;
    }

    const auto observation = segmenter_->foregroundInstances(*frame);
    if (!observation || observation->allInstances.empty()) {
        return fail();
    }

    std::vector<std::uint32_t> chosen;
    QMObjectMatteRect newBox;
    if (!selectedMode) {
        chosen = observation->allInstances;
    } else {
        const auto labels = QMReadObjectMatteLabels(observation->instanceMask);
        if (!labels || QMObjectMatteContinuityPolicy::frameGapExceeded(workingTrackTime, now) ||
            QMObjectMatteContinuityPolicy::sceneCut(previousSignature, currentSignature)) {
            return fail();
        }
        const auto result = tracker->tracker->track(*frame);
        if (!result || !(result->confidence >= kMinimumTrackingConfidence) ||
            !QMObjectMatteContinuityPolicy::plausibleMotion(workingBox, result->box)) {
            return fail();
        }
        const std::int64_t maskWidth = observation->instanceMask.width();
        const std::int64_t maskHeight = observation->instanceMask.height();
        const std::uint32_t label = QMMatchObjectMatteBox(result->box, *labels, maskWidth, maskHeight);
        tracker->tracker->setInputObservation(result->box);
        const auto entry = labels->find(label);
        if (label == 0 || entry == labels->end() ||
            std::find(observation->allInstances.begin(), observation->allInstances.end(), label) ==
                observation->allInstances.end()) {
            return fail();
        }
        newBox = entry->second.normalized(maskWidth, maskHeight);
        chosen = {label};
    }

    const auto mask = segmenter_->scaledMask(*observation, chosen, *frame);
    if (!mask) {
        return fail();
    }
    QMPixelBufferRef result = compositeKnownMask(frame, &*mask, plate, settings.inverted);
    if (!result) {
        return fail();
    }

    std::lock_guard publish(configurationLock_);
    if (configurationEpoch_ != epoch || settings_.sourceIdentity != settings.sourceIdentity) {
        return nullptr;
    }
    if (selectedMode) {
        hasTrackedBox_ = true;
        trackedBox_ = newBox;
        tracker_ = std::move(tracker);
        lastSignature_ = currentSignature;
        lastTrackTime_ = now;
    }
    return result;
}
