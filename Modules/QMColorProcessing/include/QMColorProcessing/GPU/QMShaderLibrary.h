#pragma once
// The application's compute kernels: GLSL 4.50 sources, one kernel per file "<kernel>.comp", in the
// resource folder "QMShaderResources" that the build installs beside the program. A kernel may pull in
// shared pieces of the same folder with lines of the form #include "piece.glsl" (one level, no nesting);
// they are spliced in when the library is loaded. A library is the
// set of kernels of one resource folder for one GPU device; its pipelines are compiled on first use
// and shared per device and source text, so every caller of one device compiles a kernel once.
//
// A missing library is not an error: the loaders answer null and write one line
// "[SHADER_LIBRARY_MISSING] ..." to stderr the first time in the process (one once-flag per kind of
// library).
//
// Ownership: libraries are immutable and shared (std::shared_ptr); they keep their device. Threads:
// every operation may be called from any thread.

#include <QMBase/QMExpected.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Why a kernel of the shader library could not be made into a compute pipeline. Value type; any thread.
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

class QMGPUDevice;
class QMGPUComputeProgram;

class QMShaderLibrary {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    static constexpr std::string_view defaultResourceBundleName = "QMShaderResources";

    // The kernels of "QMShaderResources" for the device, or null.
    static std::shared_ptr<const QMShaderLibrary>
    defaultLibraryForDevice(const std::shared_ptr<QMGPUDevice>& device);
    // The kernels of the named resource folder for the device, or null when there is no device, no
    // such folder beside the program (nor in the build tree), or no kernel in it.
    static std::shared_ptr<const QMShaderLibrary>
    defaultLibraryForDevice(const std::shared_ptr<QMGPUDevice>& device, std::string_view resourceBundleName);
    // The bytes of the image-kernel source "<name>.ci.comp" in "QMShaderResources", or none.
    static std::optional<std::vector<std::uint8_t>> coreImageLibraryDataNamed(std::string_view name);

    // Where a resource folder of this name is looked for, in order: beside the running program, then
    // in the build tree.
    static std::vector<std::filesystem::path> resourceBundleCandidates(std::string_view resourceBundleName);

    QMShaderLibrary(CreationKey, std::shared_ptr<QMGPUDevice> device, std::filesystem::path location,
                    std::map<std::string, std::string, std::less<>> sources);

    const std::shared_ptr<QMGPUDevice>& device() const { return device_; }
    const std::filesystem::path& location() const { return location_; }
    // The kernel names, sorted.
    std::vector<std::string> functionNames() const;
    bool hasFunction(std::string_view name) const;
    // The GLSL source of the kernel, or none.
    std::optional<std::string_view> functionSource(std::string_view name) const;

    // The compute pipeline of the kernel on this library's device.
    QMExpected<std::shared_ptr<const QMGPUComputeProgram>, QMShaderLibraryError>
    makeComputePipeline(std::string_view functionName) const;

private:
    std::shared_ptr<QMGPUDevice> device_;
    std::filesystem::path location_;
    std::map<std::string, std::string, std::less<>> sources_;
};
