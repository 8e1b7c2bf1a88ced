#pragma once
// What the device and discovery tests share: the simulated runtime with its hot-plug and call-log
// controls, a latch to wait for events the runtime's threads deliver, and a fence that waits until
// the DeckLink admission queue has run everything posted before it.

#include "Runtime/DeckLinkRuntimeTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace decklink_test {

// Counts events from any thread; a test waits until enough arrived (a generous bound turns a missing
// event into a failure instead of a hang).
class EventLatch {
public:
    void countDown() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    bool waitFor(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return count_ >= count; });
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// One line of the simulator's call log.
struct CallLogLine {
    std::uint64_t sequence = 0;
    long thread = 0;
    std::string name;
    std::string arguments;
};

// Returns once the admission queue has run every block posted before the call.
void drainAdmissionQueue();
// The calling thread's kernel thread id, as the call log writes it.
long currentThreadID();

class DeckLinkDeviceTest : public SimulatedRuntimeTest {
protected:
    void SetUp() override;

    std::vector<CallLogLine> callLog();
    void clearCallLog();
    void unplug(int card);
    void plug(int card);
    void throwOn(const char* method, bool on);
    std::uint64_t framesDelivered(int card);
    // Returns once every notification the runtime queued has been delivered.
    void waitForNotifications();

private:
    decltype(&qm_decklink_sim_copy_call_log) copyCallLog_ = nullptr;
    decltype(&qm_decklink_sim_clear_call_log) clearCallLog_ = nullptr;
    decltype(&qm_decklink_sim_unplug) unplug_ = nullptr;
    decltype(&qm_decklink_sim_plug) plug_ = nullptr;
    decltype(&qm_decklink_sim_throw_on) throwOn_ = nullptr;
    decltype(&qm_decklink_sim_frames_delivered) framesDelivered_ = nullptr;
    decltype(&qm_decklink_sim_wait_for_notifications) waitForNotifications_ = nullptr;
};

} // namespace decklink_test
