#version 450
// Widens a "v210" frame into "v216": one thread per pixel pair, writing Cb, Y0, Cr, Y1 as 16-bit
// little-endian samples with the 10-bit value in the top bits. The destination starts zeroed and
// samples are merged into its words atomically, so rows of any even sample count work.
layout(local_size_x = 32) in;

layout(std430, binding = 0) readonly buffer QMSource {
    uint qmSource[];
};
layout(std430, binding = 1) buffer QMDestination {
    uint qmDestination[];
};
layout(std140, binding = 2) uniform QMV210WidenParams {
    uint width;
    uint height;
    uint sourceRowWords;
    uint destinationRowSamples;
} qmParams;

uint qmSample(uint word, uint slot) {
    return (word >> (10u * slot)) & 0x3FFu;
}

void qmPut(uint index, uint tenBit) {
    atomicOr(qmDestination[index >> 1], (tenBit << 6) << ((index & 1u) * 16u));
}

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    if (id.x >= qmParams.width / 2u || id.y >= qmParams.height) {
        return;
    }
    uint group = id.x / 3u;
    uint slot = id.x % 3u;
    uint base = id.y * qmParams.sourceRowWords + group * 4u;
    uint w0 = qmSource[base];
    uint w1 = qmSource[base + 1u];
    uint w2 = qmSource[base + 2u];
    uint w3 = qmSource[base + 3u];
    uvec4 sample4; // Cb, Y0, Cr, Y1
    if (slot == 0u) {
        sample4 = uvec4(qmSample(w0, 0u), qmSample(w0, 1u), qmSample(w0, 2u), qmSample(w1, 0u));
    } else if (slot == 1u) {
        sample4 = uvec4(qmSample(w1, 1u), qmSample(w1, 2u), qmSample(w2, 0u), qmSample(w2, 1u));
    } else {
        sample4 = uvec4(qmSample(w2, 2u), qmSample(w3, 0u), qmSample(w3, 1u), qmSample(w3, 2u));
    }
    uint out0 = id.y * qmParams.destinationRowSamples + id.x * 4u;
    qmPut(out0, sample4.x);
    qmPut(out0 + 1u, sample4.y);
    qmPut(out0 + 2u, sample4.z);
    qmPut(out0 + 3u, sample4.w);
}
