#pragma once
// The bridge's debug switch. QM_CAPTURE_DEBUG_LOG ("1", or "true", "yes", "on" in any letter case)
// is read once per process and only adds console lines. Any thread.

bool QMCaptureBridgeDebugLogEnabled();
