#include <QMSettings/Destination/FileTypeOverride.h>

std::string FileTypeOverride::displayLabel(const LocalizationLookup& localize) const {
    if (value() == auto_) {
        return localize(autoLabelKey);
    }
    return "." + std::string(rawValue());
}
