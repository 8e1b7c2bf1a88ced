// Starts the capture engine on the installed DeckLink runtime (QM_DECKLINK_RUNTIME_PATH may point at
// the simulated one), prints every device the bridge admits or retires with its instance receipt,
// runs for the given time, stops the engine and waits for the hardware cleanup to finish.
//
//   mirelvast-engine-bridge [--seconds N]

#include <QMCaptureEngineBridge/Bridge/CaptureEngineBridge.h>
#include <QMDispatch/QMMainQueue.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr auto kCleanupLimit = std::chrono::seconds(10);

// Prints what the bridge reports; it runs on the main queue, which this program drains.
class PrintingDelegate final : public CaptureEngineBridgeDelegate,
                               public CaptureEngineBridgeInstanceReceiptDelegate {
public:
    void deviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend backend,
                     const QMBridgeDeviceInstanceReceipt& receipt) override {
        std::printf("added name=\"%s\" id=0x%llx backend=%lld generation=%llu uid=\"%s\"\n", name.c_str(),
                    static_cast<unsigned long long>(deviceID), static_cast<long long>(backend),
                    static_cast<unsigned long long>(receipt.generation()), receipt.deviceUID().c_str());
        std::fflush(stdout);
    }
    void deviceRemoved(const std::string& name, std::int64_t deviceID,
                       const QMBridgeDeviceInstanceReceipt& receipt) override {
        std::printf("removed name=\"%s\" id=0x%llx generation=%llu\n", name.c_str(),
                    static_cast<unsigned long long>(deviceID),
                    static_cast<unsigned long long>(receipt.generation()));
        std::fflush(stdout);
    }
    // Receipts are always given, so the plain forms are never called.
    void deviceAdded(const std::string&, std::int64_t, QMVideoBackend) override {}
    void deviceRemoved(const std::string&, std::int64_t) override {}
    void deviceStateChanged(std::int64_t, std::int64_t) override {}
    void signalStatusChanged(std::int64_t, bool) override {}
    void timecodeUpdated(std::int64_t, const std::string&) override {}
    void recordFlagChanged(std::int64_t, bool) override {}
    void ajaRecordFlagChanged(std::int64_t, bool, std::int64_t, std::uint64_t) override {}
    void recordingCompleted(std::int64_t, const std::string&) override {}
    void errorOccurred(std::int64_t deviceID, std::int64_t errorCode, const std::string& message) override {
        std::printf("error id=0x%llx code=%lld %s\n", static_cast<unsigned long long>(deviceID),
                    static_cast<long long>(errorCode), message.c_str());
    }
};

int usage(const char* problem) {
    std::fprintf(stderr, "%s\nusage: mirelvast-engine-bridge [--seconds N]\n", problem);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(seconds >= 0) || seconds > 86400) {
                return usage("--seconds is not a number of seconds from 0 to 86400");
            }
        } else {
            return usage("unknown option");
        }
    }

    auto delegate = std::make_shared<PrintingDelegate>();
    auto bridge = CaptureEngineBridge::make();
    bridge->setDelegate(delegate);
    bridge->start();
    std::printf("started run=%llu\n", static_cast<unsigned long long>(bridge->deviceEventRunEpoch()));
    std::fflush(stdout);
    QMDispatchRunMainQueueFor(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));

    bridge->stop();
    const auto registry = bridge->cleanupRegistry();
    bridge.reset();
    const bool clean = QMDispatchRunMainQueueUntil([&] { return registry->isEmpty(); }, kCleanupLimit);
    std::printf("stopped cleanup=%s\n", clean ? "finished" : "still pending");
    return clean ? 0 : 1;
}
