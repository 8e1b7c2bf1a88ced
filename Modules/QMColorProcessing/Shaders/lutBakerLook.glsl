// The per-pixel look of the LUT baker (the same steps as its processor path): CDL grade, clamp,
// trilinear 3D LUT lookup blended by strength, then the composite; and the Rec.709 narrow-range
// Y'CbCr conversions of the packed kernels. Needs the samplers qmLUT and qmPlate and
// lutBakerComposite.glsl.

const float QM_INFINITY = uintBitsToFloat(0x7F800000u);
// Code offset, code range of luma, then of chroma.
const vec4 QM_CODES_8 = vec4(16.0, 219.0, 128.0, 224.0);
const vec4 QM_CODES_10 = vec4(64.0, 876.0, 512.0, 896.0);

float qmPow(float v, float p) {
    if (p == 1.0) {
        return v;
    }
    if (v == 0.0) {
        return p > 0.0 ? 0.0 : (p == 0.0 ? 1.0 : QM_INFINITY);
    }
    return pow(v, p);
}

float qmPowerStep(float v, float p, float style) {
    if (style == 2.0) {
        return v < 0.0 ? v : qmPow(v, p);
    }
    if (style == 1.0) {
        return qmPow(clamp(v, 0.0, 1.0), p);
    }
    return qmPow(v <= 0.0 ? 0.0 : v, p);
}

vec3 qmGradePixel(vec3 rgb, QMCDLParams g) {
    if (!(g.enabled >= 0.5)) {
        return rgb;
    }
    if (g.enabled >= 1.5) {
        return vec3(0.0);
    }
    if (!(g.strengthInv < 1.0)) {
        return rgb;
    }
    vec3 v;
    for (int c = 0; c < 3; ++c) {
        v[c] = qmPowerStep(fma(rgb[c], g.slope[c], g.offset[c]), g.power[c], g.processingStyle);
    }
    float luma = 0.2126 * v.r + 0.7152 * v.g + 0.0722 * v.b;
    v = luma + g.saturation * (v - luma);
    if (g.processingStyle != 2.0) {
        v = clamp(v, 0.0, 1.0);
    }
    float t = clamp(g.strengthInv, 0.0, 1.0);
    vec3 blended = rgb + (1.0 - t) * (v - rgb);
    if (any(isnan(blended)) || any(isinf(blended))) {
        return vec3(0.0);
    }
    return blended;
}

vec3 qmLerp(vec3 a, vec3 b, float f) {
    return fma(b - a, vec3(f), a);
}

vec3 qmSampleLUT(vec3 rgb, uint size) {
    vec3 c = clamp(rgb, 0.0, 1.0);
    if (size < 2u) {
        return c;
    }
    vec3 x = c * float(size - 1u);
    ivec3 i0 = ivec3(floor(x));
    ivec3 i1 = min(i0 + 1, ivec3(int(size) - 1));
    vec3 f = x - vec3(i0);
    vec3 c000 = texelFetch(qmLUT, ivec3(i0.x, i0.y, i0.z), 0).rgb;
    vec3 c100 = texelFetch(qmLUT, ivec3(i1.x, i0.y, i0.z), 0).rgb;
    vec3 c010 = texelFetch(qmLUT, ivec3(i0.x, i1.y, i0.z), 0).rgb;
    vec3 c110 = texelFetch(qmLUT, ivec3(i1.x, i1.y, i0.z), 0).rgb;
    vec3 c001 = texelFetch(qmLUT, ivec3(i0.x, i0.y, i1.z), 0).rgb;
    vec3 c101 = texelFetch(qmLUT, ivec3(i1.x, i0.y, i1.z), 0).rgb;
    vec3 c011 = texelFetch(qmLUT, ivec3(i0.x, i1.y, i1.z), 0).rgb;
    vec3 c111 = texelFetch(qmLUT, ivec3(i1.x, i1.y, i1.z), 0).rgb;
    vec3 c00 = qmLerp(c000, c100, f.x);
    vec3 c10 = qmLerp(c010, c110, f.x);
    vec3 c01 = qmLerp(c001, c101, f.x);
    vec3 c11 = qmLerp(c011, c111, f.x);
    vec3 c0 = qmLerp(c00, c10, f.y);
    vec3 c1 = qmLerp(c01, c11, f.y);
    return qmLerp(c0, c1, f.z);
}

vec3 qmApplyLook(vec3 rgb, QMCDLParams g, uint lutSize, float strength) {
    vec3 c = clamp(qmGradePixel(rgb, g), 0.0, 1.0);
    vec3 looked = qmSampleLUT(c, lutSize);
    return c + clamp(strength, 0.0, 1.0) * (looked - c);
}

vec3 qmYCbCrToRGB(float y, float cb, float cr, vec4 codes) {
    float yn = (y - codes.x) / codes.y;
    float cbn = (cb - codes.z) / codes.w;
    float crn = (cr - codes.z) / codes.w;
    return clamp(vec3(yn + 1.5748 * crn, yn - 0.1873 * cbn - 0.4681 * crn, yn + 1.8556 * cbn), 0.0, 1.0);
}

// Y, Cb, Cr codes, rounded half away from zero and clamped to 0..maxCode.
uvec3 qmRGBToYCbCr(vec3 rgb, vec4 codes, float maxCode) {
    float yp = 0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b;
    vec3 v = vec3(codes.y * yp + codes.x, codes.w * (rgb.b - yp) / 1.8556 + codes.z,
                  codes.w * (rgb.r - yp) / 1.5748 + codes.z);
    v = sign(v) * floor(abs(v) + 0.5);
    return uvec3(clamp(v, 0.0, maxCode));
}

// One pixel pair (Y0, Y1, Cb, Cr) through the look and the composite; each pixel keeps its own Y and
// the pair takes the mean of the two chroma values, rounded down.
uvec4 qmProcessPair(uvec4 pair, vec4 codes, float maxCode, vec2 uv0, vec2 uv1, QMCDLParams g,
                    QMCompositeUniforms c, uint lutSize, float strength) {
    vec3 rgb0 = qmYCbCrToRGB(float(pair.x), float(pair.z), float(pair.w), codes);
    vec3 rgb1 = qmYCbCrToRGB(float(pair.y), float(pair.z), float(pair.w), codes);
    rgb0 = qmCompositePixel(qmApplyLook(rgb0, g, lutSize, strength), uv0, c);
    rgb1 = qmCompositePixel(qmApplyLook(rgb1, g, lutSize, strength), uv1, c);
    uvec3 out0 = qmRGBToYCbCr(rgb0, codes, maxCode);
    uvec3 out1 = qmRGBToYCbCr(rgb1, codes, maxCode);
    return uvec4(out0.x, out1.x, (out0.y + out1.y) / 2u, (out0.z + out1.z) / 2u);
}
