#pragma once
// The user-info keys of the engine notifications (QMEngineNotificationNames.h) and the type of
// each value. Booleans are QMPropertyListValue Booleans, signed 64-bit values are its integers and
// texts its strings.
//
// Constants only; any thread.

#include <cstdint>
#include <string_view>

namespace QMBridgeNotificationUserInfoKey {

// clipPlayoutStopped: the playout engine reported the end of the clip (Boolean).
inline constexpr std::string_view reachedEnd = "reachedEnd";
// clipPlayoutStopped: the engine holds a clean end-of-file receipt for this session (Boolean).
inline constexpr std::string_view finished = "finished";
// clipPlayoutStopped and clipPlayoutNativeReceipt: the playout session (signed 64-bit).
inline constexpr std::string_view session = "session";
// clipPlayoutStopped and clipPlayoutNativeReceipt: the output holds its last frame (Boolean).
inline constexpr std::string_view held = "held";
// clipPlayoutStopped: the session's terminal failure code is "EOF_HOLD_FAILED" (Boolean).
inline constexpr std::string_view eofHoldFailed = "eofHoldFailed";
// externalAudioDeviceDied and externalAudioRouteStatusChanged: the capture device (signed 64-bit).
inline constexpr std::string_view deviceID = "deviceID";
// externalAudioDeviceDied: the audio device's unique identifier (text).
inline constexpr std::string_view uid = "uid";
// externalAudioDeviceDied: the loss stopped the device's recording (Boolean).
inline constexpr std::string_view stoppedRecording = "stoppedRecording";
// externalAudioDeviceDied: the device's audio route was restored (Boolean).
inline constexpr std::string_view routeRestored = "routeRestored";
// externalAudioRouteStatusChanged: present, and true, only when opening the audio device failed.
inline constexpr std::string_view openFailed = "openFailed";

} // namespace QMBridgeNotificationUserInfoKey

// A clip playout session number in these notifications is the DeckLink playout engine's own
// session number unchanged, or the AJA playout engine's session number with this bit set.
inline constexpr std::int64_t kQMAJAClipPlayoutSessionBit = std::int64_t{1} << 32;
