#include <QMThreadKit/QMAssert.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <cstring>
#include <limits>

const char* qmThreadAffinitySitePointer(const char* site) {
    if (site == nullptr) {
        return "unknown-site";
    }
    // Keep the part from the module folder on ("QMFoundation/Sources/X.cpp"): a suffix of the same
    // static text, so the site keeps a stable address.
    for (const char* root : {"/Modules/", "/Platform/", "/App/", "/RulesCore/"}) {
        if (const char* found = std::strstr(site, root)) {
            return found + std::strlen(root);
        }
    }
    return site;
}

std::uint32_t qmThreadAffinityLine(std::uint64_t line) {
    constexpr std::uint64_t maximum = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(line > maximum ? maximum : line);
}

void QMAssertOffMain(const char* site, std::uint64_t line) {
    QMThreadAffinityAssertOffMain(qmThreadAffinitySitePointer(site), qmThreadAffinityLine(line));
}

void QMAssertOnMain(const char* site, std::uint64_t line) {
    QMThreadAffinityAssertOnMain(qmThreadAffinitySitePointer(site), qmThreadAffinityLine(line));
}

void QMAssertOnQueue(const QMDispatchQueue& queue, const char* site, std::uint64_t line) {
    QMThreadAffinityAssertOnQueue(queue, qmThreadAffinitySitePointer(site), qmThreadAffinityLine(line));
}

void QMAssertNotOnQueue(const QMDispatchQueue& queue, const char* site, std::uint64_t line) {
    QMThreadAffinityAssertNotOnQueue(queue, qmThreadAffinitySitePointer(site), qmThreadAffinityLine(line));
}
