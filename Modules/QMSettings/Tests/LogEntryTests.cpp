#include <QMSettings/Application/LogEntry.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

TEST(LogEntry, EveryEntryHasItsOwnIdentity) {
    const QMDate when = QMDate::fromSecondsSinceReferenceDate(700000000);
    const LogEntry first(when, LogEntry::Level::warning, "Cam A SDI Flag REC");
    const LogEntry second(when, LogEntry::Level::warning, "Cam A SDI Flag REC");
    EXPECT_NE(first.id(), second.id());
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.id().isNil());
    EXPECT_EQ(first.timestamp(), when);
    EXPECT_EQ(first.level(), LogEntry::Level::warning);
    EXPECT_EQ(first.message(), "Cam A SDI Flag REC");

    const LogEntry copy = first;
    EXPECT_EQ(copy, first);
    const std::unordered_set<LogEntry> entries{first, second, copy};
    EXPECT_EQ(entries.size(), 2u);
}

TEST(LogEntry, LevelsWriteTheirCaseNames) {
    const auto all = LogEntry::Level::allCases();
    const std::string_view names[] = {"info", "warning", "error"};
    ASSERT_EQ(all.size(), std::size(names));
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(all[index].text(), names[index]);
    }
}

TEST(LogEntryList, NewestFirstAndTrimmedInBatches) {
    std::vector<LogEntry> log;
    const auto add = [&log](int number) {
        LogEntryList::prepend(log, LogEntry(QMDate::fromSecondsSinceReferenceDate(number),
                                            LogEntry::Level::info, std::to_string(number)));
    };
    for (int number = 1; number <= 350; ++number) {
        add(number);
    }
    ASSERT_EQ(log.size(), 350u) << "no trimming below the threshold";
    EXPECT_EQ(log.front().message(), "350");
    EXPECT_EQ(log.back().message(), "1");

    add(351);
    ASSERT_EQ(log.size(), LogEntryList::retainedCount);
    EXPECT_EQ(log.front().message(), "351") << "the newest entry survives the trim";
    EXPECT_EQ(log.back().message(), "52") << "the oldest entries go";

    add(352);
    EXPECT_EQ(log.size(), 301u) << "grows again until the threshold";
    EXPECT_EQ(LogEntryList::trimThreshold, 351u);
}

TEST(LogEntryList, AnOversizedListIsCutBackOnTheNextEntry) {
    std::vector<LogEntry> log;
    for (int number = 0; number < 500; ++number) {
        log.emplace_back(QMDate(), LogEntry::Level::error, "old");
    }
    LogEntryList::prepend(log, LogEntry(QMDate(), LogEntry::Level::info, "new"));
    ASSERT_EQ(log.size(), 300u);
    EXPECT_EQ(log.front().message(), "new");
}
