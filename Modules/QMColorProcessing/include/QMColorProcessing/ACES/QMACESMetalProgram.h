#pragma once
// One pinned ACES monitoring recipe (scene input encoding → ACES2065-1 → output transform, no grade)
// as a ready GPU program: OpenColorIO's GLSL for the recipe wrapped in a compute kernel, its lookup
// tables uploaded once as textures and its uniforms read once. Each `encode` converts a source
// RGBA32F texture into a destination RGBA32F texture of the same size with one dispatch.
//
// Ownership and threads: programs are made only by `make`, shared and immutable; any thread may
// encode (QMGPU serialises work on one device). Building is slow (shader compilation): do it off the
// frame path. The program keeps its device and the device's textures alive.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/ACES/QMACESError.h>
#include <cstdint>
#include <memory>
#include <string>

class QMGPUDevice;
class QMGPUTexture;

class QMACESMetalProgram {
public:
    // Error codes of the "ACESMetalProgram" domain.
    enum Code : int { recipeRefused = 1, buildFailed = 2, encodeRefused = 3 };

    struct Implementation;

    // A program for the recipe on the device. Only the pinned SDR and 1000-nit PQ/HLG output pairs
    // are admitted, and the recipe must be in the pinned catalogue.
    static QMExpected<std::shared_ptr<const QMACESMetalProgram>, QMACESError>
    make(const std::string& version, const std::string& inputEncoding, const std::string& outputDisplay,
         const std::string& outputView, const std::shared_ptr<QMGPUDevice>& device);

    // Queues the conversion of `source` into `destination` on the program's device: both RGBA32F 2D
    // textures of that device, of equal non-zero size, and not the same texture. Every destination
    // pixel is written once. The caller waits (QMGPUDevice::finish) or reads back when it needs the
    // result. A refusal queues nothing.
    QMExpected<void, QMACESError> encode(const QMGPUTexture& source, QMGPUTexture& destination) const;

    // The fingerprint of the equivalent CPU recipe (no CDL, amount 1).
    const std::string& processorCacheID() const;
    // OpenColorIO's cache identifier of the generated shader description.
    const std::string& gpuShaderCacheID() const;
    // The number of lookup-table textures (3D plus 1D/2D), at most 30.
    std::uint64_t resourceCount() const;
    // The device everything was made on; rebuild the program for another device.
    const std::shared_ptr<QMGPUDevice>& metalDevice() const;
    // The generated kernel source (diagnostics).
    const std::string& shaderSource() const;

    // Made only by `make`: the implementation type is private to this module.
    explicit QMACESMetalProgram(std::unique_ptr<const Implementation> implementation);
    ~QMACESMetalProgram();
    QMACESMetalProgram(const QMACESMetalProgram&) = delete;
    QMACESMetalProgram& operator=(const QMACESMetalProgram&) = delete;

private:
    std::unique_ptr<const Implementation> implementation_;
};
