#pragma once
// Why a take record (chapter marker, report evidence, focus distance, shot info, recorded clip) could
// not be read from or written to its JSON form. The coding path names the member that failed, from the
// outermost record inward ("shotInfo.cdlLift", "chapterMarkers[2].note"), so a store can log exactly
// which part of a stored record was damaged.
// Plain values; any thread.

#include <string>

struct ClipRecordDecodingError {
    enum class Kind {
        // A required member is missing.
        keyNotFound,
        // A member (or the record itself) holds a JSON value of the wrong type, or null where a value
        // is required.
        typeMismatch,
        // The JSON type is right but the value is not acceptable: a text that is no UUID or no raw
        // value of its enumeration, a number that is not whole or does not fit.
        dataCorrupted,
    };

    Kind kind = Kind::dataCorrupted;
    std::string codingPath;

    // A fixed English text naming the kind and the path.
    std::string description() const;

    friend bool operator==(const ClipRecordDecodingError&, const ClipRecordDecodingError&) = default;
};

// JSON cannot hold NaN or an infinity, so a record holding one cannot be written.
struct ClipRecordEncodingError {
    std::string codingPath;

    std::string description() const;

    friend bool operator==(const ClipRecordEncodingError&, const ClipRecordEncodingError&) = default;
};
