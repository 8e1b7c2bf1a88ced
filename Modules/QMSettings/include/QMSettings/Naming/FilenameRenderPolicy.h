#pragma once
// How a destination turns a naming context into a file name: its template and whether the camera
// clip name is written as its short clip ID. A destination derives one from its naming settings.
// Made as an aggregate: FilenameRenderPolicy{format, shortCameraClipID}.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Naming/NamingContext.h>
#include <QMSettings/Naming/NamingToken.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Camera clip names as the cameras write them, and their short clip IDs. A long-form name is 30
// bytes and its short clip ID the first 10 ("A_0001C001"); a short-form name is 20 bytes
// ("A001C003_220101_R1AB") and its short clip ID the first 8 ("A001C003"). The rules core decides
// which names have either form.
// A caseless namespace of pure functions; any thread.
class ARRICameraClipName {
public:
    ARRICameraClipName() = delete;

    // The short clip ID of a camera clip name; none for a name of neither form.
    static std::optional<std::string> shortClipID(std::string_view clipName);
    // The short clip ID when asked for and available, otherwise the name unchanged.
    static std::string filenameSpelling(std::string_view clipName, bool shortClipID);
};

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
