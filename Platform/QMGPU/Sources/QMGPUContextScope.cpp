#include "QMGPUContext.h"

#include <QMGPU/QMGPUContextScope.h>
#include <QMGPU/QMGPUDevice.h>

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <cstdio>

QMGPUContextScope::QMGPUContextScope(const QMGPUDevice& device) : QMGPUContextScope(*device.context()) {}

QMGPUContextScope::QMGPUContextScope(QMGPUContext& context) : context_(context) {
    context_.lock().lock();
    // The current context is asked per client API: look at the desktop OpenGL one.
    previousAPI_ = eglQueryAPI();
    eglBindAPI(EGL_OPENGL_API);
    previousContext_ = eglGetCurrentContext();
    if (previousContext_ == context_.eglContext()) {
        return;
    }
    previousDisplay_ = eglGetCurrentDisplay();
    previousDrawSurface_ = eglGetCurrentSurface(EGL_DRAW);
    previousReadSurface_ = eglGetCurrentSurface(EGL_READ);
    if (eglMakeCurrent(context_.display(), EGL_NO_SURFACE, EGL_NO_SURFACE, context_.eglContext()) !=
        EGL_TRUE) {
        char text[96];
        std::snprintf(text, sizeof text, "eglMakeCurrent failed (EGL error 0x%04X)",
                      static_cast<unsigned>(eglGetError()));
        error_ = QMGPUError{text};
        return;
    }
    switched_ = true;
}

QMGPUContextScope::~QMGPUContextScope() {
    if (switched_) {
        if (previousContext_ == EGL_NO_CONTEXT || previousDisplay_ == EGL_NO_DISPLAY) {
            eglMakeCurrent(context_.display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        } else {
            eglMakeCurrent(previousDisplay_, previousDrawSurface_, previousReadSurface_, previousContext_);
        }
    }
    eglBindAPI(previousAPI_);
    context_.lock().unlock();
}
