#include <QMSettings/Destination/FileTypeOverride.h>

std::optional<FileTypeOverride> FileTypeOverride::fromRawValue(std::string_view rawValue) {
    for (FileTypeOverride type : allCases()) {
        if (type.rawValue() == rawValue) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view FileTypeOverride::rawValue() const {
    switch (value_) {
    case auto_:
        return "auto";
    case mov:
        return "mov";
    case mp4:
        return "mp4";
    case m4v:
        return "m4v";
    case mxf:
        return "mxf";
    }
    return "auto";
}

std::string FileTypeOverride::displayLabel(const LocalizationLookup& localize) const {
    if (value_ == auto_) {
        return localize(autoLabelKey);
    }
    return "." + std::string(rawValue());
}
