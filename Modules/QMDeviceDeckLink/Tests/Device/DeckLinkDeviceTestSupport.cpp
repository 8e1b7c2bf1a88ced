#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace decklink_test {

void DeckLinkDeviceTest::SetUp() {
    SimulatedRuntimeTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    findControl(copyCallLog_, "qm_decklink_sim_copy_call_log");
    findControl(clearCallLog_, "qm_decklink_sim_clear_call_log");
    findControl(unplug_, "qm_decklink_sim_unplug");
    findControl(plug_, "qm_decklink_sim_plug");
    findControl(throwOn_, "qm_decklink_sim_throw_on");
    findControl(framesDelivered_, "qm_decklink_sim_frames_delivered");
    findControl(waitForNotifications_, "qm_decklink_sim_wait_for_notifications");
}

std::vector<CallLogLine> DeckLinkDeviceTest::callLog() {
    // The log may grow between the two calls: copy again until the copy holds all of it.
    std::string text;
    for (std::size_t full = copyCallLog_(nullptr, 0);;) {
        text.assign(full + 4096, '\0');
        full = copyCallLog_(text.data(), text.size());
        if (full <= text.size()) {
            text.resize(full);
            break;
        }
    }
    std::vector<CallLogLine> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        CallLogLine parsed;
        std::istringstream fields(line);
        std::string sequence;
        std::string thread;
        std::getline(fields, sequence, '\t');
        std::getline(fields, thread, '\t');
        std::getline(fields, parsed.name, '\t');
        std::getline(fields, parsed.arguments);
        parsed.sequence = std::stoull(sequence);
        parsed.thread = std::stol(thread);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

void DeckLinkDeviceTest::clearCallLog() {
    clearCallLog_();
}

void DeckLinkDeviceTest::unplug(int card) {
    ASSERT_EQ(unplug_(card), 0);
}

void DeckLinkDeviceTest::plug(int card) {
    ASSERT_EQ(plug_(card), 0);
}

void DeckLinkDeviceTest::throwOn(const char* method, bool on) {
    ASSERT_EQ(throwOn_(method, on ? 1 : 0), 0);
}

std::uint64_t DeckLinkDeviceTest::framesDelivered(int card) {
    return framesDelivered_(card);
}

void DeckLinkDeviceTest::waitForNotifications() {
    ASSERT_EQ(waitForNotifications_(20000), 0);
}

void drainAdmissionQueue() {
    QMDeckLinkAdmissionQueue().sync([] {});
}

long currentThreadID() {
    return static_cast<long>(syscall(SYS_gettid));
}

} // namespace decklink_test
