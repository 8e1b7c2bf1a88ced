#pragma once
// The crash-recoverable Classic writer's rules: whether it may be used, the preset duration of a
// file, what happens at that duration, and the writer's position in its current file.
// Plain values, constants and pure functions: copy them freely; call from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Whether the Classic writer may be used for new recordings. It may not in this system; every rule
// that depends on it takes this answer.
namespace ClassicRecordingCapability {

inline constexpr bool isWriterAvailable = false;

} // namespace ClassicRecordingCapability

// The preset duration of a Classic recording file, in seconds: the default, the bounds and the
// largest whole number of hours the editor offers.
namespace ClassicDurationPolicy {

inline constexpr std::int64_t defaultSeconds = 3600;
inline constexpr std::int64_t minimumSeconds = 60;
inline constexpr std::int64_t maximumSeconds = 43'200;
inline constexpr std::int64_t maximumWholeHours = 12;

// Clamped into 60...43,200 seconds.
std::int64_t clamped(std::int64_t seconds);

} // namespace ClassicDurationPolicy

// What the Classic writer does when its current file reaches the preset duration. Coded in JSON as
// its raw value text (the case name).
struct ClassicDurationBoundaryActionCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        continueCurrentFile,
        createNextFile,
        wrapCurrentFileToBeginning,
    };
};

class ClassicDurationBoundaryAction
    : public QMRawValueEnum<ClassicDurationBoundaryAction, ClassicDurationBoundaryActionCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {continueCurrentFile, "continueCurrentFile"},
        {createNextFile, "createNextFile"},
        {wrapCurrentFileToBeginning, "wrapCurrentFileToBeginning"}};

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(ClassicDurationBoundaryAction::hasDistinctRows());

// The Classic writer's position in its current file: ticks from the file's start at a timescale of
// ticks per second. Only made with non-negative ticks and a positive timescale.
class ClassicRecordingTimelineCursor {
public:
    // None when the ticks are negative or the timescale is not positive.
    static std::optional<ClassicRecordingTimelineCursor> make(std::int64_t currentFileTimelineTicks,
                                                              std::int32_t timescale);

    std::int64_t currentFileTimelineTicks() const { return currentFileTimelineTicks_; }
    std::int32_t timescale() const { return timescale_; }

    friend bool operator==(const ClassicRecordingTimelineCursor&,
                           const ClassicRecordingTimelineCursor&) = default;

private:
    ClassicRecordingTimelineCursor(std::int64_t ticks, std::int32_t timescale)
        : currentFileTimelineTicks_(ticks), timescale_(timescale) {}

    std::int64_t currentFileTimelineTicks_;
    std::int32_t timescale_;
};

template <> struct std::hash<ClassicRecordingTimelineCursor> {
    std::size_t operator()(const ClassicRecordingTimelineCursor& cursor) const noexcept;
};

// The boundary rule of a Classic recording: how long a file runs (60 to 43,200 seconds), what
// happens when it gets there (loop wins over a new file), and whether the movie's duration is
// updated on stop.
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
