#pragma once
// What a DeckLink input reported: whether it can detect the incoming format, the selection in force
// and the display-mode and pixel-format combinations it offers. A live value of the source's current
// device instance, rebuilt from the engine bridge's dictionary at every refresh and never saved; a
// dictionary that cannot be read gives no state at all, never a partial one.
// A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DeckLinkCaptureFormatState {
    // One offered combination. Read from the bridge, both codes are non-zero, the name is never
    // empty and every size and timing term is at least 1.
    struct Format {
        std::uint32_t displayMode = 0;
        std::uint32_t pixelFormat = 0;
        std::string name;
        std::int64_t width = 0;
        std::int64_t height = 0;
        // frameDuration / timeScale seconds.
        std::int64_t frameDuration = 0;
        std::int64_t timeScale = 0;

        // This combination as a non-automatic selection.
        CaptureInputFormatSelection selection() const { return {false, displayMode, pixelFormat}; }
        std::string id() const { return selection().identifier(); }
        // "8-bit YUV" ('2vuy'), "8-bit BGRA" ('BGRA'), "10-bit YUV" ('v210'), else the code as
        // "0x%08X".
        std::string pixelFormatLabel() const;

        friend bool operator==(const Format&, const Format&) = default;
    };

    bool supportsAutoDetection = false;
    CaptureInputFormatSelection selected;
    // In reported order, identifiers unique.
    std::vector<Format> formats;

    // From the engine bridge's dictionary; none when it is absent or any part is missing,
    // malformed, duplicated or invalid.
    static std::optional<DeckLinkCaptureFormatState>
    fromBridgeValue(const QMPropertyListValue::Dictionary* bridgeValue);

    // Automatic: when the input can detect the format; otherwise when some format has both codes.
    bool permits(const CaptureInputFormatSelection& selection) const;

    friend bool operator==(const DeckLinkCaptureFormatState&, const DeckLinkCaptureFormatState&) = default;
};

template <> struct std::hash<DeckLinkCaptureFormatState::Format> {
    std::size_t operator()(const DeckLinkCaptureFormatState::Format& format) const noexcept;
};

template <> struct std::hash<DeckLinkCaptureFormatState> {
    std::size_t operator()(const DeckLinkCaptureFormatState& state) const noexcept;
};
