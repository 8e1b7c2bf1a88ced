#include <QMSettings/Look/ACESSystemVersion.h>
#include <QMSettings/Look/ACESTransformReference.h>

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
