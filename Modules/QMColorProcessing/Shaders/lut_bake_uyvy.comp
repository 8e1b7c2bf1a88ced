#version 450
// The LUT bake of an 8-bit packed 4:2:2 frame ("2vuy": Cb, Y0, Cr, Y1) in a staging copy: one thread
// per pixel pair. The host hands over rows of whole 32-bit words only.
layout(local_size_x = 16, local_size_y = 16) in;

#include "lutBakerRecords.glsl"

layout(std430, binding = 0) buffer QMFrame {
    uint qmWords[];
};
layout(binding = 1) uniform sampler3D qmLUT;
layout(binding = 2) uniform sampler2D qmPlate;
layout(std140, binding = 2) uniform QMLUTBakePackedParams {
    uint width;
    uint height;
    uint rowStride; // bytes per row
    float strength;
    uint lutSize;
    uint reserved0;
    uint reserved1;
    uint reserved2;
} qmParams;
layout(std140, binding = 3) uniform QMGradeBlock {
    QMCDLParams qmGrade;
};
layout(std140, binding = 4) uniform QMCompositeBlock {
    QMCompositeUniforms qmComposite;
};

#include "lutBakerComposite.glsl"
#include "lutBakerLook.glsl"

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    uint groups = (qmParams.width + 1u) / 2u;
    if (id.x >= groups || id.y >= qmParams.height) {
        return;
    }
    uint index = id.y * (qmParams.rowStride / 4u) + id.x;
    uint word = qmWords[index];
    uvec4 pair = uvec4((word >> 8) & 0xFFu, word >> 24, word & 0xFFu, (word >> 16) & 0xFFu);
    vec2 size = vec2(qmParams.width, qmParams.height);
    vec2 uv0 = (vec2(float(id.x * 2u), float(id.y)) + 0.5) / size;
    vec2 uv1 = (vec2(float(id.x * 2u + 1u), float(id.y)) + 0.5) / size;
    uvec4 done = qmProcessPair(pair, QM_CODES_8, 255.0, uv0, uv1, qmGrade, qmComposite, qmParams.lutSize,
                               qmParams.strength);
    qmWords[index] = done.z | (done.x << 8) | (done.w << 16) | (done.y << 24);
}
