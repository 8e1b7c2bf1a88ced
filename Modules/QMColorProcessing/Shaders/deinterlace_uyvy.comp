#version 450
// Deinterlaces an 8-bit packed 4:2:2 frame ("2vuy": Cb, Y0, Cr, Y1) from the input copy into the
// output copy: one thread per pixel pair. The top field (even rows) is kept. A pair of the bottom
// field whose luma combs against the pairs above and below (either pixel outside their range by more
// than the threshold) takes their mean in all four samples; one that does not keeps its detail. The
// last row, when odd, has only the row above. Rows may start at any byte.
layout(local_size_x = 16, local_size_y = 16) in;

layout(std430, binding = 0) readonly buffer QMInput {
    uint qmIn[];
};
layout(std430, binding = 1) buffer QMOutput {
    uint qmOut[];
};
layout(std140, binding = 2) uniform QMDeinterlaceParams {
    uint width;
    uint height;
    uint rowStride; // bytes per row
    uint reserved;
} qmParams;

const uint kThreshold = 6u;

uint readByte(uint address) {
    return (qmIn[address >> 2u] >> ((address & 3u) * 8u)) & 0xFFu;
}

// Bytes Cb, Y0, Cr, Y1 of pair `pair` in row `row`.
uvec4 readPair(uint row, uint pair) {
    uint address = row * qmParams.rowStride + pair * 4u;
    if ((address & 3u) == 0u) {
        uint word = qmIn[address >> 2u];
        return uvec4(word & 0xFFu, (word >> 8u) & 0xFFu, (word >> 16u) & 0xFFu, word >> 24u);
    }
    return uvec4(readByte(address), readByte(address + 1u), readByte(address + 2u), readByte(address + 3u));
}

void writePair(uint row, uint pair, uvec4 samples) {
    uint address = row * qmParams.rowStride + pair * 4u;
    if ((address & 3u) == 0u) {
        qmOut[address >> 2u] = samples.x | (samples.y << 8u) | (samples.z << 16u) | (samples.w << 24u);
        return;
    }
    // A pair that straddles two words shares them with its neighbours: change only its own bytes.
    for (uint i = 0u; i < 4u; ++i) {
        uint byteAddress = address + i;
        uint shift = (byteAddress & 3u) * 8u;
        atomicAnd(qmOut[byteAddress >> 2u], ~(0xFFu << shift));
        atomicOr(qmOut[byteAddress >> 2u], samples[i] << shift);
    }
}

bool combs(uint value, uint above, uint below) {
    return value + kThreshold < min(above, below) || value > max(above, below) + kThreshold;
}

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    uint pairs = (qmParams.width + 1u) / 2u;
    if (id.x >= pairs || id.y >= qmParams.height) {
        return;
    }
    uvec4 value = readPair(id.y, id.x);
    if ((id.y & 1u) == 1u) {
        uvec4 above = readPair(id.y - 1u, id.x);
        uvec4 below = id.y + 1u < qmParams.height ? readPair(id.y + 1u, id.x) : above;
        if (combs(value.y, above.y, below.y) || combs(value.w, above.w, below.w)) {
            value = (above + below + 1u) >> 1u;
        }
    }
    writePair(id.y, id.x, value);
}
