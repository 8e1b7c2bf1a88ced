#include "SimWorld.h"

#include "SimCallLog.h"
#include "SimDevice.h"
#include "SimStream.h"
#include "SimDisplayModes.h"

#include <chrono>

SimWorld& SimWorld::instance() {
    // Never destroyed: the runtime's threads may outlive static destruction at exit.
    static SimWorld* const world = [] {
        auto* made = new SimWorld();
        made->load(SimScenario::fromEnvironment());
        return made;
    }();
    return *world;
}

std::int64_t SimWorld::now() const {
    if (virtualClock) {
        return virtualNow_;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - origin_).count();
}

void SimWorld::waitUntil(std::unique_lock<std::mutex>& lock, std::int64_t due) {
    if (virtualClock) {
        changed.wait(lock);
    } else {
        changed.wait_until(lock, origin_ + std::chrono::nanoseconds(due));
    }
}

void SimWorld::load(SimScenario scenario) {
    std::vector<com_ptr<SimDevice>> oldDevices;
    std::vector<std::shared_ptr<SimCard>> oldCards;
    {
        std::unique_lock lock(mutex);
        stopStreams(lock, nullptr);
        for (auto& card : cards) {
            card->present = false;
            oldDevices.push_back(std::move(card->device));
        }
        oldCards = std::move(cards);
        cards.clear();
        interfaceSet = scenario.interfaceSet;
        apiVersion = scenario.apiVersion;
        virtualClock = scenario.virtualClock;
        for (std::size_t index = 0; index < scenario.cards.size(); ++index) {
            auto card = std::make_shared<SimCard>();
            card->index = static_cast<std::uint32_t>(index);
            card->settings = std::move(scenario.cards[index]);
            card->activeProfile = card->settings.activeProfile;
            card->device = make_com_ptr<SimDevice>(card);
            cards.push_back(std::move(card));
        }
        for (const auto& [registration, callback] : discoveries_) {
            postArrivals(registration);
        }
        changed.notify_all();
    }
    SimCallLog::instance().setThrowingSet(std::move(scenario.throwOn));
    // Callbacks the old cards held are released outside the world mutex: their destruction may call in.
    for (auto& card : oldCards) {
        std::lock_guard lock(mutex);
        card->profileCallback.reset();
        card->subscriptions.clear();
    }
}

void SimWorld::stopStreams(std::unique_lock<std::mutex>& lock, const SimCard* card) {
    std::vector<std::thread> threads;
    for (const auto& stream : streams) {
        if (card != nullptr && stream->card.get() != card) {
            continue;
        }
        stream->stopRequested = true;
        stream->running = false;
        if (stream->thread.joinable()) {
            if (stream->thread.get_id() == std::this_thread::get_id()) {
                stream->thread.detach(); // the thread ends itself after the current callback
            } else {
                threads.push_back(std::move(stream->thread));
            }
        }
    }
    changed.notify_all();
    lock.unlock();
    for (auto& thread : threads) {
        thread.join();
    }
    lock.lock();
}

bool SimWorld::advance(std::int64_t nanoseconds) {
    std::unique_lock lock(mutex);
    if (!virtualClock || nanoseconds < 0) {
        return false;
    }
    virtualNow_ += nanoseconds;
    changed.notify_all();
    return changed.wait_for(lock, std::chrono::seconds(10), [&] {
        for (const auto& stream : streams) {
            if (!stream->settledAt(virtualNow_)) {
                return false;
            }
        }
        return true;
    });
}

bool SimWorld::advanceFrames(std::uint32_t index, std::uint32_t frames) {
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::int64_t step = 0;
        {
            std::lock_guard lock(mutex);
            if (index >= cards.size() || !virtualClock) {
                return false;
            }
            const auto& card = cards[index];
            std::optional<std::int64_t> due;
            for (const auto& stream : streams) {
                if (stream->card == card && !stream->output) {
                    due = stream->nextDue();
                }
            }
            const std::int64_t now = virtualNow_;
            if (due && *due > now) {
                step = *due - now;
            } else if (!due) {
                step = simFindDisplayMode(card->settings.signalMode)->nanosecondsAtFrame(1) + 1;
            }
        }
        if (!advance(step)) {
            return false;
        }
    }
    return true;
}

bool SimWorld::unplug(std::uint32_t index) {
    com_ptr<SimDevice> device;
    {
        std::unique_lock lock(mutex);
        if (index >= cards.size() || !cards[index]->present) {
            return false;
        }
        const auto card = cards[index];
        card->present = false;
        // Streams end first: no capture callback starts once the removal is reported.
        stopStreams(lock, card.get());
        device = std::move(card->device);
        for (const auto& [registration, callback] : discoveries_) {
            notifications.post(registration, [this, registration, callback, device] {
                {
                    std::lock_guard inner(mutex);
                    if (discoveries_.count(registration) == 0) {
                        return;
                    }
                }
                SimCallLog::instance().callback("IDeckLinkDeviceNotificationCallback::DeckLinkDeviceRemoved",
                                                "card=" + std::to_string(device->card().index));
                callback->DeckLinkDeviceRemoved(device.get());
            });
        }
    }
    return true;
}

bool SimWorld::plug(std::uint32_t index) {
    std::lock_guard lock(mutex);
    if (index >= cards.size() || cards[index]->present) {
        return false;
    }
    const auto& card = cards[index];
    card->present = true;
    ++card->plugGeneration;
    card->device = make_com_ptr<SimDevice>(card);
    for (const auto& [registration, callback] : discoveries_) {
        postArrival(registration, card->device);
    }
    return true;
}

std::uint64_t SimWorld::installDiscovery(com_ptr<IDeckLinkDeviceNotificationCallback> callback) {
    std::lock_guard lock(mutex);
    const std::uint64_t registration = nextRegistration_++;
    discoveries_.emplace(registration, std::move(callback));
    postArrivals(registration);
    return registration;
}

void SimWorld::uninstallDiscovery(std::uint64_t registration) {
    com_ptr<IDeckLinkDeviceNotificationCallback> callback;
    {
        std::lock_guard lock(mutex);
        auto found = discoveries_.find(registration);
        if (found == discoveries_.end()) {
            return;
        }
        callback = std::move(found->second);
        discoveries_.erase(found);
    }
    notifications.waitForOwner(registration);
}

void SimWorld::postArrivals(std::uint64_t registration) {
    for (const auto& card : cards) {
        if (card->present) {
            postArrival(registration, card->device);
        }
    }
}

void SimWorld::postArrival(std::uint64_t registration, com_ptr<SimDevice> device) {
    notifications.post(registration, [this, registration, device] {
        com_ptr<IDeckLinkDeviceNotificationCallback> callback;
        {
            std::lock_guard lock(mutex);
            auto found = discoveries_.find(registration);
            if (found == discoveries_.end() || device->card().device != device) {
                return; // uninstalled, or the card left before its arrival was told
            }
            callback = found->second;
        }
        SimCallLog::instance().callback("IDeckLinkDeviceNotificationCallback::DeckLinkDeviceArrived",
                                        "card=" + std::to_string(device->card().index));
        callback->DeckLinkDeviceArrived(device.get());
    });
}

void SimWorld::postPreferencesChanged(std::uint32_t index, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        postNotification(index, bmdPreferencesChanged, 0);
    }
}

void SimWorld::postStatusChanged(std::uint32_t index, std::uint32_t statusID) {
    postNotification(index, bmdStatusChanged, statusID);
}

void SimWorld::postNotification(std::uint32_t index, BMDNotifications topic, std::uint64_t parameter) {
    notifications.post(0, [this, index, topic, parameter] {
        std::vector<com_ptr<IDeckLinkNotificationCallback>> targets;
        {
            std::lock_guard lock(mutex);
            if (index >= cards.size() || !cards[index]->present) {
                return;
            }
            for (const auto& [subscribed, callback] : cards[index]->subscriptions) {
                if (subscribed == topic) {
                    targets.push_back(callback);
                }
            }
        }
        for (const auto& callback : targets) {
            SimCallLog::instance().callback("IDeckLinkNotificationCallback::Notify", "card=" + std::to_string(index) +
                                                                                         " topic=" + simFourCC(topic) +
                                                                                         " param=" + simFourCC(static_cast<std::uint32_t>(parameter)));
            callback->Notify(topic, parameter, 0);
        }
    });
}

void SimWorld::postProfileChange(std::uint32_t index, BMDProfileID profile, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        notifications.post(0, [this, index, profile] {
            com_ptr<IDeckLinkProfileCallback> callback;
            com_ptr<IDeckLinkProfile> target;
            std::shared_ptr<SimCard> card;
            {
                std::lock_guard lock(mutex);
                if (index >= cards.size() || !cards[index]->present) {
                    return;
                }
                card = cards[index];
                callback = card->profileCallback;
                if (profile != 0) {
                    target = make_com_ptr<SimProfile>(card, profile);
                }
            }
            const std::string arguments = "card=" + std::to_string(index) + " profile=" + simFourCC(profile);
            if (callback) {
                SimCallLog::instance().callback("IDeckLinkProfileCallback::ProfileChanging", arguments);
                callback->ProfileChanging(target.get(), true);
            }
            {
                // The change forces the card's streams to stop.
                std::unique_lock lock(mutex);
                std::vector<std::shared_ptr<SimStreamState>> affected;
                for (const auto& stream : streams) {
                    if (stream->card == card) {
                        affected.push_back(stream);
                    }
                }
                for (const auto& stream : affected) {
                    simHaltStream(lock, *stream);
                }
                if (profile != 0) {
                    card->activeProfile = profile;
                }
            }
            if (callback) {
                SimCallLog::instance().callback("IDeckLinkProfileCallback::ProfileActivated", arguments);
                callback->ProfileActivated(target.get());
            }
        });
    }
}
