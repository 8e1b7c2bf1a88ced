#pragma once
// The format a source asks of its UVC (USB) camera: automatic, or one reported format at one frame
// duration. Saved with the source. JSON form: {"automatic", "formatID", "frameDurationTimescale",
// "frameDurationValue"}, all four required with their exact types. A plain value: copy it freely;
// any thread.

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct UVCCaptureFormatSelection {
    enum class DecodeError { notAnObject, missingKey, wrongType };

    // Let the device choose; the other fields are then ignored.
    bool automatic = true;
    // The identifier of a reported format.
    std::string formatID;
    // The requested frame duration, frameDurationValue / frameDurationTimescale seconds.
    std::int64_t frameDurationValue = 0;
    std::int32_t frameDurationTimescale = 0;

    // Automatic, no format, 0 and 0: the default of a source. (auto is a keyword.)
    static UVCCaptureFormatSelection auto_() { return {}; }

    // "automatic" for an automatic selection, else formatID alone.
    std::string identifier() const { return automatic ? std::string("automatic") : formatID; }

    friend bool operator==(const UVCCaptureFormatSelection&, const UVCCaptureFormatSelection&) = default;
};

template <> struct std::hash<UVCCaptureFormatSelection> {
    std::size_t operator()(const UVCCaptureFormatSelection& selection) const noexcept;
};
