#pragma once
// How each texel format maps onto OpenGL: the storage format and the client layout of its bytes.

#include "QMGPUGL.h"

#include <QMGPU/QMGPUTexture.h>
#include <cstddef>

struct QMGPUTextureFormatInfo {
    GLenum internalFormat;
    GLenum clientFormat;
    GLenum clientType;
    std::size_t bytesPerTexel;
    bool integer;
};

const QMGPUTextureFormatInfo& QMGPUTextureFormatInfoFor(QMGPUTextureFormat format);
GLenum QMGPUTextureTarget(QMGPUTextureType type);
