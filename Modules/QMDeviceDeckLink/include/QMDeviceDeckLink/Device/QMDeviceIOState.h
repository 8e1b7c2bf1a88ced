#pragma once
// The I/O state of a DeckLink capture device, with the engine's integer codes (they reach the
// bridge's device-state reports). The device changes it under its state mutex; anyone may read it.

#include <cstdint>

enum class QMDeviceIOState : std::int32_t { idle = 0, running = 1, error = 2, stopping = 3, recording = 4 };
