#pragma once
// The refusal of every GPU operation: an English message that says what failed and why (the shader
// compiler's log for a failed compile). Value type; any thread.

#include <string>

struct QMGPUError {
    std::string message;

    friend bool operator==(const QMGPUError&, const QMGPUError&) = default;
};
