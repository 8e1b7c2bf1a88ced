#include <QMSettings/Capture/PixelFormatMode.h>

namespace {

constexpr std::string_view kRawValues[] = {"8bit YUV", "10bit YUV"};

} // namespace

std::optional<PixelFormatMode> PixelFormatMode::fromRawValue(std::string_view rawValue) {
    for (PixelFormatMode mode : allCases()) {
        if (kRawValues[mode.value()] == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}

std::string_view PixelFormatMode::rawValue() const {
    return kRawValues[value_];
}
