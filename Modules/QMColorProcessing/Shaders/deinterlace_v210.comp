#version 450
// Deinterlaces a 10-bit packed 4:2:2 frame ("v210") from the input copy into the output copy: one
// thread per group of six pixels (four little-endian words of three 10-bit samples: Cb0 Y0 Cr0,
// Y1 Cb2 Y2, Cr2 Y3 Cb4, Y4 Cr4 Y5). The top field (even rows) is kept word for word. In the bottom
// field each pair whose luma combs against the pairs above and below (either pixel outside their
// range by more than the threshold) takes their mean in all four samples; a group with no such pair
// is kept word for word, any other is written back with the top two bits of each word 0. The last
// row, when odd, has only the row above.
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
    uint rowStride; // 32-bit words per row
    uint reserved;
} qmParams;

const uint kThreshold = 24u;

// The twelve samples of a group in word order.
void unpackGroup(uint row, uint group, out uint samples[12]) {
    uint base = row * qmParams.rowStride + group * 4u;
    for (uint w = 0u; w < 4u; ++w) {
        uint word = qmIn[base + w];
        samples[w * 3u] = word & 0x3FFu;
        samples[w * 3u + 1u] = (word >> 10u) & 0x3FFu;
        samples[w * 3u + 2u] = (word >> 20u) & 0x3FFu;
    }
}

// Positions in word order of each pair's Y0, Y1, Cb and Cr.
const uint kY0[3] = uint[3](1u, 5u, 9u);
const uint kY1[3] = uint[3](3u, 7u, 11u);
const uint kCb[3] = uint[3](0u, 4u, 8u);
const uint kCr[3] = uint[3](2u, 6u, 10u);

bool combs(uint value, uint above, uint below) {
    return value + kThreshold < min(above, below) || value > max(above, below) + kThreshold;
}

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    uint groups = (qmParams.width + 5u) / 6u;
    if (id.x >= groups || id.y >= qmParams.height) {
        return;
    }
    uint base = id.y * qmParams.rowStride + id.x * 4u;
    if ((id.y & 1u) == 0u) {
        for (uint w = 0u; w < 4u; ++w) {
            qmOut[base + w] = qmIn[base + w];
        }
        return;
    }
    uint value[12];
    uint above[12];
    uint below[12];
    unpackGroup(id.y, id.x, value);
    unpackGroup(id.y - 1u, id.x, above);
    if (id.y + 1u < qmParams.height) {
        unpackGroup(id.y + 1u, id.x, below);
    } else {
        below = above;
    }
    bool changed = false;
    for (uint pair = 0u; pair < 3u; ++pair) {
        if (combs(value[kY0[pair]], above[kY0[pair]], below[kY0[pair]]) ||
            combs(value[kY1[pair]], above[kY1[pair]], below[kY1[pair]])) {
            uint positions[4] = uint[4](kY0[pair], kY1[pair], kCb[pair], kCr[pair]);
            for (uint i = 0u; i < 4u; ++i) {
                uint p = positions[i];
                value[p] = (above[p] + below[p] + 1u) >> 1u;
            }
            changed = true;
        }
    }
    for (uint w = 0u; w < 4u; ++w) {
        qmOut[base + w] = changed ? (value[w * 3u] | (value[w * 3u + 1u] << 10u) | (value[w * 3u + 2u] << 20u))
                                  : qmIn[base + w];
    }
}
