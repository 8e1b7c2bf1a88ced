#include <QMSettings/Delivery/CloudDeliveryProvider.h>

std::optional<CloudDeliveryProvider> CloudDeliveryProvider::fromRawValue(std::string_view rawValue) {
    for (const CloudDeliveryProvider provider : allCases()) {
        if (provider.rawValue() == rawValue) {
            return provider;
        }
    }
    return std::nullopt;
}

std::string_view CloudDeliveryProvider::rawValue() const {
    switch (value_) {
    case dropbox:
        return "dropbox";
    case googleDrive:
        return "googleDrive";
    case frameIO:
        return "frameIO";
    }
    return {};
}

std::string_view CloudDeliveryProvider::displayName() const {
    switch (value_) {
    case dropbox:
        return "Dropbox";
    case googleDrive:
        return "Google Drive";
    case frameIO:
        return "Frame.io";
    }
    return {};
}
