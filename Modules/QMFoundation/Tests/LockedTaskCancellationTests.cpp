#include <QMDispatch/QMTask.h>
#include <QMFoundation/LockedAsyncResultRace.h>
#include <QMFoundation/LockedTaskCancellation.h>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr auto kHangGuard = 10s;

// A task that has already finished: only its cancellation mark matters to the holder.
QMTask finishedTask() {
    auto task = QMTask::detached(std::nullopt, [](const QMCancellationToken&) {});
    task.wait();
    return task;
}

} // namespace

TEST(LockedTaskCancellation, CancelReachesTheInstalledTask) {
    LockedTaskCancellation holder;
    const auto task = finishedTask();
    holder.install(task);
    EXPECT_FALSE(task.isCancelled());
    holder.cancel();
    EXPECT_TRUE(task.isCancelled());
}

TEST(LockedTaskCancellation, CancelBeforeInstallCancelsTheTaskDuringInstall) {
    LockedTaskCancellation holder;
    holder.cancel();
    holder.cancel();
    const auto first = finishedTask();
    holder.install(first);
    EXPECT_TRUE(first.isCancelled());
    const auto second = finishedTask();
    holder.install(second);
    EXPECT_TRUE(second.isCancelled()) << "every later task is cancelled too";
}

TEST(LockedTaskCancellation, InstallReplacesWithoutCancelling) {
    LockedTaskCancellation holder;
    const auto first = finishedTask();
    const auto second = finishedTask();
    holder.install(first);
    holder.install(second);
    EXPECT_FALSE(first.isCancelled());
    EXPECT_FALSE(second.isCancelled());
    holder.cancel();
    EXPECT_FALSE(first.isCancelled());
    EXPECT_TRUE(second.isCancelled());
}

TEST(LockedTaskCancellation, CancellationHandlersMayCallBackIntoTheHolder) {
    auto holder = std::make_shared<LockedTaskCancellation>();
    const auto task = finishedTask();
    const auto late = finishedTask();
    task.cancellationToken().addHandler([&] { holder->install(late); });
    holder->install(task);
    holder->cancel();
    EXPECT_TRUE(task.isCancelled());
    EXPECT_TRUE(late.isCancelled());
}

TEST(LockedTaskCancellation, BoundedWaitLetsTheTimerWinAndCancelsTheWork) {
    // The pattern the holders exist for: work that cannot be interrupted races a timer that fires
    // first. The work learns it was cancelled, and when it finally ends it loses the race.
    auto race = std::make_shared<LockedAsyncResultRace<std::string>>();
    auto workHolder = std::make_shared<LockedTaskCancellation>();
    auto timerHolder = std::make_shared<LockedTaskCancellation>();
    auto outcome = std::make_shared<std::promise<std::string>>();
    auto workMayEnd = std::make_shared<std::promise<void>>();
    auto workEnded = std::make_shared<std::promise<std::pair<bool, bool>>>();
    race->install([outcome](std::string value) { outcome->set_value(std::move(value)); });

    workHolder->install(QMTask::detached(std::nullopt, [=](const QMCancellationToken& token) {
        workMayEnd->get_future().wait();
        timerHolder->cancel();
        const bool won = race->resolve("work");
        workEnded->set_value({token.isCancelled(), won});
    }));
    timerHolder->install(QMTask::detached(std::nullopt, [=](const QMCancellationToken&) {
        workHolder->cancel();
        race->resolve("timed out");
    }));

    auto outcomeFuture = outcome->get_future();
    ASSERT_EQ(outcomeFuture.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(outcomeFuture.get(), "timed out");

    workMayEnd->set_value();
    auto workFuture = workEnded->get_future();
    ASSERT_EQ(workFuture.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(workFuture.get(), std::make_pair(true, false)) << "cancelled, and lost the race";
    EXPECT_EQ(race->takePendingValue(), std::nullopt);
}
