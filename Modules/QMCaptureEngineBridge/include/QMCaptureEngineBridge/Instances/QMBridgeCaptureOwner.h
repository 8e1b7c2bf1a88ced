#pragma once
// What the bridge asks of a capture device of a backend other than DeckLink (AJA, UVC, NDI) that it
// admits as an instance and, once retired, keeps until its hardware release is proved.
//
// Ownership: shared; the instance storage and the cleanup registry each hold a reference.
// Threads: requestCaptureStartupCancellation from any thread, never blocking;
// finalizeRetiredCaptureCleanup only on the hardware cleanup retry queue.

class QMBridgeCaptureOwner {
public:
    virtual ~QMBridgeCaptureOwner() = default;
    // Any capture start-up in progress gives up at its next check.
    virtual void requestCaptureStartupCancellation() = 0;
    // Proves the device holds no hardware any more and releases it; false while hardware is held.
    virtual bool finalizeRetiredCaptureCleanup() = 0;
};
