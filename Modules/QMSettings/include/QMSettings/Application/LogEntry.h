#pragma once
// One entry of the operator's activity log: a new random identifier, when it happened, how serious
// it is, and the message already localised and formatted. Two entries with the same text are still
// different entries. Entries have no stored form of their own; the activity log file writes each as
// one text line with the level's text.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LogEntry {
public:
    struct LevelCases {
        // Declaration order is the order of allCases().
        enum Value : std::int32_t {
            info,
            warning,
            error,
        };
    };

    // The raw value is the case name, as the activity log file writes it.
    class Level : public QMRawValueEnum<Level, LevelCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        static constexpr QMRawValueCase<Value> rawValues[] = {
            {info, "info"}, {warning, "warning"}, {error, "error"}};

        // "info", "warning" or "error".
        std::string_view text() const { return rawValue(); }
    };

    // A new entry with a new random identifier.
    LogEntry(QMDate timestamp, Level level, std::string message);

    const QMUUID& id() const { return id_; }
    QMDate timestamp() const { return timestamp_; }
    Level level() const { return level_; }
    const std::string& message() const { return message_; }

    friend bool operator==(const LogEntry&, const LogEntry&) = default;

private:
    QMUUID id_;
    QMDate timestamp_;
    Level level_;
    std::string message_;
};

static_assert(LogEntry::Level::hasDistinctRows());

template <> struct std::hash<LogEntry> { std::size_t operator()(const LogEntry& entry) const noexcept; };

// The rule of the activity log's list in memory: the newest entry first, cut back to the newest
// 300 entries once it holds 351, so trimming happens in batches rather than on every entry.
// The view model owns the list and calls this on the main thread; the function itself is pure.
struct LogEntryList {
    static constexpr std::size_t trimThreshold = 351;
    static constexpr std::size_t retainedCount = 300;

    // Inserts the entry at the front of a newest-first list; when the list then holds
    // trimThreshold entries or more, removes the oldest until retainedCount remain.
    static void prepend(std::vector<LogEntry>& newestFirst, LogEntry entry);

    LogEntryList() = delete;
};
