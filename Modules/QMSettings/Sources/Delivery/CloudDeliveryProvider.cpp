#include <QMSettings/Delivery/CloudDeliveryProvider.h>

std::string_view CloudDeliveryProvider::displayName() const {
    switch (value()) {
    case dropbox:
        return "Dropbox";
    case googleDrive:
        return "Google Drive";
    case frameIO:
        return "Frame.io";
    }
    return {};
}
