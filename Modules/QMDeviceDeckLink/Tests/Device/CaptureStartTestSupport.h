#pragma once
// A least capture start for tests of what runs once capture is up: it makes the runtime calls a
// start makes (input callback, video and audio input with format detection, streams) on the
// device's own input, and publishes the format the device then captures in. The stop undoes the
// runtime side so the device can be retired.

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>

class QMCaptureDeviceCaptureStartForTests {
public:
    // True when every runtime call succeeded; the device is then running and accepts callbacks.
    static bool start(QMCaptureDevice& device, BMDDisplayMode mode, BMDPixelFormat pixelFormat);
    // Streams stopped and the input callback removed (no runtime call once the card is gone).
    static void stop(QMCaptureDevice& device);
};
