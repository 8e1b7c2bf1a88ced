#include "QMGPUContext.h"

#include "QMGPUGL.h"

#include <QMBase/QMNoDestructor.h>
#include <QMGPU/QMGPUContextScope.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace {

std::string eglErrorText(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", what,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

bool hasExtension(const char* extensions, std::string_view name) {
    if (extensions == nullptr) {
        return false;
    }
    std::string_view list(extensions);
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (list.substr(start, end - start) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

struct DisplayChoice {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr; // EGL_NO_CONFIG_KHR when the display needs none
};

// Initialises a candidate display and checks that it can hold an OpenGL context with no surface.
QMExpected<DisplayChoice, QMGPUError> admitDisplay(EGLDisplay display, const char* platform) {
    if (display == EGL_NO_DISPLAY) {
        return QMUnexpected(QMGPUError{std::string("no EGL display on the ") + platform + " platform"});
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        return QMUnexpected(QMGPUError{eglErrorText("eglInitialize") + " on the " + platform + " platform"});
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
        return QMUnexpected(QMGPUError{std::string("the EGL display on the ") + platform +
                                       " platform cannot make a context current without a surface"});
    }
    DisplayChoice choice{display, EGL_NO_CONFIG_KHR};
    if (!hasExtension(extensions, "EGL_KHR_no_config_context")) {
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (eglChooseConfig(display, attributes, &choice.config, 1, &count) != EGL_TRUE || count < 1) {
            return QMUnexpected(QMGPUError{std::string("the EGL display on the ") + platform +
                                           " platform has no OpenGL configuration"});
        }
    }
    return choice;
}

// The process's one EGL display: displays are not reference counted, so it is never terminated.
QMExpected<DisplayChoice, QMGPUError> findDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    std::string reasons;
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto admitted =
            admitDisplay(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                         "surfaceless");
        if (admitted) {
            return admitted;
        }
        reasons += admitted.error().message + "; ";
    }
    if (hasExtension(clientExtensions, "EGL_EXT_platform_device") &&
        hasExtension(clientExtensions, "EGL_EXT_device_enumeration")) {
        auto queryDevices =
            reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        EGLint count = 0;
        if (queryDevices != nullptr && queryDevices(0, nullptr, &count) == EGL_TRUE && count > 0) {
            std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
            if (queryDevices(count, devices.data(), &count) == EGL_TRUE) {
                for (EGLint index = 0; index < count; ++index) {
                    auto admitted =
                        admitDisplay(eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT,
                                                           devices[static_cast<std::size_t>(index)], nullptr),
                                     "device");
                    if (admitted) {
                        return admitted;
                    }
                    reasons += admitted.error().message + "; ";
                }
            }
        } else {
            reasons += "no EGL device to enumerate; ";
        }
    }
    if (reasons.empty()) {
        reasons = "the EGL client offers neither the surfaceless nor the device platform; ";
    }
    reasons.resize(reasons.size() - 2);
    return QMUnexpected(QMGPUError{"No EGL display for a GPU device: " + reasons});
}

const QMExpected<DisplayChoice, QMGPUError>& processDisplay() {
    static QMNoDestructor<QMExpected<DisplayChoice, QMGPUError>> display(findDisplay());
    return *display;
}

std::uint32_t integerLimit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}

} // namespace

QMExpected<std::shared_ptr<QMGPUContext>, QMGPUError> QMGPUContext::create() {
    const auto& display = processDisplay();
    if (!display) {
        return QMUnexpected(display.error());
    }
    const EGLenum previousAPI = eglQueryAPI();
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        return QMUnexpected(
            QMGPUError{"The EGL display does not offer desktop OpenGL: " + eglErrorText("eglBindAPI")});
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display->display, display->config, EGL_NO_CONTEXT, attributes);
    const std::string failure = context == EGL_NO_CONTEXT ? eglErrorText("eglCreateContext") : std::string();
    eglBindAPI(previousAPI);
    if (context == EGL_NO_CONTEXT) {
        return QMUnexpected(QMGPUError{"No OpenGL 4.5 core context: " + failure});
    }
    static std::atomic<std::uint64_t> nextRegistryID{1};
    auto made = std::make_shared<QMGPUContext>(CreationKey{}, display->display, context,
                                               nextRegistryID.fetch_add(1, std::memory_order_relaxed));
    QMGPUContextScope scope(*made);
    if (!scope) {
        return QMUnexpected(
            QMGPUError{"The OpenGL context cannot be made current: " + scope.error()->message});
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    made->name_ = renderer != nullptr ? renderer : "unknown renderer";
    QMGPUContextLimits& limits = made->limits_;
    limits.maximumThreadsPerThreadgroup = integerLimit(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS);
    limits.maximumTextureSize2D = integerLimit(GL_MAX_TEXTURE_SIZE);
    limits.maximumTextureSize3D = integerLimit(GL_MAX_3D_TEXTURE_SIZE);
    GLint64 storageLength = 0;
    glGetInteger64v(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, &storageLength);
    limits.maximumStorageBufferLength = storageLength > 0 ? static_cast<std::uint64_t>(storageLength) : 0;
    for (GLuint axis = 0; axis < 3; ++axis) {
        GLint count = 0;
        glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, axis, &count);
        limits.maximumThreadgroups[axis] = count > 0 ? static_cast<std::uint32_t>(count) : 0;
    }
    limits.maximumTextureUnits = integerLimit(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    limits.maximumImageUnits = integerLimit(GL_MAX_IMAGE_UNITS);
    limits.maximumStorageBufferBindings = integerLimit(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS);
    limits.maximumUniformBufferBindings = integerLimit(GL_MAX_UNIFORM_BUFFER_BINDINGS);
    const std::string errors = QMGPUDrainErrors();
    if (!errors.empty() || limits.maximumThreadsPerThreadgroup == 0 ||
        limits.maximumStorageBufferBindings == 0) {
        return QMUnexpected(QMGPUError{"The OpenGL context offers no compute shaders" +
                                       (errors.empty() ? std::string() : " (" + errors + ")")});
    }
    return made;
}

QMGPUContext::QMGPUContext(CreationKey, void* display, void* context, std::uint64_t registryID)
    : display_(display), context_(context), registryID_(registryID) {}

QMGPUContext::~QMGPUContext() {
    // No scope holds the context any more (every scope keeps its object, which keeps this), so it is
    // current on no thread and can go.
    eglDestroyContext(display_, context_);
}
