#pragma once
// The slate as the configuration document keeps it (its "slate" member): scene, shot, take, reel,
// camera make and model, the take and rename switches, the slate mode and counter width as raw texts,
// the episode and the test-clip counter. It holds no camera label and no apply mode. The mode and
// counter width texts are kept verbatim; the view model maps them back when it restores.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <cstdint>
#include <string>

struct SavedSlate {
    std::string scene = "01";
    std::string shot = "01";
    std::int64_t take = 1;
    std::string reel = "A001";
    std::string cameraMake = "ARRI";
    std::string cameraModel = "ALEXA Mini LF";
    bool autoIncrementTake = true;
    bool applyCutChangesToCurrentRecording = false;
    bool applyDetectedClipNameToCurrentRecordingFilename = false;
    std::string mode = "standard";
    std::string episode{};
    std::string counterWidth = "01";
    std::int64_t testClipCounter = 1;

    SavedSlate() = default;
    // Stores the twelve values; the counter width is always "01" here, and a caller that keeps
    // another width assigns it afterwards.
    SavedSlate(std::string scene, std::string shot, std::int64_t take, std::string reel,
               std::string cameraMake, std::string cameraModel, bool autoIncrementTake,
               bool applyCutChangesToCurrentRecording, bool applyDetectedClipNameToCurrentRecordingFilename,
               std::string mode, std::string episode, std::int64_t testClipCounter);

    friend bool operator==(const SavedSlate&, const SavedSlate&) = default;
};
