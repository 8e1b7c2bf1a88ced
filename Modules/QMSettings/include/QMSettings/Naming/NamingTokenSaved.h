#pragma once
// The stored form of one naming token (SavedNamingToken): the kind's case name and the texts of its
// payload. Written as a JSON object with "kind" (always) and "literal", "counterFormat",
// "timecodeFormat" (each only when present). NamingToken::toSaved() and NamingToken::from() convert.
// A plain value: copy it freely; every member may be called from any thread.

#include <optional>
#include <string>

struct SavedNamingToken {
    std::string kind;
    std::optional<std::string> literal;
    std::optional<std::string> counterFormat;
    std::optional<std::string> timecodeFormat;

    // Compares the kind and, pairwise, the three optional texts.
    friend bool operator==(const SavedNamingToken&, const SavedNamingToken&) = default;
};
