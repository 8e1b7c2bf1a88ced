#include "ACES/QMACESGPUShader.h"

namespace QMACESGPUShader {

std::string programSource(const Description& description) {
    const std::string edge = std::to_string(threadgroupEdge);
    std::string text = "#version 450 core\n";
    text += "layout(local_size_x = " + edge + ", local_size_y = " + edge + ", local_size_z = 1) in;\n";
    text += "layout(binding = " + std::to_string(sourceImageUnit) +
            ", rgba32f) uniform readonly image2D qm_source;\n";
    text += "layout(binding = " + std::to_string(destinationImageUnit) +
            ", rgba32f) uniform writeonly image2D qm_destination;\n";
    text += description.shaderText;
    text += "\n";
    text += "void main() {\n";
    text += "    ivec2 position = ivec2(gl_GlobalInvocationID.xy);\n";
    text += "    if (any(greaterThanEqual(position, imageSize(qm_destination)))) {\n";
    text += "        return;\n";
    text += "    }\n";
    text += "    imageStore(qm_destination, position, " + description.functionName +
            "(imageLoad(qm_source, position)));\n";
    text += "}\n";
    return text;
}

} // namespace QMACESGPUShader
