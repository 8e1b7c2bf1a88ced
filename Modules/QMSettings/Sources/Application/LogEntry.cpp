#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Application/LogEntry.h>
#include <utility>

LogEntry::LogEntry(QMDate timestamp, Level level, std::string message)
    : id_(QMUUID::random()), timestamp_(timestamp), level_(level), message_(std::move(message)) {}

std::size_t std::hash<LogEntry>::operator()(const LogEntry& entry) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, entry.id());
    settings_field_hashing::combine(seed, entry.timestamp().secondsSinceReferenceDate());
    settings_field_hashing::combine(seed, entry.level());
    settings_field_hashing::combine(seed, entry.message());
    return seed;
}

void LogEntryList::prepend(std::vector<LogEntry>& newestFirst, LogEntry entry) {
    newestFirst.insert(newestFirst.begin(), std::move(entry));
    if (newestFirst.size() >= trimThreshold) {
        newestFirst.erase(newestFirst.begin() + static_cast<std::ptrdiff_t>(retainedCount),
                          newestFirst.end());
    }
}
