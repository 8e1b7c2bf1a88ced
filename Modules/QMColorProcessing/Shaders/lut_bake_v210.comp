#version 450
// The LUT bake of a 10-bit packed 4:2:2 frame ("v210") in a staging copy: one thread per group of six
// pixels (four words), the padding pixels of a row's last group included.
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
    uint rowStride; // 32-bit words per row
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

uint qmSample(uint word, uint slot) {
    return (word >> (10u * slot)) & 0x3FFu;
}

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    uint groups = (qmParams.width + 5u) / 6u;
    if (id.x >= groups || id.y >= qmParams.height) {
        return;
    }
    uint base = id.y * qmParams.rowStride + id.x * 4u;
    uint w0 = qmWords[base];
    uint w1 = qmWords[base + 1u];
    uint w2 = qmWords[base + 2u];
    uint w3 = qmWords[base + 3u];
    // (Y0, Y1, Cb, Cr) of the three pairs.
    uvec4 pairs[3] = uvec4[3](uvec4(qmSample(w0, 1u), qmSample(w1, 0u), qmSample(w0, 0u), qmSample(w0, 2u)),
                              uvec4(qmSample(w1, 2u), qmSample(w2, 1u), qmSample(w1, 1u), qmSample(w2, 0u)),
                              uvec4(qmSample(w3, 0u), qmSample(w3, 2u), qmSample(w2, 2u), qmSample(w3, 1u)));
    vec2 size = vec2(qmParams.width, qmParams.height);
    for (uint k = 0u; k < 3u; ++k) {
        float x = float(id.x * 6u + 2u * k);
        vec2 uv0 = (vec2(x, float(id.y)) + 0.5) / size;
        vec2 uv1 = (vec2(x + 1.0, float(id.y)) + 0.5) / size;
        pairs[k] = qmProcessPair(pairs[k], QM_CODES_10, 1023.0, uv0, uv1, qmGrade, qmComposite, qmParams.lutSize,
                                 qmParams.strength);
    }
    qmWords[base] = pairs[0].z | (pairs[0].x << 10) | (pairs[0].w << 20);
    qmWords[base + 1u] = pairs[0].y | (pairs[1].z << 10) | (pairs[1].x << 20);
    qmWords[base + 2u] = pairs[1].w | (pairs[1].y << 10) | (pairs[2].z << 20);
    qmWords[base + 3u] = pairs[2].x | (pairs[2].w << 10) | (pairs[2].y << 20);
}
