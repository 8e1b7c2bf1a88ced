#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/QMLatestMainInt64Delivery.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

void publishFromBackground(const QMLatestMainInt64Delivery& delivery,
                           const std::vector<std::int64_t>& values) {
    std::thread([&] {
        for (auto value : values) {
            delivery.publish(value);
        }
    }).join();
}

} // namespace

TEST(QMLatestMainInt64Delivery, DeliversTheNewestOfEachBurstOnMainEvenWhenItRepeats) {
    std::vector<std::int64_t> received;
    bool allOnMain = true;
    QMLatestMainInt64Delivery delivery([&](std::int64_t value) {
        allOnMain = allOnMain && QMDispatchIsMainThread();
        received.push_back(value);
    });

    publishFromBackground(delivery, {7, 8, INT64_MIN, INT64_MAX});
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    publishFromBackground(delivery, {-1, INT64_MAX});
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    delivery.publish(INT64_MAX);
    QMDispatchDrainMainQueue();

    EXPECT_EQ(received, (std::vector<std::int64_t>{INT64_MAX, INT64_MAX, INT64_MAX}));
    EXPECT_TRUE(allOnMain);
}

TEST(QMLatestMainInt64Delivery, InvalidateStopsPendingAndLaterValues) {
    int calls = 0;
    QMLatestMainInt64Delivery delivery([&](std::int64_t) { ++calls; });
    delivery.publish(1);
    delivery.invalidate();
    QMDispatchDrainMainQueue();
    delivery.publish(2);
    QMDispatchDrainMainQueue();
    EXPECT_EQ(calls, 0);
}

TEST(QMLatestMainInt64Delivery, AOneShotWarningReachesTheReceiverAfterTheOwnerIsGone) {
    std::vector<std::int64_t> received;
    {
        QMLatestMainInt64Delivery delivery([&](std::int64_t value) { received.push_back(value); });
        delivery.publish(1);
    }
    QMDispatchDrainMainQueue();
    EXPECT_EQ(received, std::vector<std::int64_t>{1});
}
