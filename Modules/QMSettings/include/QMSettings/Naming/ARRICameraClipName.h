#pragma once
// Camera clip names as the cameras write them, and their short clip IDs. A long-form name is 30
// bytes and its short clip ID the first 10 ("A_0001C001"); a short-form name is 20 bytes
// ("A001C003_220101_R1AB") and its short clip ID the first 8 ("A001C003"). The rules core decides
// which names have either form.
// A caseless namespace of pure functions; any thread.

#include <optional>
#include <string>
#include <string_view>

class ARRICameraClipName {
public:
    ARRICameraClipName() = delete;

    // The short clip ID of a camera clip name; none for a name of neither form.
    static std::optional<std::string> shortClipID(std::string_view clipName);
    // The short clip ID when asked for and available, otherwise the name unchanged.
    static std::string filenameSpelling(std::string_view clipName, bool shortClipID);
};
