#pragma once
// Whether a source's current picture forbids switching the exposure and focus aids (false colour,
// zebra, peaking) on: with no picture, a picture whose colour contract cannot be resolved, or an
// HDR (PQ or HLG) picture, the aids stay off and the panel shows "monitor.assist.enable_blocked".
// Reads only the picture's attachments. Pure; any thread.

#include <QMMedia/QMPixelBuffer.h>

struct MonitorAssistEnablePolicy {
    MonitorAssistEnablePolicy() = delete;

    // True = the aids may not be switched on. A null picture is "no picture".
    static bool pictureBlocksEnable(const QMPixelBufferRef& picture);
};
