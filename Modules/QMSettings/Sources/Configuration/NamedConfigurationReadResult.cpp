#include <QMSettings/Configuration/NamedConfigurationReadResult.h>

std::optional<QMConfigurationStorageError> QMNamedConfigurationReadResult::storageError() const {
    if (value_.hasValue()) {
        return std::nullopt;
    }
    return std::visit(
        [](const auto& error) -> std::optional<QMConfigurationStorageError> {
            using E = std::decay_t<decltype(error)>;
            if constexpr (std::is_same_v<E, QMConfigurationDecodingError>) {
                if (const auto* storage = error.storageError()) {
                    return *storage;
                }
                return std::nullopt;
            } else {
                if (const auto* storage = std::get_if<QMConfigurationStorageError>(&error)) {
                    return *storage;
                }
                return std::nullopt;
            }
        },
        value_.error());
}
