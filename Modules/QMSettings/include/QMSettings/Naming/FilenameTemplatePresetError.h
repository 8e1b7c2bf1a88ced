#pragma once
// Why an operation of the filename template preset store failed. No texts of its own: the
// destination editor shows its own message for each case.
// A plain value; any thread.

#include <cstdint>

enum class FilenameTemplatePresetError : std::int32_t {
    // The name is empty after trimming white space and line breaks.
    blankName,
    // The tokens' template text is empty or only white space.
    emptyFormat,
    // Another preset has the same name, ignoring case and diacritics.
    duplicateName,
    // No preset has the id.
    notFound,
    // The stored value is damaged or unreadable, the template text does not match the tokens, or
    // the value would grow past its limit.
    corrupt,
    // The stored value has a version other than 1.
    unsupportedVersion,
};
