#pragma once
// Cooperative cancellation of a script import. The caller passes a check that answers whether the
// running task has been cancelled; readers and the assembler consult it at fixed points, every
// 256 items and, where one item can be large, by the amount of text worked through, and a cancelled
// import ends with ScriptImportCancelled instead of a reader error.
// Plain values; the check runs on the importing thread and must be safe to call from it.

#include <functional>

// The task running the import was cancelled; nothing partial is returned.
struct ScriptImportCancelled {
    friend bool operator==(const ScriptImportCancelled&, const ScriptImportCancelled&) = default;
};

// True when the running task has been cancelled. An empty function never cancels.
using ScriptImportCancellationCheck = std::function<bool()>;

namespace qm_script_import {
inline bool isCancelled(const ScriptImportCancellationCheck& check) {
    return check && check();
}
} // namespace qm_script_import
