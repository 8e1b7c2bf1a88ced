#version 450
// Deinterlaces an 8-bit BGRA frame into the scratch image: one thread per pixel. The top field (even
// rows) is kept. A pixel of the bottom field that combs against its neighbours above and below (lies
// outside their range by more than the threshold in any colour channel) is replaced by their mean;
// one that does not keeps its detail. The last row, when odd, has only the row above.
layout(local_size_x = 16, local_size_y = 16) in;

layout(rgba8, binding = 0) readonly uniform image2D qmFrame;
layout(rgba8, binding = 1) writeonly uniform image2D qmScratch;
layout(std140, binding = 0) uniform QMDeinterlaceParams {
    uint width;
    uint height;
    uint rowStride;
    uint reserved;
} qmParams;

const uint kThreshold = 6u;

uvec4 loadPixel(ivec2 pixel) {
    return uvec4(round(imageLoad(qmFrame, pixel) * 255.0));
}

bool combs(uint value, uint above, uint below) {
    return value + kThreshold < min(above, below) || value > max(above, below) + kThreshold;
}

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    if (id.x >= qmParams.width || id.y >= qmParams.height) {
        return;
    }
    ivec2 pixel = ivec2(id);
    uvec4 value = loadPixel(pixel);
    if ((id.y & 1u) == 1u) {
        uvec4 above = loadPixel(ivec2(pixel.x, pixel.y - 1));
        uvec4 below = id.y + 1u < qmParams.height ? loadPixel(ivec2(pixel.x, pixel.y + 1)) : above;
        if (combs(value.r, above.r, below.r) || combs(value.g, above.g, below.g) ||
            combs(value.b, above.b, below.b)) {
            value = (above + below + 1u) >> 1u;
        }
    }
    imageStore(qmScratch, pixel, vec4(value) / 255.0);
}
