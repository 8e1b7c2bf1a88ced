#include "QMGPUTextureFormats.h"

const QMGPUTextureFormatInfo& QMGPUTextureFormatInfoFor(QMGPUTextureFormat format) {
    static const QMGPUTextureFormatInfo r8{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false};
    static const QMGPUTextureFormatInfo rgba8{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false};
    static const QMGPUTextureFormatInfo bgra8{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false};
    static const QMGPUTextureFormatInfo r16f{GL_R16F, GL_RED, GL_HALF_FLOAT, 2, false};
    static const QMGPUTextureFormatInfo rgba16f{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, false};
    static const QMGPUTextureFormatInfo r32f{GL_R32F, GL_RED, GL_FLOAT, 4, false};
    static const QMGPUTextureFormatInfo rg32f{GL_RG32F, GL_RG, GL_FLOAT, 8, false};
    static const QMGPUTextureFormatInfo rgba32f{GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, false};
    static const QMGPUTextureFormatInfo r16ui{GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2, true};
    static const QMGPUTextureFormatInfo r32ui{GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, true};
    static const QMGPUTextureFormatInfo rg16ui{GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT, 4, true};
    static const QMGPUTextureFormatInfo rgba8ui{GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, true};
    static const QMGPUTextureFormatInfo rgba16ui{GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, 8, true};
    static const QMGPUTextureFormatInfo rgba32ui{GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, true};
    switch (format) {
    case QMGPUTextureFormat::r8:
        return r8;
    case QMGPUTextureFormat::rgba8:
        return rgba8;
    case QMGPUTextureFormat::bgra8:
        return bgra8;
    case QMGPUTextureFormat::r16f:
        return r16f;
    case QMGPUTextureFormat::rgba16f:
        return rgba16f;
    case QMGPUTextureFormat::r32f:
        return r32f;
    case QMGPUTextureFormat::rg32f:
        return rg32f;
    case QMGPUTextureFormat::rgba32f:
        return rgba32f;
    case QMGPUTextureFormat::r16ui:
        return r16ui;
    case QMGPUTextureFormat::r32ui:
        return r32ui;
    case QMGPUTextureFormat::rg16ui:
        return rg16ui;
    case QMGPUTextureFormat::rgba8ui:
        return rgba8ui;
    case QMGPUTextureFormat::rgba16ui:
        return rgba16ui;
    case QMGPUTextureFormat::rgba32ui:
        return rgba32ui;
    }
    return rgba8;
}

GLenum QMGPUTextureTarget(QMGPUTextureType type) {
    switch (type) {
    case QMGPUTextureType::texture1D:
        return GL_TEXTURE_1D;
    case QMGPUTextureType::texture2D:
        return GL_TEXTURE_2D;
    case QMGPUTextureType::texture3D:
        return GL_TEXTURE_3D;
    }
    return GL_TEXTURE_2D;
}

std::size_t QMGPUTextureFormatBytesPerTexel(QMGPUTextureFormat format) {
    return QMGPUTextureFormatInfoFor(format).bytesPerTexel;
}
