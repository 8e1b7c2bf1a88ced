#pragma once
// The rule of the activity log's list in memory: the newest entry first, cut back to the newest
// 300 entries once it holds 351, so trimming happens in batches rather than on every entry.
// The view model owns the list and calls this on the main thread; the function itself is pure.

#include <QMSettings/Application/LogEntry.h>
#include <cstddef>
#include <vector>

struct LogEntryList {
    static constexpr std::size_t trimThreshold = 351;
    static constexpr std::size_t retainedCount = 300;

    // Inserts the entry at the front of a newest-first list; when the list then holds
    // trimThreshold entries or more, removes the oldest until retainedCount remain.
    static void prepend(std::vector<LogEntry>& newestFirst, LogEntry entry);

    LogEntryList() = delete;
};
