#pragma once
// An error as the asset writer and its encoders report it: a domain, a code and the error that
// caused it, if any. The failure facts walk that chain to its deepest known cause.
// Immutable once made and shared; any thread.

#include <QMCodec/AssetWriter/QMAssetWriterError.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct QMWriterError {
    std::string domain;
    std::int64_t code = 0;
    std::shared_ptr<const QMWriterError> underlying;
};

using QMWriterErrorRef = std::shared_ptr<const QMWriterError>;

// The domain of a bare status code.
inline constexpr const char* kQMWriterOSStatusErrorDomain = "NSOSStatusErrorDomain";
// The domain of the platform asset writer's failures (code: the failure kind's number plus one)
// and of the system errors beneath them (code: errno).
inline constexpr const char* kQMAssetWriterErrorDomain = "QMAssetWriterErrorDomain";
inline constexpr const char* kQMWriterPOSIXErrorDomain = "NSPOSIXErrorDomain";

// The asset writer's failure as an error chain: its kind, with the system error beneath it when
// there is one; null for none.
QMWriterErrorRef QMWriterErrorOfAssetWriter(const std::optional<QMAssetWriterError>& error);
