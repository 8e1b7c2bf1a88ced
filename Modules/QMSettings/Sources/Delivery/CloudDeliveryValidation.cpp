#include "Delivery/DeliveryValidationUnicode.h"

#include <QMSettings/Delivery/CloudDeliveryValidation.h>
#include <algorithm>

namespace unicode = delivery_validation_unicode;

namespace {

constexpr std::size_t kDropboxPathMaximumBytes = 1024;
constexpr std::size_t kDropboxPathMaximumComponents = 32;
constexpr std::size_t kDropboxComponentMaximumBytes = 255;

bool isResourceByte(std::uint8_t byte) {
    return CloudDeliveryValidation::isASCIIAlphanumeric(byte) || byte == '-' || byte == '_';
}

bool isDropboxComponent(std::string_view component) {
    if (component.empty() || component == "." || component == ".." ||
        component.size() > kDropboxComponentMaximumBytes) {
        return false;
    }
    const naming_unicode::DecodedScalar first = naming_unicode::decodeScalar(component, 0);
    if (!first.valid || unicode::isWhiteSpace(first.scalar)) {
        return false;
    }
    // White space at the end is judged by the last character's first scalar, so a space carrying a
    // combining mark still counts as white space.
    const naming_unicode::DecodedScalar last = unicode::firstScalarOfLastCharacter(component);
    if (!last.valid || unicode::isWhiteSpace(last.scalar)) {
        return false;
    }
    return unicode::allScalars(component, [](char32_t scalar) {
        return !CloudDeliveryValidation::isControl(scalar) && scalar != U'\\';
    });
}

} // namespace

bool CloudDeliveryValidation::isControl(char32_t scalar) {
    return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F);
}

bool CloudDeliveryValidation::isASCIIAlphanumeric(std::uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool CloudDeliveryValidation::isDisplayText(std::string_view text, std::size_t maximumBytes) {
    if (text.size() > maximumBytes) {
        return false;
    }
    return unicode::allScalars(text, [](char32_t scalar) { return !isControl(scalar); });
}

bool CloudDeliveryValidation::isOpaqueIdentifier(std::string_view text, std::size_t maximumBytes) {
    if (text.empty() || text.size() > maximumBytes) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<std::uint8_t>(c);
        return byte >= 0x21 && byte <= 0x7E && byte != '"' && byte != '\\';
    });
}

bool CloudDeliveryValidation::isResourceID(std::string_view text, std::size_t maximumBytes) {
    if (text.empty() || text.size() > maximumBytes) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isResourceByte(static_cast<std::uint8_t>(c)); });
}

bool CloudDeliveryValidation::isGoogleDriveID(std::string_view text) {
    return isResourceID(text, 256) && text != "root" && text != "appDataFolder";
}

bool CloudDeliveryValidation::isDropboxFolderID(std::string_view text) {
    constexpr std::string_view prefix = "id:";
    return text.starts_with(prefix) && isResourceID(text.substr(prefix.size()), 128);
}

bool CloudDeliveryValidation::isSourceIdentity(std::string_view text) {
    return !text.empty() && isDisplayText(text, 256);
}

bool CloudDeliveryValidation::isDropboxFolderPath(std::string_view text) {
    if (text == "/") {
        return true;
    }
    if (!text.starts_with('/') || text.ends_with('/')) {
        return false;
    }
    if (text.size() > kDropboxPathMaximumBytes) {
        return false;
    }
    const std::string_view rest = text.substr(1);
    const std::size_t componentCount =
        static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '/')) + 1;
    if (componentCount > kDropboxPathMaximumComponents) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = rest.find('/', start);
        const std::string_view component =
            rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!isDropboxComponent(component)) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}
