#pragma once
// The OpenGL 4.5 core entry points, as exported by the system's libOpenGL (which dispatches to the
// context current on the calling thread). Included by this layer's sources only.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUError.h>
#include <string>

// Drains the context's error flags (the context must be current) and describes them, or answers an
// empty text when there were none.
std::string QMGPUDrainErrors();

// Refuses with "<what>: <errors>" when the context recorded an error (the context must be current).
QMExpected<void, QMGPUError> QMGPUCheckErrors(const char* what);

// The refusal of an operation whose context could not be made current.
QMGPUError QMGPUNotCurrentError(const char* what, const QMGPUError& reason);
