#pragma once
// Whether the crash-recoverable Classic writer may be used for new recordings. It may not in this
// system; every rule that depends on it takes this answer. Constant; any thread.

namespace ClassicRecordingCapability {

inline constexpr bool isWriterAvailable = false;

} // namespace ClassicRecordingCapability
