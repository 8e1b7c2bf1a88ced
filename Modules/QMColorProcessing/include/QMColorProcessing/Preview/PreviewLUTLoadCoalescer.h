#pragma once
// One load per key at a time: the first caller for a key creates a flight and loads; callers that
// arrive while it runs block until it completes and receive its value. A flight leaves the table
// when it completes, so a result (even an absent one) is never reused by a later request: the next
// request for the key starts a new load.
//
// Threads: any thread. The coalescer's lock guards the table only and is held briefly in begin()
// and complete(); completing takes the flight's own lock while holding it, and waiters hold only
// the flight's lock (released while they wait). There is no time-out and no cancellation.
// Ownership: the coalescer owns its table; a flight lives while its loader or a waiter holds it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>> class PreviewLUTLoadCoalescer {
    static_assert(std::is_default_constructible_v<Value>, "an interrupted load completes with Value{}");

public:
    class Flight {
    public:
        // Blocks while the flight is pending, then gives its value.
        Value wait() {
            std::unique_lock guard(lock_);
            condition_.wait(guard, [this] { return state_.has_value(); });
            return *state_;
        }
        // Stores the value and wakes every waiter.
        void complete(Value value) {
            {
                const std::lock_guard guard(lock_);
                state_.emplace(std::move(value));
            }
            condition_.notify_all();
        }

    private:
        std::mutex lock_;
        std::condition_variable condition_;
        std::optional<Value> state_; // none while pending
    };

    struct Reservation {
        Key key;
        std::shared_ptr<Flight> flight;
        bool shouldLoad = false; // true for the one caller that created the flight and must load
    };

    // The value of the key's current load, running `create` (outside every lock) when no load is
    // under way.
    template <class Create> Value load(const Key& key, Create&& create) {
        Reservation reservation = begin(key);
        if (!reservation.shouldLoad) {
            return wait(reservation);
        }
        // Waiters must never hang: a load that leaves by an exception completes with no value.
        struct CompleteOnUnwind {
            PreviewLUTLoadCoalescer& coalescer;
            const Reservation& reservation;
            bool armed = true;
            ~CompleteOnUnwind() {
                if (armed) {
                    coalescer.complete(reservation, Value{});
                }
            }
        } guard{*this, reservation};
        Value value = std::forward<Create>(create)();
        guard.armed = false;
        complete(reservation, value);
        return value;
    }

    Reservation begin(const Key& key) {
        const std::lock_guard guard(lock_);
        if (const auto existing = flights_.find(key); existing != flights_.end()) {
            return Reservation{key, existing->second, false};
        }
        auto flight = std::make_shared<Flight>();
        flights_.emplace(key, flight);
        return Reservation{key, std::move(flight), true};
    }

    // Completes the reservation's flight and removes it from the table. Only the reservation that
    // created the key's current flight may complete it; any other call changes nothing and answers
    // false.
    bool complete(const Reservation& reservation, Value value) {
        const std::lock_guard guard(lock_);
        const auto current = flights_.find(reservation.key);
        if (!reservation.shouldLoad || current == flights_.end() || current->second != reservation.flight) {
            return false;
        }
        reservation.flight->complete(std::move(value));
        flights_.erase(current);
        return true;
    }

    Value wait(const Reservation& reservation) { return reservation.flight->wait(); }

    // Keys with a load under way, for inspection.
    std::size_t flightCount() const {
        const std::lock_guard guard(lock_);
        return flights_.size();
    }

private:
    mutable std::mutex lock_;
    std::unordered_map<Key, std::shared_ptr<Flight>, Hash> flights_;
};
