#pragma once
// The values of one take that naming tokens render from: the real file name, folder names and the
// preview of the next file name (see NamingTokenSequence::render). Every value is known here;
// NamingDisplayValues is the partial set of on-screen previews.
// Members are declared in the order of the memberwise initialiser (dateCalendar last), so that
// aggregate and designated initialisation read like it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <QMSettings/Naming/CounterFormat.h>
#include <QMSettings/Naming/NamingContextCalendar.h>
#include <cstdint>
#include <optional>
#include <string>

struct NamingContext {
    // The moment the name is made for.
    QMDate date;
    std::string sourceName;
    std::string destinationName;
    // The source's recording name; an empty one renders "Untitled".
    std::string recordingName;
    std::string folderName;
    std::string avPresetName;
    std::string reel;
    std::string round;
    std::string scene;
    // The shot (cut).
    std::string shot;
    std::int64_t takeNumber = 0;
    // An empty camera label renders "A".
    std::string cameraLabel;
    // Timecode as text, fields separated by ":" or ";".
    std::string timecodeString;
    // The recording counter.
    std::int64_t counter = 0;
    // The 1-based position of the destination.
    std::int64_t destinationIndex = 0;
    std::string episode;
    // The camera clip name; an empty one renders a camera-style name from reel and counter.
    std::string clipName;
    // Lens focal length in millimetres; rendered only between 4 and 1200.
    std::optional<double> lensFocalMM;
    // The counter width set on the slate; none counts as two digits.
    std::optional<CounterFormat> slateCounterWidth;
    // The calendar that splits date into year, month, day, week, hour, minute and second.
    NamingContextCalendar dateCalendar;

    friend bool operator==(const NamingContext&, const NamingContext&) = default;
};
