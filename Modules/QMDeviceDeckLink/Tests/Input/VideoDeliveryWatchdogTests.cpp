#include "Input/QMDeckLinkVideoDeliveryWatchdog.h"

#include <gtest/gtest.h>

namespace {

using Answer = QMDeckLinkVideoDeliveryWatchdog::Answer;
constexpr std::uint64_t kSecond = 1'000'000'000;
constexpr std::uint64_t kLimit = 5 * kSecond;
const QMDeckLinkVideoDeliveryReceipt kTake{QMDeviceIOState::recording, 4, 7, 2};

} // namespace

TEST(QMDeckLinkVideoDeliveryWatchdog, ANilRunLongerThanTheLimitTerminatesAndVideoClosesIt) {
    QMDeckLinkVideoDeliveryWatchdog watchdog;
    EXPECT_EQ(watchdog.note(false, kTake, kTake, true, false, 1 * kSecond, kLimit), Answer::keepGoing);
    EXPECT_TRUE(watchdog.nilRunOpen());
    EXPECT_EQ(watchdog.note(false, kTake, kTake, true, false, 6 * kSecond, kLimit), Answer::keepGoing)
        << "exactly the limit is not more than it";
    EXPECT_EQ(watchdog.note(true, kTake, kTake, true, false, 6 * kSecond, kLimit), Answer::videoReturned);
    EXPECT_EQ(watchdog.note(true, kTake, kTake, true, false, 6 * kSecond, kLimit), Answer::keepGoing);
    EXPECT_EQ(watchdog.note(false, kTake, kTake, true, false, 7 * kSecond, kLimit), Answer::keepGoing);
    EXPECT_EQ(watchdog.note(false, kTake, kTake, true, false, 12 * kSecond + 1, kLimit), Answer::terminate);
}

TEST(QMDeckLinkVideoDeliveryWatchdog, ResetsAndOtherTakesOpenNoRun) {
    struct Row {
        QMDeckLinkVideoDeliveryReceipt captured;
        QMDeckLinkVideoDeliveryReceipt current;
        bool active;
        Answer answer;
    };
    const QMDeckLinkVideoDeliveryReceipt paused{QMDeviceIOState::recording, 4, 7, 3};
    const QMDeckLinkVideoDeliveryReceipt running{QMDeviceIOState::running, 4, 7, 2};
    const QMDeckLinkVideoDeliveryReceipt nextTake{QMDeviceIOState::recording, 4, 8, 2};
    const Row rows[] = {
        {kTake, kTake, false, Answer::notApplicable},
        {paused, paused, true, Answer::notApplicable},
        {running, running, true, Answer::notApplicable},
        {kTake, nextTake, true, Answer::notApplicable},
    };
    for (const Row& row : rows) {
        QMDeckLinkVideoDeliveryWatchdog watchdog;
        EXPECT_EQ(watchdog.note(false, row.captured, row.current, row.active, false, kSecond, kLimit),
                  row.answer);
        EXPECT_FALSE(watchdog.nilRunOpen());
    }
    // A reset (signal-loss grace, upstream drop) closes a run; a changed take starts a new one.
    QMDeckLinkVideoDeliveryWatchdog watchdog;
    watchdog.note(false, kTake, kTake, true, false, kSecond, kLimit);
    EXPECT_EQ(watchdog.note(false, kTake, kTake, true, true, 10 * kSecond, kLimit), Answer::keepGoing);
    EXPECT_FALSE(watchdog.nilRunOpen());
    watchdog.note(false, kTake, kTake, true, false, 11 * kSecond, kLimit);
    EXPECT_EQ(watchdog.note(false, nextTake, nextTake, true, false, 20 * kSecond, kLimit), Answer::keepGoing);
    EXPECT_EQ(watchdog.note(false, nextTake, nextTake, true, false, 24 * kSecond, kLimit), Answer::keepGoing);
}
