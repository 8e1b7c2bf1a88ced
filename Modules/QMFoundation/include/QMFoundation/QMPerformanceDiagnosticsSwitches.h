#pragma once
// Developer diagnostics switched on by environment variables. Each switch is read once per process
// and cached, so a diagnostic costs one load when off. Any thread.
//
//   QM_PERF_DIAG          stage timing of the movie writers      on for "1", "true", "yes", "on"
//   QM_PREVIEW_DIAG       preview diagnostics                    on for "1", "true", "yes", "on"
//   QM_PREVIEW_PACING     the preview pacing ledger              on for "1", "true", "yes", "on";
//                         read before main() starts (see QMPreviewPacing.h)
//   QM_PREVIEW_VSYNC_LOCK the preview's vsync lock               on unless "0", "false", "no", "off"
// Values are compared ignoring letter case.

// QM_PERF_DIAG, read on first use.
bool QMPerfDiagEnabled();
// QM_PREVIEW_DIAG, read on first use.
bool QMPreviewDiagEnabled();
// QM_PREVIEW_VSYNC_LOCK, read on first use; on when the variable is not set.
bool QMPreviewVsyncLockEnabled();

// The rules behind the switches, for a value as the environment gives it (null when not set).
// On for "1", "true", "yes" or "on" in any letter case; off otherwise, and when not set.
bool QMPerformanceDiagnosticsSwitchIsOn(const char* value);
// Off for "0", "false", "no" or "off" in any letter case; on otherwise, and when not set.
bool QMPerformanceDiagnosticsSwitchIsNotOff(const char* value);
