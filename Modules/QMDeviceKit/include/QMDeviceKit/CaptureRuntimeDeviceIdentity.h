#pragma once
// Which device identifier is admitted for a device the engine reports. The backend comes as a
// separate argument: runtime IDs are never decoded here. Pure; any thread.

#include <QMMediaTypes/SourceBackend.h>
#include <optional>
#include <string>
#include <string_view>

namespace CaptureRuntimeDeviceIdentity {

// NDI: the identifier itself when it is exactly "ndi-attach:" and a non-zero unsigned 64-bit number
// in plain decimal (no sign, leading zero, blank or other character); none otherwise.
// Every other backend: the normalised identifier, or the empty text (present, not none) when it does
// not normalise, as for every UVC identifier.
std::optional<std::string> admittedUID(std::string_view uid, SourceBackend backend);

} // namespace CaptureRuntimeDeviceIdentity
