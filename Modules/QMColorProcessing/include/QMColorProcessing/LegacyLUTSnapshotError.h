#pragma once
// Why the legacy LUT snapshot store refused: a LUT error (its message is the text of a
// "lut.snapshot." key, the system's text of an error number, or the parser's message), the
// cancellation of the task that asked, or a file-system error of the snapshot folders passed on
// unchanged.
// Value types; any thread.

#include <QMColorProcessing/LUTError.h>
#include <system_error>
#include <variant>

// The task that asked for the snapshot was cancelled; nothing was written.
struct LUTSnapshotCancelled {
    friend bool operator==(const LUTSnapshotCancelled&, const LUTSnapshotCancelled&) = default;
};

using LegacyLUTSnapshotError = std::variant<LUTError, LUTSnapshotCancelled, std::error_code>;
