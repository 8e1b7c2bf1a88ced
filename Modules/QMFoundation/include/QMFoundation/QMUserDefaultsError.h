#pragma once
// Why a user-defaults suite could not be located or its file not be read or written.
// Value type; any thread.

#include <QMFoundation/QMBoundedFileIOError.h>
#include <cstdint>
#include <optional>

struct QMUserDefaultsError {
    enum class Kind : std::int32_t {
        // Empty, too long, hidden, not a single path component, or a reserved name.
        invalidSuiteName,
        // Neither XDG_CONFIG_HOME nor a home folder names an absolute folder.
        noConfigurationDirectory,
        // The suite's folder could not be created (errnoValue says why).
        directoryUnavailable,
        // The file exists but could not be read for a reason that may pass (fileError says which);
        // nothing was written over it.
        fileUnreadable,
        // The replacement of the file failed (fileError says why); the values stay in memory.
        writeFailed,
    };

    Kind kind = Kind::invalidSuiteName;
    std::optional<QMBoundedFileIOError> fileError;
    std::int32_t errnoValue = 0;

    friend bool operator==(const QMUserDefaultsError&, const QMUserDefaultsError&) = default;
};
