#include "ACES/QMACESGPUShaderExtract.h"
#include "ACES/QMACESMetalProgramBuild.h"
#include "ACES/QMACESRecipe.h"

#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <QMColorProcessing/ACES/QMACESMetalProgram.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace OCIO = OCIO_NAMESPACE;

struct QMACESMetalProgram::Implementation {
    std::shared_ptr<QMGPUDevice> device;
    std::shared_ptr<const QMGPUComputeProgram> program;
    std::vector<QMGPUTexture> textures; // binding order; texture unit k = index + 1
    std::vector<std::string> samplerNames;
    std::vector<QMACESGPUShader::Uniform> uniforms;
    std::string processorCacheID;
    std::string gpuShaderCacheID;
    std::string source;
};

namespace {

struct OutputPair {
    std::string_view version;
    std::string_view display;
    std::string_view view;
};

// The monitoring outputs a program may be built for; everything else is refused before any work.
constexpr std::array<OutputPair, 7> admittedPairs{{
    {"1.0", "Rec.1886 Rec.709 - Display", "ACES 1.0 - SDR Video"},
    {"1.3", "Rec.1886 Rec.709 - Display", "ACES 1.0 - SDR Video"},
    {"1.3", "Rec.2100-PQ - Display", "ACES 1.1 - HDR Video (1000 nits & Rec.2020 lim)"},
    {"1.3", "Rec.2100-HLG - Display", "ACES 1.1 - HDR Video (1000 nits & Rec.2020 lim)"},
    {"2.0", "Rec.1886 Rec.709 - Display", "ACES 2.0 - SDR 100 nits (Rec.709)"},
    {"2.0", "Rec.2100-PQ - Display", "ACES 2.0 - HDR 1000 nits (Rec.2020)"},
    {"2.0", "Rec.2100-HLG - Display", "ACES 2.0 - HDR 1000 nits (P3 D65)"},
}};

QMUnexpected<QMACESError> refusal(int code, std::string message) {
    return QMUnexpected(QMACESError::metalProgram(code, std::move(message)));
}

QMExpected<QMGPUTexture, std::string> uploadTable(const QMGPUDevice& device,
                                                  const QMACESGPUShader::Table& table) {
    using QMACESGPUShader::TableType;
    QMGPUTextureDescriptor descriptor;
    descriptor.type = table.type == TableType::texture3D   ? QMGPUTextureType::texture3D
                      : table.type == TableType::texture1D ? QMGPUTextureType::texture1D
                                                           : QMGPUTextureType::texture2D;
    descriptor.format = table.redOnly ? QMGPUTextureFormat::r32f : QMGPUTextureFormat::rgba32f;
    descriptor.width = table.width;
    descriptor.height = table.height;
    descriptor.depth = table.depth;
    descriptor.filter = table.nearest ? QMGPUSamplerFilter::nearest : QMGPUSamplerFilter::linear;
    const std::string failure = table.type == TableType::texture3D ? "OCIO 3D GPU texture allocation failed."
                                                                   : "OCIO GPU texture allocation failed.";
    auto texture = QMGPUTexture::make(device, descriptor);
    if (!texture) {
        return QMUnexpected(failure + " " + texture.error().message);
    }
    if (auto uploaded = texture->upload(std::as_bytes(std::span<const float>(table.texels))); !uploaded) {
        return QMUnexpected(failure + " " + uploaded.error().message);
    }
    return std::move(texture).value();
}

} // namespace

QMACESMetalProgram::QMACESMetalProgram(std::unique_ptr<const Implementation> implementation)
    : implementation_(std::move(implementation)) {}

QMACESMetalProgram::~QMACESMetalProgram() = default;

QMExpected<std::shared_ptr<const QMACESMetalProgram>, QMACESError>
QMACESMetalProgram::make(const std::string& version, const std::string& inputEncoding,
                         const std::string& outputDisplay, const std::string& outputView,
                         const std::shared_ptr<QMGPUDevice>& device) {
    const bool admitted =
        std::any_of(admittedPairs.begin(), admittedPairs.end(), [&](const OutputPair& pair) {
            return pair.version == version && pair.display == outputDisplay && pair.view == outputView;
        });
    if (!device || !admitted) {
        return refusal(recipeRefused,
                       "Only exact pinned ACES SDR or 1000-nit PQ/HLG Output pairs are supported.");
    }
    auto cpu =
        QMACESColorProcessor::make(version, inputEncoding, outputDisplay, outputView, std::nullopt, 1.0);
    if (!cpu) {
        return refusal(recipeRefused,
                       cpu.error().message.empty() ? "Unsupported ACES input." : cpu.error().message);
    }
    if (QMACESRecipe::optimizationOverrideIsSet()) {
        return refusal(buildFailed, "OCIO_OPTIMIZATION_FLAGS overrides the pinned ACES recipe.");
    }
    auto config = QMACESRecipe::Config(version);
    if (!config) {
        return refusal(buildFailed, config.error());
    }
    auto processor = QMACESRecipe::Processor(
        *config, QMACESRecipe::UngradedMonitorGraph(version, inputEncoding, outputDisplay, outputView));
    if (!processor) {
        return refusal(buildFailed, processor.error());
    }
    OCIO::ConstGPUProcessorRcPtr gpuProcessor;
    try {
        gpuProcessor = (*processor)->getOptimizedGPUProcessor(OCIO::OPTIMIZATION_NONE);
    } catch (const std::exception& error) {
        return refusal(buildFailed, error.what());
    }
    auto description = QMACESGPUShader::extract(gpuProcessor);
    if (!description) {
        return refusal(buildFailed, description.error());
    }

    return QMACESMetalProgramBuild(device, std::move(*description), (*cpu)->processorCacheID());
}

QMExpected<std::shared_ptr<const QMACESMetalProgram>, QMACESError>
QMACESMetalProgramBuild(const std::shared_ptr<QMGPUDevice>& device, QMACESGPUShader::Description description,
                        std::string processorCacheID) {
    using Program = QMACESMetalProgram;
    if (!device) {
        return refusal(Program::buildFailed, "No GPU device.");
    }
    auto implementation = std::make_unique<Program::Implementation>();
    implementation->source = QMACESGPUShader::programSource(description);
    auto program = device->sharedComputeProgram(implementation->source, "qm_aces_transform");
    if (!program) {
        return refusal(Program::buildFailed,
                       "OCIO GLSL compilation failed: " + (program.error().message.empty()
                                                               ? std::string("unknown GPU error")
                                                               : program.error().message));
    }
    implementation->program = *program;
    for (const auto& table : description.tables) {
        auto texture = uploadTable(*device, table);
        if (!texture) {
            return refusal(Program::buildFailed, texture.error());
        }
        implementation->textures.push_back(std::move(*texture));
        implementation->samplerNames.push_back(table.samplerName);
    }
    implementation->uniforms = std::move(description.uniforms);
    implementation->device = device;
    implementation->processorCacheID = std::move(processorCacheID);
    implementation->gpuShaderCacheID = std::move(description.cacheID);
    return std::make_shared<const Program>(std::move(implementation));
}

QMExpected<void, QMACESError> QMACESMetalProgram::encode(const QMGPUTexture& source,
                                                         QMGPUTexture& destination) const {
    const auto& impl = *implementation_;
    const auto usable = [&](const QMGPUTexture& texture) {
        return texture.belongsTo(*impl.device) && texture.type() == QMGPUTextureType::texture2D &&
               texture.format() == QMGPUTextureFormat::rgba32f && texture.width() > 0 && texture.height() > 0;
    };
    if (!usable(source) || !usable(destination) || source.width() != destination.width() ||
        source.height() != destination.height() || &source == &destination ||
        source.name() == destination.name()) {
        return refusal(encodeRefused,
                       "Exact-device, equal-size, separate RGBA32Float textures are required.");
    }
    QMGPUComputeBindings bindings;
    bindings.imageTexture(QMACESGPUShader::sourceImageUnit, source, QMGPUImageAccess::read);
    bindings.imageTexture(QMACESGPUShader::destinationImageUnit, destination, QMGPUImageAccess::write);
    for (std::size_t index = 0; index < impl.textures.size(); ++index) {
        bindings.sampledTexture(static_cast<std::uint32_t>(index + 1), impl.textures[index],
                                impl.samplerNames[index]);
    }
    for (const auto& uniform : impl.uniforms) {
        bindings.uniform(uniform.name, uniform.value);
    }
    auto dispatched = impl.program->dispatchThreads(bindings, {destination.width(), destination.height(), 1});
    if (!dispatched) {
        return refusal(encodeRefused,
                       "The GPU could not run the ACES compute pass: " + dispatched.error().message);
    }
    return {};
}

const std::string& QMACESMetalProgram::processorCacheID() const {
    return implementation_->processorCacheID;
}
const std::string& QMACESMetalProgram::gpuShaderCacheID() const {
    return implementation_->gpuShaderCacheID;
}
std::uint64_t QMACESMetalProgram::resourceCount() const {
    return implementation_->textures.size();
}
const std::shared_ptr<QMGPUDevice>& QMACESMetalProgram::metalDevice() const {
    return implementation_->device;
}
const std::string& QMACESMetalProgram::shaderSource() const {
    return implementation_->source;
}
