#include <QMSettings/Take/ClipRecordCodingError.h>

std::string ClipRecordDecodingError::description() const {
    const std::string where = codingPath.empty() ? std::string("the record") : "\"" + codingPath + "\"";
    switch (kind) {
    case Kind::keyNotFound:
        return "Required member " + where + " is missing.";
    case Kind::typeMismatch:
        return "Member " + where + " has the wrong JSON type.";
    case Kind::dataCorrupted:
        break;
    }
    return "Member " + where + " holds a value that cannot be read.";
}

std::string ClipRecordEncodingError::description() const {
    const std::string where = codingPath.empty() ? std::string("the record") : "\"" + codingPath + "\"";
    return "Member " + where + " holds a number that is not finite and cannot be written as JSON.";
}
