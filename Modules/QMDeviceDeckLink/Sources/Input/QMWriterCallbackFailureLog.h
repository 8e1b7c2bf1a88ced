#pragma once
// One console line for a callback that threw: its tag and message ("unknown" for a missing one).
// Never throws; any thread.

void QMLogWriterCallbackFailureNoThrow(const char* tag, const char* message) noexcept;
