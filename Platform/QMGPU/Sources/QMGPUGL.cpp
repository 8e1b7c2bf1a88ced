#include "QMGPUGL.h"

#include <cstdio>

std::string QMGPUDrainErrors() {
    std::string text;
    // A context reports at most a handful of distinct flags; the bound guards against a lost context
    // that keeps answering errors.
    for (int guard = 0; guard < 16; ++guard) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        char code[32];
        std::snprintf(code, sizeof code, "%sOpenGL error 0x%04X", text.empty() ? "" : ", ", error);
        text += code;
    }
    return text;
}

QMExpected<void, QMGPUError> QMGPUCheckErrors(const char* what) {
    std::string errors = QMGPUDrainErrors();
    if (errors.empty()) {
        return {};
    }
    return QMUnexpected(QMGPUError{std::string(what) + ": " + errors});
}

QMGPUError QMGPUNotCurrentError(const char* what, const QMGPUError& reason) {
    return QMGPUError{std::string(what) + ": " + reason.message};
}
