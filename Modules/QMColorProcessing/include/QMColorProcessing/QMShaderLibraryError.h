#pragma once
// Why a kernel of the shader library could not be made into a compute pipeline. Value type; any thread.

#include <string>

struct QMShaderLibraryError {
    enum class Code {
        // The library holds no kernel of that name.
        functionMissing,
        // The kernel's source did not compile or link on the device (the message holds the log).
        pipelineFailed,
    };
    Code code = Code::functionMissing;
    std::string message;

    friend bool operator==(const QMShaderLibraryError&, const QMShaderLibraryError&) = default;
};
