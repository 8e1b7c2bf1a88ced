#include <QMFoundation/LockedAsyncResultRace.h>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using StringRace = LockedAsyncResultRace<std::string>;

// What an installed continuation received, from whichever thread called it.
struct Resumptions {
    std::mutex mutex;
    std::vector<std::string> values;

    StringRace::Continuation continuation() {
        return [this](std::string value) {
            std::lock_guard lock(mutex);
            values.push_back(std::move(value));
        };
    }
};

} // namespace

TEST(LockedAsyncResultRace, InstalledContinuationReceivesTheFirstValueOnly) {
    auto race = std::make_shared<StringRace>();
    Resumptions resumed;
    race->install(resumed.continuation());
    EXPECT_TRUE(resumed.values.empty());

    EXPECT_TRUE(race->resolve("result"));
    EXPECT_FALSE(race->resolve("timed out"));
    EXPECT_EQ(resumed.values, std::vector<std::string>{"result"});
    EXPECT_EQ(race->takePendingValue(), std::nullopt) << "the continuation took the value";
}

TEST(LockedAsyncResultRace, ResolveBeforeInstallResumesTheContinuationDuringInstall) {
    auto race = std::make_shared<StringRace>();
    EXPECT_TRUE(race->resolve("early"));
    EXPECT_FALSE(race->resolve("late"));

    Resumptions resumed;
    race->install(resumed.continuation());
    EXPECT_EQ(resumed.values, std::vector<std::string>{"early"});
    EXPECT_EQ(race->takePendingValue(), std::nullopt);
}

TEST(LockedAsyncResultRace, PendingValueIsTakenOnce) {
    StringRace race;
    EXPECT_EQ(race.takePendingValue(), std::nullopt) << "nothing before the race is resolved";
    EXPECT_TRUE(race.resolve("value"));
    EXPECT_EQ(race.takePendingValue(), std::optional<std::string>("value"));
    EXPECT_EQ(race.takePendingValue(), std::nullopt);
    EXPECT_FALSE(race.resolve("again"));
    EXPECT_EQ(race.takePendingValue(), std::nullopt);
}

TEST(LockedAsyncResultRace, ManyProducersAtOnceHaveExactlyOneWinner) {
    constexpr int kProducers = 16;
    for (bool installFirst : {true, false}) {
        SCOPED_TRACE(installFirst ? "continuation installed first" : "continuation installed last");
        auto race = std::make_shared<StringRace>();
        Resumptions resumed;
        if (installFirst) {
            race->install(resumed.continuation());
        }
        std::latch start(kProducers);
        std::vector<int> won(kProducers, 0);
        std::vector<std::thread> producers;
        for (int i = 0; i < kProducers; ++i) {
            producers.emplace_back([&, i] {
                start.arrive_and_wait();
                won[static_cast<std::size_t>(i)] = race->resolve("producer " + std::to_string(i)) ? 1 : 0;
            });
        }
        for (auto& producer : producers) {
            producer.join();
        }
        if (!installFirst) {
            race->install(resumed.continuation());
        }

        int winners = 0;
        int winner = -1;
        for (int i = 0; i < kProducers; ++i) {
            if (won[static_cast<std::size_t>(i)] != 0) {
                ++winners;
                winner = i;
            }
        }
        ASSERT_EQ(winners, 1);
        EXPECT_EQ(resumed.values, std::vector<std::string>{"producer " + std::to_string(winner)});
    }
}

TEST(LockedAsyncResultRace, ContinuationMayCallBackIntoTheRace) {
    auto race = std::make_shared<StringRace>();
    std::optional<bool> laterResolve;
    std::optional<std::string> pendingSeen{"unset"};
    race->install([&](std::string) {
        laterResolve = race->resolve("from inside");
        pendingSeen = race->takePendingValue();
    });
    EXPECT_TRUE(race->resolve("outer"));
    EXPECT_EQ(laterResolve, std::optional<bool>(false));
    EXPECT_EQ(pendingSeen, std::nullopt);
}

TEST(LockedAsyncResultRace, CarriesValuesThatCanOnlyBeMoved) {
    LockedAsyncResultRace<std::unique_ptr<int>> race;
    EXPECT_TRUE(race.resolve(std::make_unique<int>(7)));
    EXPECT_FALSE(race.resolve(std::make_unique<int>(8)));
    int received = 0;
    race.install([&](std::unique_ptr<int> value) { received = *value; });
    EXPECT_EQ(received, 7);
}
