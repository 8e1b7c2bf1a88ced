#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Delivery/CloudDeliveryValidation.h>
#include <QMSettings/Delivery/FrameIOAPI.h>
#include <algorithm>
#include <cstdint>

bool FrameIOAPI::isEntityID(std::string_view text) {
    if (QMUUID::fromString(text)) {
        return text.size() == 36;
    }
    constexpr std::string_view prefix = "adobe:";
    if (!text.starts_with(prefix) || text.size() < 7 || text.size() > 256) {
        return false;
    }
    const std::string_view rest = text.substr(prefix.size());
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return CloudDeliveryValidation::isASCIIAlphanumeric(static_cast<std::uint8_t>(c)) || c == '-' ||
               c == '.' || c == ':' || c == '@' || c == '_' || c == '|';
    });
}
