#pragma once
// The refusal that leaves LUT3D: the text is not a usable LUT (`malformed`) or the file could not
// be read as one (`ioError`). The message is already in the interface language where it comes
// from a text key.
// Value type; any thread.

#include <cstdint>
#include <string>

struct LUTError {
    enum class Kind : std::uint8_t { malformed, ioError };

    Kind kind = Kind::malformed;
    std::string message;

    static LUTError malformed(std::string text) { return {Kind::malformed, std::move(text)}; }
    static LUTError ioError(std::string text) { return {Kind::ioError, std::move(text)}; }

    // The message set into the "lut.error.malformed" or "lut.error.io" sentence.
    std::string errorDescription() const;

    friend bool operator==(const LUTError&, const LUTError&) = default;
};
