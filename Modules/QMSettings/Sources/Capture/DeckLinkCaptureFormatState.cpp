#include "CaptureFormatBridgeReaders.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/DeckLinkCaptureFormatState.h>
#include <cstdio>
#include <set>

namespace {

namespace bridge = capture_format_bridge;

// The big-endian reading of a four-character code.
constexpr std::uint32_t fourCharacterCode(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

constexpr std::uint32_t kPixelFormat8BitYUV = fourCharacterCode("2vuy");
constexpr std::uint32_t kPixelFormat8BitBGRA = fourCharacterCode("BGRA");
constexpr std::uint32_t kPixelFormat10BitYUV = fourCharacterCode("v210");

std::optional<DeckLinkCaptureFormatState::Format> readFormat(const QMPropertyListValue& element) {
    const auto* dictionary = element.dictionaryValue();
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    const auto displayMode = bridge::integer<std::uint32_t>(bridge::find(*dictionary, "displayMode"));
    const auto pixelFormat = bridge::integer<std::uint32_t>(bridge::find(*dictionary, "pixelFormat"));
    const std::string* name = bridge::text(bridge::find(*dictionary, "name"));
    const auto width = bridge::integer<std::int64_t>(bridge::find(*dictionary, "width"));
    const auto height = bridge::integer<std::int64_t>(bridge::find(*dictionary, "height"));
    const auto frameDuration = bridge::integer<std::int64_t>(bridge::find(*dictionary, "frameDuration"));
    const auto timeScale = bridge::integer<std::int64_t>(bridge::find(*dictionary, "timeScale"));
    if (!displayMode || *displayMode == 0 || !pixelFormat || *pixelFormat == 0 || name == nullptr ||
        name->empty() || !width || *width < 1 || !height || *height < 1 || !frameDuration ||
        *frameDuration < 1 || !timeScale || *timeScale < 1) {
        return std::nullopt;
    }
    return DeckLinkCaptureFormatState::Format{*displayMode, *pixelFormat,   *name,     *width,
                                              *height,      *frameDuration, *timeScale};
}

} // namespace

std::string DeckLinkCaptureFormatState::Format::pixelFormatLabel() const {
    switch (pixelFormat) {
    case kPixelFormat8BitYUV:
        return "8-bit YUV";
    case kPixelFormat8BitBGRA:
        return "8-bit BGRA";
    case kPixelFormat10BitYUV:
        return "10-bit YUV";
    default:
        break;
    }
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(pixelFormat));
    return text;
}

std::optional<DeckLinkCaptureFormatState>
DeckLinkCaptureFormatState::fromBridgeValue(const QMPropertyListValue::Dictionary* bridgeValue) {
    if (bridgeValue == nullptr) {
        return std::nullopt;
    }
    const auto& dictionary = *bridgeValue;
    const auto supportsAutoDetection = bridge::flag(bridge::find(dictionary, "supportsAutoDetection"));
    const auto selectedAutomatic = bridge::flag(bridge::find(dictionary, "selectedAutomatic"));
    const auto selectedDisplayMode =
        bridge::integer<std::uint32_t>(bridge::find(dictionary, "selectedDisplayMode"));
    const auto selectedPixelFormat =
        bridge::integer<std::uint32_t>(bridge::find(dictionary, "selectedPixelFormat"));
    const auto* formatList = bridge::list(bridge::find(dictionary, "formats"));
    if (!supportsAutoDetection || !selectedAutomatic || !selectedDisplayMode || !selectedPixelFormat ||
        formatList == nullptr) {
        return std::nullopt;
    }

    DeckLinkCaptureFormatState state;
    state.supportsAutoDetection = *supportsAutoDetection;
    std::set<std::string, std::less<>> seenIDs;
    state.formats.reserve(formatList->size());
    for (const QMPropertyListValue& element : *formatList) {
        auto format = readFormat(element);
        if (!format || !seenIDs.insert(format->id()).second) {
            return std::nullopt;
        }
        state.formats.push_back(std::move(*format));
    }
    state.selected = *selectedAutomatic
                         ? CaptureInputFormatSelection::auto_()
                         : CaptureInputFormatSelection{false, *selectedDisplayMode, *selectedPixelFormat};
    return state;
}

bool DeckLinkCaptureFormatState::permits(const CaptureInputFormatSelection& selection) const {
    if (selection.automatic) {
        return supportsAutoDetection;
    }
    for (const Format& format : formats) {
        if (format.displayMode == selection.displayMode && format.pixelFormat == selection.pixelFormat) {
            return true;
        }
    }
    return false;
}

std::size_t std::hash<DeckLinkCaptureFormatState::Format>::operator()(
    const DeckLinkCaptureFormatState::Format& format) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, format.displayMode);
    settings_field_hashing::combine(seed, format.pixelFormat);
    settings_field_hashing::combine(seed, format.name);
    settings_field_hashing::combine(seed, format.width);
    settings_field_hashing::combine(seed, format.height);
    settings_field_hashing::combine(seed, format.frameDuration);
    settings_field_hashing::combine(seed, format.timeScale);
    return seed;
}

std::size_t
std::hash<DeckLinkCaptureFormatState>::operator()(const DeckLinkCaptureFormatState& state) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, state.supportsAutoDetection);
    settings_field_hashing::combine(seed, state.selected);
    for (const DeckLinkCaptureFormatState::Format& format : state.formats) {
        settings_field_hashing::combine(seed, format);
    }
    return seed;
}
