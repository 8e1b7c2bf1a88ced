#include <QMFoundation/QMExceptionContainment.h>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

const char* orUnknown(const char* label) {
    return label != nullptr ? label : "unknown";
}

// One line, written with one call so that lines of concurrent callers do not interleave.
void writeLine(const std::string& line) noexcept {
    std::fputs(line.c_str(), stderr);
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace

void QMSDKLogException(const char* label, const char* message) noexcept {
    try {
        writeLine(std::string("[QMSDKException] ") + orUnknown(label) + ": " +
                  (message != nullptr ? message : "(no message)") + "\n");
    } catch (...) {
    }
}

void QMLogPlatformExceptionNoThrow(const char* label, const std::exception& exception) noexcept {
    try {
        std::string name = typeName(typeid(exception));
        const char* what = exception.what();
        const std::string reason = what != nullptr && what[0] != '\0' ? what : "(no reason)";
        writeLine(std::string("[QMPlatformException] ") + orUnknown(label) + ": " +
                  (name.empty() ? "(no name)" : name) + " \u2014 " + reason + "\n");
    } catch (...) {
    }
}

void QMLogNonStandardExceptionNoThrow(const char* tag, const char* label,
                                      std::exception_ptr exception) noexcept {
    try {
        std::string description = "(unknown)";
        try {
            if (exception) {
                std::rethrow_exception(exception);
            }
        } catch (const char* text) {
            description = text != nullptr ? text : "(nil)";
        } catch (const std::string& text) {
            description = text;
        } catch (...) {
        }
        writeLine(std::string("[") + (tag != nullptr ? tag : "unknown") + "] " + orUnknown(label) +
                  " non-std::exception object: " + description + "\n");
    } catch (...) {
    }
}
