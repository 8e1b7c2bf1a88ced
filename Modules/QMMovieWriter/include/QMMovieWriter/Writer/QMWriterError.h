#pragma once
// An error as the asset writer and its encoders report it: a domain, a code and the error that
// caused it, if any. The failure facts walk that chain to its deepest known cause.
// Immutable once made and shared; any thread.

#include <cstdint>
#include <memory>
#include <string>

struct QMWriterError {
    std::string domain;
    std::int64_t code = 0;
    std::shared_ptr<const QMWriterError> underlying;
};

using QMWriterErrorRef = std::shared_ptr<const QMWriterError>;

// The domain of a bare status code.
inline constexpr const char* kQMWriterOSStatusErrorDomain = "NSOSStatusErrorDomain";
