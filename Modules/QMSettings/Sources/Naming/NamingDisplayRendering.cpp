#include <QMSettings/Naming/NamingDisplayRendering.h>

std::optional<std::string> NamingDisplayRendering::text() const {
    if (const auto* rendered = std::get_if<std::string>(&storage_)) {
        return *rendered;
    }
    return std::nullopt;
}

std::optional<NamingToken> NamingDisplayRendering::missingToken() const {
    if (const auto* token = std::get_if<NamingToken>(&storage_)) {
        return *token;
    }
    return std::nullopt;
}
