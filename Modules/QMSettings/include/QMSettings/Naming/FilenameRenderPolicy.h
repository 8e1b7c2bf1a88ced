#pragma once
// How a destination turns a naming context into a file name: its template and whether the camera
// clip name is written as its short clip ID. A destination derives one from its naming settings.
// Made as an aggregate: FilenameRenderPolicy{format, shortCameraClipID}.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Naming/NamingContext.h>
#include <QMSettings/Naming/NamingToken.h>
#include <string>
#include <vector>

struct FilenameRenderPolicy {
    std::vector<NamingToken> format;
    bool shortCameraClipID = false;

    // The file name of the context under this policy, as rendered (see NamingTokenSequence::render);
    // Destination::filenameBase makes it safe to create and fits it to the file-name limit.
    std::string render(const NamingContext& context) const;
    // True when the option is on and the short clip ID changes the context's file name.
    bool shortensCameraClipName(const NamingContext& context) const;
    // True when the option is on, a and b give the same file name under it, and different names
    // without it: a change of camera clip name leaves the file name unchanged only because of the
    // short form.
    bool keepsFileNameOnlyThroughClipID(const NamingContext& from, const NamingContext& to) const;

    friend bool operator==(const FilenameRenderPolicy&, const FilenameRenderPolicy&) = default;
};
