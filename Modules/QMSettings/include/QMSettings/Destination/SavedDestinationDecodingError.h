#pragma once
// Why a saved destination could not be read: the failing member's coding path and kind, and for the
// audio encoding refusals a fixed English message ("Destination audio encoding fields must be all
// present or all absent", "Destination audio encoding value is unsupported").
// Plain value; any thread.

#include <QMSettings/Source/SavedSourceCodingError.h>
#include <string>

struct SavedDestinationDecodingError {
    SavedRecordDecodingError coding;
    // Empty unless the refusal has a message of its own.
    std::string message;

    static constexpr const char* partialAudioEncodingMessage =
        "Destination audio encoding fields must be all present or all absent";
    static constexpr const char* unsupportedAudioEncodingMessage =
        "Destination audio encoding value is unsupported";

    // The message when there is one, else the coding error's description.
    std::string description() const { return message.empty() ? coding.description() : message; }

    friend bool operator==(const SavedDestinationDecodingError&,
                           const SavedDestinationDecodingError&) = default;
};
