#pragma once
// The bridge's record of program-out targets that failed to attach: one normalised error text per
// target, and per source the set of targets that failed for it. Both answer whether anything changed,
// so that the view layer is told only of real changes.
//
// Ownership: the maps belong to the caller (the bridge's program output).
// Threads: the caller's; the functions take no lock.

#include <cstdint>
#include <map>
#include <set>
#include <string>

using QMProgramOutAttachErrorMap = std::map<std::int64_t, std::string>;
using QMProgramOutFailedTargetsBySource = std::map<std::int64_t, std::set<std::int64_t>>;

// Stores the target's error text, normalised: a text that does not open with a bracketed tag closed
// within its first 80 bytes is tagged, line breaks and tabs become spaces, and it is cut to at most
// 384 bytes without splitting a UTF-8 sequence. Target 0 stores nothing.
bool QMRecordProgramOutAttachError(QMProgramOutAttachErrorMap& errors, std::int64_t targetID,
                                   const std::string& text);

// Applies one attach outcome: attached clears the target's error and failure; not attached records both.
bool QMApplyProgramOutRuntimeReceipt(QMProgramOutAttachErrorMap& errors,
                                     QMProgramOutFailedTargetsBySource& failed, std::int64_t sourceID,
                                     std::int64_t targetID, bool attached, const std::string& errorText);
