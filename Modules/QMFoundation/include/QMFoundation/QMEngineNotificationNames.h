#pragma once
// The names of the process-wide events the engine announces on the default notification centre
// (QMNotificationCenter::defaultCenter()). This is the one place that spells them, so that the
// engine bridge and the audio core, which post, and the view model and views, which observe, agree.
// The engine's native code posts the same strings as literals: never change a value.
//
// Constants only; any thread.

#include <string_view>

namespace QMBridgeNotification {

// A DeckLink or AJA clip playout stopped. Object: the engine bridge. Posted on the main queue.
inline constexpr std::string_view clipPlayoutStopped = "QMClipPlayoutStopped";
// The native stop receipt of a clip playout. Object: the engine bridge. Posted synchronously on the
// playout engine's callback thread, before clipPlayoutStopped.
inline constexpr std::string_view clipPlayoutNativeReceipt = "QMClipPlayoutNativeReceipt";
// An inherited clip playout restart was committed. Object: the engine bridge. No user info.
inline constexpr std::string_view clipPlayoutInheritedRestartCommitted =
    "QMClipPlayoutInheritedRestartCommitted";
// An AJA card's port layout changed. No object, no user info.
inline constexpr std::string_view ajaPortLayoutChanged = "QMAJAPortLayoutChanged";
// No hardware cleanup is pending any more. No object, no user info.
inline constexpr std::string_view hardwareCleanupDidFinish = "QMHardwareCleanupDidFinish";
// A capture device's external audio input died. No object.
inline constexpr std::string_view externalAudioDeviceDied = "QMExternalAudioDeviceDied";
// The audio core's external audio hardware residue is cleared. No object, no user info.
inline constexpr std::string_view externalAudioResidueDidClear = "QMExternalAudioResidueDidClear";
// A capture device's external audio route changed, or opening its audio device failed. No object.
inline constexpr std::string_view externalAudioRouteStatusChanged = "QMExternalAudioRouteStatusChanged";

} // namespace QMBridgeNotification
