#pragma once
// The rules that keep a destination's growing-file mode and its automation apart: a mode that needs
// a stable public file rules out auto-split, loop recording, the move to another folder and the
// post-process script. The destination forwards its static functions of the same names here and
// applies normalizedAutomation to every destination it creates; the Classic answers hold for a
// destination whose recorded mode is classic, which cannot occur while the Classic writer is
// unavailable.
// Pure functions without state; any thread.

#include <QMSettings/Destination/AutoSplitInterval.h>
#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Destination/GrowingAutomationConflict.h>
#include <QMSettings/Destination/GrowingPostProcessConflict.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GrowingFileAutomationPolicy {

// The automation a destination keeps after normalising; the destination exposes it as
// Destination::NormalizedAutomation.
struct NormalizedAutomation {
    AutoSplitInterval autoSplit = AutoSplitInterval::off;
    bool loopRecording = false;

    friend bool operator==(const NormalizedAutomation&, const NormalizedAutomation&) = default;
};

// Off and false when the mode needs a stable public file; the settings unchanged otherwise.
NormalizedAutomation normalizedAutomation(EditWhileIngest editWhileIngest, AutoSplitInterval autoSplit,
                                          bool loopRecording);

// None unless the mode needs a stable public file; then autoSplit when the interval is not off,
// else loopRecording when loop recording is on, else none.
std::optional<GrowingAutomationConflict>
growingAutomationConflict(EditWhileIngest editWhileIngest, AutoSplitInterval autoSplit, bool loopRecording);

// Whether the move-to-folder path is set: not empty after a leading tilde is expanded to the home
// folder ($HOME, else the account's home directory).
bool isGrowingMoveFolderEngaged(std::string_view postProcessMoveToFolder);
// The same with the home folder given.
bool isGrowingMoveFolderEngaged(std::string_view postProcessMoveToFolder, std::string_view homeFolder);

// None unless the mode needs a stable public file; then moveFolder when the move-to-folder path is
// engaged, else postProcessScript when post-processing is enabled, else none.
std::optional<GrowingPostProcessConflict>
growingPostProcessConflict(EditWhileIngest editWhileIngest, bool postProcessEnabled,
                           std::string_view postProcessMoveToFolder);

// The setting being switched on when the mode needs a stable public file; none otherwise
// (switching a setting off never conflicts).
std::optional<GrowingPostProcessConflict>
growingPostProcessConflict(EditWhileIngest editWhileIngest, GrowingPostProcessConflict engaging, bool to);

// Whether a destination with this mode offers the Classic pause transport: only when its recorded
// mode is classic.
bool classicPauseTransportAvailable(EditWhileIngest editWhileIngest);

// The boundary policy of a destination whose recorded mode is classic, built from its Classic
// settings; none for every other destination.
std::optional<ClassicRecordingBoundaryPolicy>
activeClassicBoundaryPolicy(EditWhileIngest editWhileIngest, std::int64_t classicDuration,
                            bool classicCreateNewFileAtDuration, bool classicUpdateMovieDurationOnStop,
                            bool classicLoop);

} // namespace GrowingFileAutomationPolicy
