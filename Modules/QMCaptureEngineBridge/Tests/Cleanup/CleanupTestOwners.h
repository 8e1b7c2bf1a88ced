#pragma once
// Stand-ins for the AJA, UVC and NDI capture devices the registry keeps (their backends come later):
// a cleanup that fails, succeeds or throws as the test says, and a record of cancellations.

#include <QMCaptureEngineBridge/Instances/QMBridgeCaptureOwner.h>
#include <atomic>
#include <stdexcept>

class FakeCaptureOwner final : public QMBridgeCaptureOwner {
public:
    enum class Cleanup { fails, succeeds, throws };
    explicit FakeCaptureOwner(Cleanup cleanup) : cleanup_(cleanup) {}

    void requestCaptureStartupCancellation() override { ++cancellations_; }
    bool finalizeRetiredCaptureCleanup() override {
        ++attempts_;
        switch (cleanup_.load()) {
        case Cleanup::succeeds:
            return true;
        case Cleanup::throws:
            throw std::runtime_error("driver refused");
        case Cleanup::fails:
            break;
        }
        return false;
    }

    void setCleanup(Cleanup cleanup) { cleanup_ = cleanup; }
    int attempts() const { return attempts_; }
    int cancellations() const { return cancellations_; }

private:
    std::atomic<Cleanup> cleanup_;
    std::atomic<int> attempts_{0};
    std::atomic<int> cancellations_{0};
};
