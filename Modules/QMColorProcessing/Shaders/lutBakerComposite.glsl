// Compositing over the still plate: placement, chroma or luma key, mix with blend modes, wipe and
// difference. Needs the sampler qmPlate (the plate, or a transparent placeholder when hasPlate is 0).

const vec3 QM_COMPOSITE_LUMA = vec3(0.2126, 0.7152, 0.0722);

// The plate at a frame position (0..1), placed by offset and scale about the centre; transparent
// outside the plate.
vec4 qmPlateAt(vec2 uv, QMCompositeUniforms c) {
    if (c.hasPlate == 0u) {
        return vec4(0.0);
    }
    float scale = (c.plateScale > 0.0 && !isinf(c.plateScale)) ? c.plateScale : 1.0;
    vec2 offset = vec2(isnan(c.plateOffsetX) ? 0.0 : c.plateOffsetX, isnan(c.plateOffsetY) ? 0.0 : c.plateOffsetY);
    vec2 p = (uv - 0.5 - offset) / scale + 0.5;
    if (any(lessThan(p, vec2(0.0))) || any(greaterThan(p, vec2(1.0)))) {
        return vec4(0.0);
    }
    return clamp(textureLod(qmPlate, p, 0.0), 0.0, 1.0);
}

vec2 qmChroma(vec3 rgb) {
    float y = dot(rgb, QM_COMPOSITE_LUMA);
    return vec2((rgb.b - y) / 1.8556, (rgb.r - y) / 1.5748);
}

float qmMatteClip(float a, QMCompositeUniforms c) {
    float lo = clamp(c.matteBlack, 0.0, 1.0);
    float hi = max(1.0 - clamp(c.matteWhiteInv, 0.0, 1.0), lo + 1.0e-5);
    return clamp((a - lo) / (hi - lo), 0.0, 1.0);
}

// 1 where the pixel is kept, 0 where it is keyed out.
float qmKeyAlpha(vec3 rgb, QMCompositeUniforms c) {
    float a;
    if (c.keyType == 1u) {
        a = qmMatteClip(dot(rgb, QM_COMPOSITE_LUMA), c);
    } else {
        float d = distance(qmChroma(rgb), qmChroma(vec3(c.keyR, c.keyG, c.keyB)));
        float similarity = max(c.keySimilarity, 0.0);
        a = qmMatteClip(smoothstep(similarity, similarity + max(c.keySmoothness, 1.0e-5), d), c);
    }
    float choke = clamp(c.keyChoke, 0.0, 0.99);
    a = clamp((a - choke) / (1.0 - choke), 0.0, 1.0);
    return c.keyInvert != 0u ? 1.0 - a : a;
}

// Pulls the key colour's dominant channel down towards the other two.
vec3 qmSuppressSpill(vec3 rgb, QMCompositeUniforms c) {
    if (c.keyType == 1u) {
        return rgb;
    }
    float amount = clamp(c.keySpill, 0.0, 1.0);
    if (c.keyG >= c.keyR && c.keyG >= c.keyB) {
        rgb.g -= amount * max(rgb.g - max(rgb.r, rgb.b), 0.0);
    } else if (c.keyB >= c.keyR) {
        rgb.b -= amount * max(rgb.b - max(rgb.r, rgb.g), 0.0);
    } else {
        rgb.r -= amount * max(rgb.r - max(rgb.g, rgb.b), 0.0);
    }
    return rgb;
}

vec3 qmBlend(vec3 base, vec3 top, uint mode) {
    if (mode == 1u) {
        return min(base + top, vec3(1.0));
    }
    if (mode == 2u) {
        return 1.0 - (1.0 - base) * (1.0 - top);
    }
    if (mode == 3u) {
        return base * top;
    }
    if (mode == 4u) {
        return mix(2.0 * base * top, 1.0 - 2.0 * (1.0 - base) * (1.0 - top), step(0.5, base));
    }
    return top;
}

vec3 qmCompositePixel(vec3 camera, vec2 uv, QMCompositeUniforms c) {
    uint mode = min(c.mode, 7u);
    bool keying = c.keyEnabled != 0u;
    if (mode == 0u && !keying) {
        return camera;
    }
    vec4 plate = qmPlateAt(uv, c);
    vec3 result = camera;
    if (keying) {
        if (c.keyTargetPlate != 0u) {
            float a = qmKeyAlpha(plate.rgb, c) * plate.a;
            if (c.showMatte != 0u) {
                return vec3(a);
            }
            result = mix(camera, qmBlend(camera, qmSuppressSpill(plate.rgb, c), c.blendMode), a);
        } else {
            float a = qmKeyAlpha(camera, c);
            if (c.showMatte != 0u) {
                return vec3(a);
            }
            result = mix(plate.rgb * plate.a, qmSuppressSpill(camera, c), a);
            if (c.plateFG != 0u) {
                result = mix(result, qmBlend(result, plate.rgb, c.blendMode), plate.a);
            }
        }
        if (mode == 0u) {
            return clamp(result, 0.0, 1.0);
        }
    }
    if (mode == 2u) {
        // The plate lies beyond the wipe line; the position runs 0..1 across the frame along the angle.
        float angle = radians(isnan(c.wipeAngle) ? 0.0 : c.wipeAngle);
        vec2 direction = vec2(cos(angle), sin(angle));
        float reach = 0.5 * (abs(direction.x) + abs(direction.y));
        float s = dot(uv - 0.5, direction) / max(reach, 1.0e-5) * 0.5 + 0.5;
        float feather = max(c.wipeFeather, 0.0);
        float w = feather > 0.0 ? smoothstep(c.wipe - 0.5 * feather, c.wipe + 0.5 * feather, s) : step(c.wipe, s);
        vec3 plated = mix(result, qmBlend(result, plate.rgb, c.blendMode), plate.a);
        result = mix(result, plated, w);
    } else if (mode == 4u) {
        result = abs(result - plate.rgb) * (2.0 * max(c.diffGain, 0.0));
    } else if (mode != 0u) {
        result = mix(result, qmBlend(result, plate.rgb, c.blendMode), clamp(c.opacity, 0.0, 1.0) * plate.a);
    }
    return clamp(result, 0.0, 1.0);
}
