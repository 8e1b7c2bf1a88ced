#include "Delivery/DeliveryValidationUnicode.h"

#include <functional>

namespace delivery_validation_unicode {

naming_unicode::DecodedScalar firstScalarOfLastCharacter(std::string_view text) {
    const std::vector<std::size_t> clusters = naming_unicode::graphemeClusterLengths(text);
    if (clusters.empty()) {
        return {};
    }
    return naming_unicode::decodeScalar(text, text.size() - clusters.back());
}

bool canonicallyEquivalent(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // Repair would make different ill-formed texts look alike, so they compare as bytes.
    if (!naming_unicode::isValidUTF8(a) || !naming_unicode::isValidUTF8(b)) {
        return false;
    }
    return naming_unicode::nfc(a) == naming_unicode::nfc(b);
}

std::size_t canonicalHash(std::string_view text) {
    if (!naming_unicode::isValidUTF8(text)) {
        return std::hash<std::string_view>{}(text);
    }
    return std::hash<std::string>{}(naming_unicode::nfc(text));
}

} // namespace delivery_validation_unicode
