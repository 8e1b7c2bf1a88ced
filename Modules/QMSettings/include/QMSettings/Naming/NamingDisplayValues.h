#pragma once
// The values of an on-screen name preview: the fields of NamingContext without its calendar, each
// of which may be unknown (none, the default). Rendering them says which token has no value yet
// (see NamingTokenSequence::renderDisplay); dates split with the default Gregorian calendar.
// Members are declared in the order of the memberwise initialiser.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <QMSettings/Naming/CounterFormat.h>
#include <cstdint>
#include <optional>
#include <string>

struct NamingDisplayValues {
    std::optional<QMDate> date;
    std::optional<std::string> sourceName;
    std::optional<std::string> destinationName;
    std::optional<std::string> recordingName;
    std::optional<std::string> folderName;
    std::optional<std::string> avPresetName;
    std::optional<std::string> reel;
    std::optional<std::string> round;
    std::optional<std::string> scene;
    std::optional<std::string> shot;
    std::optional<std::int64_t> takeNumber;
    std::optional<std::string> cameraLabel;
    std::optional<std::string> timecodeString;
    std::optional<std::int64_t> counter;
    std::optional<std::int64_t> destinationIndex;
    std::optional<std::string> episode;
    std::optional<std::string> clipName;
    std::optional<double> lensFocalMM;
    std::optional<CounterFormat> slateCounterWidth;

    friend bool operator==(const NamingDisplayValues&, const NamingDisplayValues&) = default;
};
