#include <QMText/QMTextASCIICase.h>
#include <algorithm>

namespace {

bool equalIgnoringASCIICase(char a, char b) {
    return QMTextASCIILowercased(a) == QMTextASCIILowercased(b);
}

} // namespace

bool QMTextEqualsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), equalIgnoringASCIICase);
}

bool QMTextStartsWithIgnoringASCIICase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           QMTextEqualsIgnoringASCIICase(text.substr(0, prefix.size()), prefix);
}

bool QMTextContainsIgnoringASCIICase(std::string_view text, std::string_view needle) {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(), equalIgnoringASCIICase) !=
           text.end();
}
