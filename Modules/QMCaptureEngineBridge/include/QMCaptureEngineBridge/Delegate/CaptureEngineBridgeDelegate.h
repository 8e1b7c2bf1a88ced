#pragma once
// The engine's only way back to the view layer. The view model implements CaptureEngineBridgeDelegate
// (every report has a required form there); it may also implement any of the optional facets below,
// each a richer form of a report. The bridge asks for a facet (dynamic_cast) before each call and
// calls the richest form the delegate implements, and no other.
//
// Ownership: the bridge holds its delegate weakly; a call finds no delegate and goes nowhere once it
// is gone.
// Threads: every call arrives on the main queue (QMDispatchQueue::main()), never on a device, vendor
// or worker thread; headless programs and tests drain the main queue themselves.

#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceReceipt.h>
#include <QMCaptureEngineBridge/Instances/QMVideoBackend.h>
#include <cstdint>
#include <string>

class CaptureEngineBridgeDelegate {
public:
    virtual ~CaptureEngineBridgeDelegate() = default;

    virtual void deviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend backend) = 0;
    virtual void deviceRemoved(const std::string& name, std::int64_t deviceID) = 0;
    // state: a QMDeviceIOState value.
    virtual void deviceStateChanged(std::int64_t deviceID, std::int64_t state) = 0;
    virtual void signalStatusChanged(std::int64_t deviceID, bool hasSignal) = 0;
    virtual void timecodeUpdated(std::int64_t deviceID, const std::string& timecode) = 0;
    // Declared for the view layer's record flag; the engine reports triggers through the forms below.
    virtual void recordFlagChanged(std::int64_t deviceID, bool isRecording) = 0;
    virtual void ajaRecordFlagChanged(std::int64_t deviceID, bool isRecording, std::int64_t triggerMode,
                                      std::uint64_t selectionEpoch) = 0;
    virtual void recordingCompleted(std::int64_t deviceID, const std::string& filePath) = 0;
    // errorCode: a QMDeviceError value.
    virtual void errorOccurred(std::int64_t deviceID, std::int64_t errorCode, const std::string& message) = 0;
};

// Arrivals and removals with the instance receipt the view layer passes back with its commands.
class CaptureEngineBridgeInstanceReceiptDelegate {
public:
    virtual ~CaptureEngineBridgeInstanceReceiptDelegate() = default;
    virtual void deviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend backend,
                             const QMBridgeDeviceInstanceReceipt& receipt) = 0;
    virtual void deviceRemoved(const std::string& name, std::int64_t deviceID,
                               const QMBridgeDeviceInstanceReceipt& receipt) = 0;
};

// The API version of the DeckLink runtime the process loaded, once it has been evaluated.
class CaptureEngineBridgeRuntimeDelegate {
public:
    virtual ~CaptureEngineBridgeRuntimeDelegate() = default;
    virtual void deckLinkRuntimeEvaluated(std::int64_t runtimeAPIVersion) = 0;
};
