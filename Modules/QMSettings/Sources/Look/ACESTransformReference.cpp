#include <QMSettings/Look/ACESSystemVersion.h>
#include <QMSettings/Look/ACESTransformReference.h>

std::string_view ACESSystemVersion::rawValue() const {
    switch (value_) {
    case v1_0:
        return "1.0.0";
    case v1_3:
        return "1.3.0";
    case v2_0:
        return "2.0.0";
    }
    return "1.0.0";
}

std::optional<ACESSystemVersion> ACESSystemVersion::fromRawValue(std::string_view rawValue) {
    for (ACESSystemVersion version : allCases()) {
        if (version.rawValue() == rawValue) {
            return version;
        }
    }
    return std::nullopt;
}

std::string ACESTransformReference::Identity::value() const {
    if (const auto* identifier = std::get_if<std::string>(&alternative_)) {
        return *identifier;
    }
    if (const auto* file = std::get_if<File>(&alternative_)) {
        return file->relativePath;
    }
    std::string text = std::get<QMUUID>(alternative_).uuidString();
    for (char& character : text) {
        if (character >= 'A' && character <= 'F') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return "urn:uuid:" + text;
}
