#pragma once
// Exception containment at the engine boundary. Vendor kits and platform libraries report some
// failures by throwing; every such call made by the engine is wrapped so that the exception is
// logged with the name of its call site (a dotted label such as "DeckLink.StartStreams") and
// turned into an ordinary failure result. Nothing here keeps state.
//
// Threads: any thread. Every function is noexcept: logging problems are swallowed.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Logs "[QMSDKException] <label>: <message>" on the console ("unknown" for a null label, a fixed
// placeholder for a null message).
void QMSDKLogException(const char* label, const char* message) noexcept;

// Logs "[QMPlatformException] <label>: <name> — <reason>" for an exception a platform library
// threw: its dynamic type as name and what() as reason, "(no name)" / "(no reason)" when empty.
void QMLogPlatformExceptionNoThrow(const char* label, const std::exception& exception) noexcept;

// Logs "[<tag>] <label> non-std::exception object: <description>" for a thrown object that is not
// a std::exception: the text of a thrown C string or std::string ("(nil)" for a null C string),
// else "(unknown)". Used by QMContainPlatformCallNoThrow; the exception is the one in flight.
void QMLogNonStandardExceptionNoThrow(const char* tag, const char* label,
                                      std::exception_ptr exception) noexcept;

// Makes one platform call and returns its result, or absent when it threw: a std::exception is
// logged with QMLogPlatformExceptionNoThrow, anything else with the wrapper's own tag (for the
// asset writer's objects: "QMAVAssetWriterInput", "QMAVAssetWriterAdaptor", "QMAVAssetWriterPool").
// A call without a result gives true when it returned and false when it threw.
template <class Call>
auto QMContainPlatformCallNoThrow(const char* tag, const char* label, Call&& call) noexcept {
    using Result = std::invoke_result_t<Call&>;
    if constexpr (std::is_void_v<Result>) {
        try {
            call();
            return true;
        } catch (const std::exception& exception) {
            QMLogPlatformExceptionNoThrow(label, exception);
        } catch (...) {
            QMLogNonStandardExceptionNoThrow(tag, label, std::current_exception());
        }
        return false;
    } else {
        try {
            return std::optional<Result>(call());
        } catch (const std::exception& exception) {
            QMLogPlatformExceptionNoThrow(label, exception);
        } catch (...) {
            QMLogNonStandardExceptionNoThrow(tag, label, std::current_exception());
        }
        return std::optional<Result>();
    }
}
