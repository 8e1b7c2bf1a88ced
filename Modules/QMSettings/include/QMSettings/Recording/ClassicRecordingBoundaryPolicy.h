#pragma once
// The boundary rule of a Classic recording: how long a file runs (60 to 43,200 seconds), what
// happens when it gets there (loop wins over a new file), and whether the movie's duration is
// updated on stop.
// A plain value: copy it freely; any thread.

#include <QMSettings/Recording/ClassicDurationBoundaryAction.h>
#include <QMSettings/Recording/ClassicRecordingTimelineCursor.h>
#include <cstddef>
#include <cstdint>
#include <functional>

class ClassicRecordingBoundaryPolicy {
public:
    // The duration is clamped; the action is wrapCurrentFileToBeginning when loop is set, else
    // createNextFile when createNewFileAtDuration is set, else continueCurrentFile.
    ClassicRecordingBoundaryPolicy(std::int64_t presetDurationSeconds, bool createNewFileAtDuration,
                                   bool updateMovieDurationOnStop, bool loop);

    std::int64_t presetDurationSeconds() const { return presetDurationSeconds_; }
    ClassicDurationBoundaryAction actionAtPresetDuration() const { return actionAtPresetDuration_; }
    bool updateMovieDurationOnStop() const { return updateMovieDurationOnStop_; }

    // Read back from the action: true only for createNextFile, and for wrapCurrentFileToBeginning.
    bool createNewFileAtDuration() const {
        return actionAtPresetDuration_ == ClassicDurationBoundaryAction::createNextFile;
    }
    bool loop() const {
        return actionAtPresetDuration_ == ClassicDurationBoundaryAction::wrapCurrentFileToBeginning;
    }

    // The action once the cursor has reached the preset duration, continueCurrentFile before.
    ClassicDurationBoundaryAction action(const ClassicRecordingTimelineCursor& cursor) const;

    friend bool operator==(const ClassicRecordingBoundaryPolicy&,
                           const ClassicRecordingBoundaryPolicy&) = default;

private:
    std::int64_t presetDurationSeconds_;
    ClassicDurationBoundaryAction actionAtPresetDuration_;
    bool updateMovieDurationOnStop_;
};

template <> struct std::hash<ClassicRecordingBoundaryPolicy> {
    std::size_t operator()(const ClassicRecordingBoundaryPolicy& policy) const noexcept;
};
