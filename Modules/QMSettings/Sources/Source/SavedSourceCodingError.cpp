#include <QMSettings/Source/SavedSourceCodingError.h>

std::string SavedRecordDecodingError::description() const {
    const char* text = "The data is corrupted";
    switch (kind) {
    case Kind::keyNotFound:
        text = "A required member is missing";
        break;
    case Kind::valueNotFound:
        text = "A required member is null";
        break;
    case Kind::typeMismatch:
        text = "A member has the wrong type";
        break;
    case Kind::dataCorrupted:
        break;
    }
    return std::string(text) + " at \"" + codingPath + "\".";
}

std::string SavedRecordEncodingError::description() const {
    const char* text =
        kind == Kind::invalidText ? "A text that is not valid UTF-8" : "A number that is not finite";
    return std::string(text) + " cannot be written at \"" + codingPath + "\".";
}
