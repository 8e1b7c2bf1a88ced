#include <QMSettings/Application/LogEntryList.h>
#include <utility>

void LogEntryList::prepend(std::vector<LogEntry>& newestFirst, LogEntry entry) {
    newestFirst.insert(newestFirst.begin(), std::move(entry));
    if (newestFirst.size() >= trimThreshold) {
        newestFirst.erase(newestFirst.begin() + static_cast<std::ptrdiff_t>(retainedCount),
                          newestFirst.end());
    }
}
