#include <QMSettings/Configuration/QMConfigurationDecodingError.h>
#include <type_traits>

std::string QMConfigurationDecodingError::description() const {
    return std::visit(
        [](const auto& error) -> std::string {
            using Error = std::decay_t<decltype(error)>;
            if constexpr (std::is_same_v<Error, NLEDeliveryProjectSettings::ValidationError>) {
                return std::visit([](const auto& inner) { return std::string(inner.errorDescription()); },
                                  error);
            } else if constexpr (std::is_same_v<Error, CloudDeliveryError>) {
                return std::string(error.errorDescription());
            } else {
                return error.description();
            }
        },
        reason);
}
