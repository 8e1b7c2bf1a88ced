#include <QMSettings/Capture/VideoFormatMode.h>

std::string VideoFormatMode::displayLabel(const LocalizationLookup& localize) const {
    if (value() == autoDetect) {
        return localize ? localize(autoDetectLabelKey) : std::string(autoDetectLabelKey);
    }
    return std::string(rawValue());
}

std::optional<double> VideoFormatMode::canonicalFPS() const {
    if (value() == autoDetect) {
        return std::nullopt;
    }
    return row().fps;
}

std::optional<VideoFormatMode::PixelDimensions> VideoFormatMode::pixelDimensions() const {
    if (value() == autoDetect) {
        return std::nullopt;
    }
    return PixelDimensions{row().width, row().height};
}
