#pragma once
// The crash note: when the process dies from a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGABRT,
// SIGTRAP, SIGFPE), a short text file is written at a path chosen in advance, so that the next
// start can tell the operator that the previous run crashed and with which signal:
//
//   Mirelvast crash report
//   Crashed version: <version> (build <build>)
//   Signal: <name> (<number>)
//   <empty line>
//   Stack and application-specific details: ...
//
// Everything the handler needs (the path and its partial sibling, the six complete texts, the
// default action) is prepared at installation, so the handler only writes the note to
// "<folder>/.<name>.partial" (mode 0600), renames it over the note's path, and then lets the signal
// end the process as it would have. An older note is thus replaced whole or not at all; anything but
// a regular file at the path (a symbolic link above all) is neither followed nor replaced. The
// handler runs on an alternate signal stack, installed for the installing thread when that thread
// has none, so that it can run after a stack overflow there; the threads the engine starts carry
// their own (QMAlternateSignalStack).
//
// State: static, in the program image; nothing is ever uninstalled.
// Threads: installation may be called from any thread (it is serialised); the handler may run on
// any thread. Only the first fatal signal writes; one that arrives meanwhile on another thread
// waits for the first to end the process (for at most two seconds, should the first be stuck) and
// writes nothing.

// Installs the handler once per process. Returns 0 when installed now, 1 when it was already
// installed, and -1 when refused or failed: the path must be absolute and shorter than 1,024
// bytes, each label non-empty, at most 64 bytes and without line breaks. A failed installation
// leaves the previous signal actions and alternate stack in force and is never retried: every
// later call returns -1.
int QMFatalSignalInstall(const char* reportPath, const char* versionLabel, const char* buildLabel);

// Called by the uncaught-exception reporter after it wrote its own, fuller report to the same
// file: non-zero means that report was written, so the abort that follows must not overwrite it.
// Zero changes nothing. Async-signal-safe.
void QMFatalSignalSetExceptionReported(int reported);
