#pragma once
// Why a saved record of the configuration document (saved source, its clip metadata, the saved slate,
// the saved overlay preferences) could not be read from or written to JSON. The coding path names the
// member that failed, from the outermost record inward ("metadata.fps", "cdlSlope[2]").
// Plain values; any thread.

#include <string>

struct SavedRecordDecodingError {
    enum class Kind {
        // A required member is missing.
        keyNotFound,
        // A required member is JSON null.
        valueNotFound,
        // A member (or the record itself) holds a JSON value of the wrong form.
        typeMismatch,
        // The form is right but the value is refused: a number that does not fit its integer type, a
        // raw value outside its enumeration, bytes that are not Base64.
        dataCorrupted,
    };

    Kind kind = Kind::dataCorrupted;
    std::string codingPath;

    // A fixed English text naming the kind and the path.
    std::string description() const;

    friend bool operator==(const SavedRecordDecodingError&, const SavedRecordDecodingError&) = default;
};

// A record that JSON cannot hold as it is cannot be written: JSON has no NaN or infinity, and JSON
// text is UTF-8, so a text that is not (a file path of other bytes, say) would be written changed.
struct SavedRecordEncodingError {
    enum class Kind {
        nonFiniteNumber,
        invalidText,
    };

    std::string codingPath;
    Kind kind = Kind::nonFiniteNumber;

    // A fixed English text naming the kind and the path.
    std::string description() const;

    friend bool operator==(const SavedRecordEncodingError&, const SavedRecordEncodingError&) = default;
};
