#include "ACES/QMACESGPUShaderExtract.h"

#include <exception>

namespace QMACESGPUShader {

namespace OCIO = OCIO_NAMESPACE;

namespace {

QMExpected<void, std::string> readTables(const OCIO::GpuShaderDescRcPtr& shader, Description& description) {
    const unsigned count3D = shader->getNum3DTextures();
    const unsigned count2D = shader->getNumTextures();
    if (std::size_t{count3D} + count2D > maximumTables) {
        return QMUnexpected(
            std::string("OCIO described more GPU texture resources than this path supports."));
    }
    for (unsigned index = 0; index < count3D; ++index) {
        const char* textureName = nullptr;
        const char* samplerName = nullptr;
        unsigned edge = 0;
        OCIO::Interpolation interpolation = OCIO::INTERP_LINEAR;
        shader->get3DTexture(index, textureName, samplerName, edge, interpolation);
        const float* values = nullptr;
        shader->get3DTextureValues(index, values);
        auto table = table3D(textureName ? textureName : "", samplerName ? samplerName : "", edge, values,
                             interpolation == OCIO::INTERP_NEAREST);
        if (!table) {
            return QMUnexpected(table.error());
        }
        description.tables.push_back(std::move(*table));
    }
    for (unsigned index = 0; index < count2D; ++index) {
        const char* textureName = nullptr;
        const char* samplerName = nullptr;
        unsigned width = 0;
        unsigned height = 0;
        OCIO::GpuShaderDesc::TextureType channel = OCIO::GpuShaderDesc::TEXTURE_RGB_CHANNEL;
        OCIO::Interpolation interpolation = OCIO::INTERP_LINEAR;
        shader->getTexture(index, textureName, samplerName, width, height, channel, interpolation);
        if (channel != OCIO::GpuShaderDesc::TEXTURE_RED_CHANNEL &&
            channel != OCIO::GpuShaderDesc::TEXTURE_RGB_CHANNEL) {
            return QMUnexpected(std::string("Unknown OCIO texture channel type."));
        }
        const float* values = nullptr;
        shader->getTextureValues(index, values);
        // This OpenColorIO states a table's dimension only in its text: a one-row table may be
        // declared as a sampler1D, anything else is a sampler2D.
        const std::string sampler = samplerName ? samplerName : "";
        const bool oneDimensional =
            height == 1 && description.shaderText.find("sampler1D " + sampler + ";") != std::string::npos;
        auto table = table2D(textureName ? textureName : "", sampler, width, height, oneDimensional,
                             channel == OCIO::GpuShaderDesc::TEXTURE_RED_CHANNEL, values,
                             interpolation == OCIO::INTERP_NEAREST);
        if (!table) {
            return QMUnexpected(table.error());
        }
        description.tables.push_back(std::move(*table));
    }
    return {};
}

QMExpected<void, std::string> readUniforms(const OCIO::GpuShaderDescRcPtr& shader, Description& description) {
    const unsigned count = shader->getNumUniforms();
    for (unsigned index = 0; index < count; ++index) {
        OCIO::GpuShaderDesc::UniformData data;
        const char* rawName = shader->getUniform(index, data);
        std::string name = rawName ? rawName : "";
        if (!isIdentifier(name)) {
            return QMUnexpected(std::string("OCIO generated an invalid GLSL uniform name."));
        }
        QMExpected<Uniform, std::string> uniform =
            QMUnexpected(std::string("Unsupported OCIO uniform type."));
        switch (data.m_type) {
        case OCIO::UNIFORM_DOUBLE:
            if (data.m_getDouble) {
                uniform = floatUniform(std::move(name), data.m_getDouble());
            }
            break;
        case OCIO::UNIFORM_BOOL:
            if (data.m_getBool) {
                uniform = Uniform{std::move(name), std::int32_t{data.m_getBool() ? 1 : 0}};
            }
            break;
        case OCIO::UNIFORM_FLOAT3:
            if (data.m_getFloat3) {
                const auto& triple = data.m_getFloat3();
                const double values[3] = {triple[0], triple[1], triple[2]};
                uniform = float3Uniform(std::move(name), values);
            }
            break;
        case OCIO::UNIFORM_VECTOR_FLOAT:
            if (data.m_vectorFloat.m_getSize && data.m_vectorFloat.m_getVector) {
                uniform = floatVectorUniform(std::move(name), data.m_vectorFloat.m_getSize(),
                                             data.m_vectorFloat.m_getVector());
            }
            break;
        case OCIO::UNIFORM_VECTOR_INT:
            if (data.m_vectorInt.m_getSize && data.m_vectorInt.m_getVector) {
                uniform = intVectorUniform(std::move(name), data.m_vectorInt.m_getSize(),
                                           data.m_vectorInt.m_getVector());
            }
            break;
        default:
            return QMUnexpected(std::string("OCIO generated an unknown uniform type."));
        }
        if (!uniform) {
            return QMUnexpected(uniform.error());
        }
        description.uniforms.push_back(std::move(*uniform));
    }
    return {};
}

} // namespace

QMExpected<Description, std::string> extract(const OCIO::ConstGPUProcessorRcPtr& processor) {
    try {
        auto shader = OCIO::GpuShaderDesc::CreateShaderDesc();
        shader->setLanguage(OCIO::GPU_LANGUAGE_GLSL_4_0);
        shader->setFunctionName(std::string(functionName).c_str());
        shader->setResourcePrefix(std::string(resourcePrefix).c_str());
        processor->extractGpuShaderInfo(shader);

        Description description;
        description.functionName = shader->getFunctionName() ? shader->getFunctionName() : "";
        if (!isIdentifier(description.functionName)) {
            return QMUnexpected(std::string("OCIO generated an invalid GLSL function name."));
        }
        description.shaderText = shader->getShaderText() ? shader->getShaderText() : "";
        description.cacheID = shader->getCacheID() ? shader->getCacheID() : "";
        if (auto tables = readTables(shader, description); !tables) {
            return QMUnexpected(tables.error());
        }
        if (auto uniforms = readUniforms(shader, description); !uniforms) {
            return QMUnexpected(uniforms.error());
        }
        return description;
    } catch (const std::exception& error) {
        return QMUnexpected(std::string(error.what()));
    }
}

} // namespace QMACESGPUShader
