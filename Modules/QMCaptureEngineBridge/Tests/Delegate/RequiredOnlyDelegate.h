#pragma once
// A delegate that implements only the required methods and records the arrivals and removals it
// hears, each checked to arrive on the main thread; tests derive from it to add optional facets.

#include <QMCaptureEngineBridge/Delegate/CaptureEngineBridgeDelegate.h>
#include <QMDispatch/QMQoS.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct DeviceEvent {
    std::string name;
    std::int64_t deviceID = 0;
    QMBridgeDeviceInstanceReceipt receipt;
};

class RequiredOnlyDelegate : public CaptureEngineBridgeDelegate {
public:
    void deviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        added.push_back({name, deviceID, {}});
    }
    void deviceRemoved(const std::string& name, std::int64_t deviceID) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        removed.push_back({name, deviceID, {}});
    }
    void deviceStateChanged(std::int64_t, std::int64_t) override {}
    void signalStatusChanged(std::int64_t, bool) override {}
    void timecodeUpdated(std::int64_t, const std::string&) override {}
    void recordFlagChanged(std::int64_t, bool) override {}
    void ajaRecordFlagChanged(std::int64_t, bool, std::int64_t, std::uint64_t) override {}
    void recordingCompleted(std::int64_t, const std::string&) override {}
    void errorOccurred(std::int64_t, std::int64_t, const std::string&) override {}

    std::vector<DeviceEvent> added;
    std::vector<DeviceEvent> removed;
};
