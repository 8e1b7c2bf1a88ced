#pragma once
// Operations on a token sequence (a clip-name template): rendering it into a file name from a
// naming context, rendering a preview from display values, and editing its literal text.
//
// The name itself is assembled by the rules core's render operation: this side sanitises the text
// values for a file name (see NamingRulesBridge::sanitizedFilename), splits the date with the
// context's calendar, formats the timecode and the lens focal length, and hands them over with the
// tokens. Literal text of the template is written exactly as it stands, never sanitised, so the
// result may hold "/" (folder templates nest folders with it); Destination::filenameBase makes a
// rendered name safe as a file name.
//
// A caseless namespace of pure functions; any thread. The same inputs always give the same name.

#include <QMSettings/Naming/NamingContext.h>
#include <QMSettings/Naming/NamingDisplayRendering.h>
#include <QMSettings/Naming/NamingDisplayValues.h>
#include <QMSettings/Naming/NamingToken.h>
#include <cstddef>
#include <string>
#include <vector>

class NamingTokenSequence {
public:
    NamingTokenSequence() = delete;

    // The file name of the context. Never fails: missing values fall back ("Untitled" recording
    // name, camera label "A", a camera-style clip name, no focal length). With shortCameraClipID the
    // clip name is written as its short clip ID where it has one.
    static std::string render(const std::vector<NamingToken>& tokens, const NamingContext& context,
                              bool shortCameraClipID = false);

    // The preview of the display values, or the first token whose value is unknown or empty (a date
    // part without a date, a destination letter without a destination index of at least 1).
    static NamingDisplayRendering renderDisplay(const std::vector<NamingToken>& tokens,
                                                const NamingDisplayValues& values);

    // For an index inside the sequence, a non-empty text replaces that token with a literal of the
    // text and an empty text removes it; an index outside changes nothing.
    static void updateLiteral(std::vector<NamingToken>& tokens, std::ptrdiff_t index, std::string text);
};
