#version 450
// The LUT bake of an 8-bit BGRA frame, in place: one thread per pixel.
layout(local_size_x = 16, local_size_y = 16) in;

#include "lutBakerRecords.glsl"

layout(rgba8, binding = 0) uniform image2D qmFrame;
layout(binding = 1) uniform sampler3D qmLUT;
layout(binding = 2) uniform sampler2D qmPlate;
layout(std140, binding = 0) uniform QMLUTBakeParams {
    uint width;
    uint height;
    float strength;
    uint lutSize;
} qmParams;
layout(std140, binding = 1) uniform QMGradeBlock {
    QMCDLParams qmGrade;
};
layout(std140, binding = 2) uniform QMCompositeBlock {
    QMCompositeUniforms qmComposite;
};

#include "lutBakerComposite.glsl"
#include "lutBakerLook.glsl"

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    if (id.x >= qmParams.width || id.y >= qmParams.height) {
        return;
    }
    ivec2 pixel = ivec2(id);
    vec4 color = imageLoad(qmFrame, pixel);
    vec2 uv = (vec2(id) + 0.5) / vec2(qmParams.width, qmParams.height);
    vec3 rgb = qmCompositePixel(qmApplyLook(color.rgb, qmGrade, qmParams.lutSize, qmParams.strength), uv,
                                qmComposite);
    imageStore(qmFrame, pixel, vec4(rgb, color.a));
}
