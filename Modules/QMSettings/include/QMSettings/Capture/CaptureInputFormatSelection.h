#pragma once
// The input format a source asks of a DeckLink or AJA input: automatic detection, or one display
// mode with one pixel format (the card's codes). Saved with the source. JSON form:
// {"automatic", "displayMode", "pixelFormat"}, all three required with their exact types.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct CaptureInputFormatSelection {
    enum class DecodeError { notAnObject, missingKey, wrongType };

    // Let the card detect the format.
    bool automatic = true;
    std::uint32_t displayMode = 0;
    // A four-character code.
    std::uint32_t pixelFormat = 0;

    // Automatic, 0, 0. (auto is a keyword.)
    static CaptureInputFormatSelection auto_() { return {}; }

    // "automatic" for an automatic selection, else "<displayMode>:<pixelFormat>" in decimal.
    std::string identifier() const;

    friend bool operator==(const CaptureInputFormatSelection&, const CaptureInputFormatSelection&) = default;
};

template <> struct std::hash<CaptureInputFormatSelection> {
    std::size_t operator()(const CaptureInputFormatSelection& selection) const noexcept;
};
