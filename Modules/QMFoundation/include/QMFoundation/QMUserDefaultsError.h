#pragma once
// Why a user-defaults suite could not be located, its file not be read or written, or a value not
// be stored. Value type; any thread.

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
        // The suite's lock could not be taken: its lock file could not be opened (errnoValue) or
        // is no plain file of this user (fileError), or another store held the lock longer than a
        // write pass waits. Nothing was written; the pending changes wait for the next pass.
        lockUnavailable,
        // A value to store holds containers nested deeper than the store's limit.
        valueTooDeep,
        // A key, or a text or dictionary key inside a value, is not well-formed UTF-8. The file is
        // UTF-8 text and its texts are never changed to fit: bytes (a file path that is not UTF-8,
        // for one) are stored as data instead.
        textNotUTF8,
    };

    Kind kind = Kind::invalidSuiteName;
    std::optional<QMBoundedFileIOError> fileError;
    std::int32_t errnoValue = 0;

    friend bool operator==(const QMUserDefaultsError&, const QMUserDefaultsError&) = default;
};
