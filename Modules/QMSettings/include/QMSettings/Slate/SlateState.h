#pragma once
// The slate: the values the operator sets for the next take (mode, scene, shot, take, reel,
// episode, camera label, make and model), the options of the take counter and of renaming a
// recording in progress, the test-clip counter, and which sources applying the slate reaches.
// The view model owns the one slate and changes it on the main thread; others read copies.
// No stored form of its own (the configuration keeps a saved slate).
// Construct with designated initialisers; every field left out keeps its default.
// A plain value; every member may be called from any thread.

#include <QMSettings/Naming/CounterFormat.h>
#include <QMSettings/Slate/SlateApplyMode.h>
#include <QMSettings/Slate/SlateMode.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct SlateState {
    SlateMode mode = SlateMode::standard;
    std::string scene = "01";
    // Shown to the operator as CUT.
    std::string shot = "01";
    std::int64_t take = 1;
    std::string reel = "A001";
    // Used by the drama style.
    std::string episode{};
    std::string cameraLabel{};
    std::string cameraMake{};
    std::string cameraModel{};
    // Add 1 to the take after recording stops (when the last source stops); the view model does it.
    bool autoIncrementTake = true;
    // A shot change during recording renames the current take's final file.
    bool applyCutChangesToCurrentRecording = false;
    // A camera clip name detected after recording started sets the current take's final file name.
    bool applyDetectedClipNameToCurrentRecordingFilename = false;
    SlateApplyMode applyMode = SlateApplyMode::all;
    // The separate counter of test clips.
    std::int64_t testClipCounter = 1;
    // The digits of the take counter.
    CounterFormat counterWidth = CounterFormat::d2;

    // The take with leading zeros up to the counter's width (auto counts as two digits, alpha as
    // one); a negative take keeps its minus sign inside that width; a longer number keeps all digits.
    std::string formattedTake() const;
    // Scene and shot run together, then "_" and the formatted take: "0101_01".
    std::string slateCode() const;
    // The episode, trimmed of spaces and tabs, with an "Ep" prefix unless it already begins with
    // "ep" in any case; empty when nothing is left.
    std::string episodeCode() const;

    friend bool operator==(const SlateState&, const SlateState&) = default;
};

template <> struct std::hash<SlateState> { std::size_t operator()(const SlateState& slate) const noexcept; };
