#include "engine/gfx/shaders.h"

namespace eng::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec3 iScale;
layout(location = 4) in vec4 iRotation;
layout(location = 5) in vec4 iColor;
layout(location = 6) in float iTexture;
uniform mat4 uViewProjection;
uniform float uTileMetres[16];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vUv;

vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
    vWorld = iPosition + Rotate(iRotation, aPosition * iScale);
    // Normals go through the inverse scale; a flattened axis must not divide by zero.
    vec3 scale = mix(iScale, vec3(1e-4), lessThan(abs(iScale), vec3(1e-4)));
    vNormal = Rotate(iRotation, aNormal / scale);
    vColor = iColor;
    // Each face takes the texture across its own two axes, in metres from the shape's lower
    // corner: a facade's windows stand on its ground line and keep their size on any building.
    vec3 local = (aPosition + 0.5) * abs(iScale);
    vec3 facing = abs(aNormal);
    vec2 across = facing.x >= max(facing.y, facing.z) ? local.zy : (facing.y >= facing.z ? local.xz : local.xy);
    int layer = int(iTexture + 0.5);
    vUv = vec3(across / uTileMetres[clamp(layer, 0, 15)], float(layer));
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
precision mediump sampler2DArray;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowLookup;
uniform vec4 uShadow;  // texel size in uv, reach in m, fade start in m, 1 when casting
uniform vec3 uShadowEye;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vUv;
out vec4 outColor;

// Four hardware-filtered taps half a texel apart: soft edges without a wide kernel.
float Sunlit(vec3 n, float facing) {
    if (uShadow.w < 0.5) return 1.0;
    float away = distance(vWorld, uShadowEye);
    if (away > uShadow.y) return 1.0;
    // Pushed off the surface along its normal, more where the sun grazes it: no self-shadow acne.
    vec3 p = vWorld + n * (0.04 + 0.08 * (1.0 - facing));
    vec3 s = (uShadowLookup * vec4(p, 1.0)).xyz;
    if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
    float t = uShadow.x * 0.5;
    float lit = texture(uShadowMap, vec3(s.xy + vec2(-t, -t), s.z)) + texture(uShadowMap, vec3(s.xy + vec2(t, -t), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(-t, t), s.z)) + texture(uShadowMap, vec3(s.xy + vec2(t, t), s.z));
    return mix(lit * 0.25, 1.0, smoothstep(uShadow.z, uShadow.y, away));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = vColor.rgb * texture(uTextures, vUv).rgb;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float facing = max(dot(n, -uLightDirection), 0.0);
    vec3 light = ambient + uLightColor * facing * (facing > 0.0 ? Sunlit(n, facing) : 1.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i] - vWorld;
        float d = length(toLight);
        float fall = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * fall * fall * max(dot(n, toLight / max(d, 1e-3)), 0.0);
    }
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    outColor = vec4(mix(albedo * light, uFogColor, fog), 1.0);
}
)";

// The sun's depth pass keeps only depth.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;

void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 become corners (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the screen. The matrix must leave out the camera's translation for vDirection to be
// a pure direction.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewRotationProjection;
out vec3 vDirection;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewRotationProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Both gradients equal the horizon colour at up = 0, so they meet without a seam. The ground
// colour is reached in full at up = -0.25.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
in vec3 vDirection;
out vec4 outColor;

void main() {
    float up = normalize(vDirection).y;
    vec3 sky = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.6));
    vec3 below = mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    outColor = vec4(up >= 0.0 ? sky : below, 1.0);
}
)";

const char* const kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The radius is 0 at the quad's centre and 1 at the middle of its edges. Alpha holds up to 0.5 and
// fades to zero at 1, so the corners vanish.
const char* const kEffectFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;

void main() {
    float r = length(vUv - 0.5) * 2.0;
    outColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

// Pixel (0, 0) lands at clip (-1, -1), the bottom left, so y grows upwards.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas's red channel scales alpha and leaves the colour untouched.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;

void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

std::span<const Program> Programs() {
    static const Program programs[] = {
        {"mesh", kMeshVertex, kMeshFragment},  {"sun depth", kMeshVertex, kDepthFragment},
        {"sky", kSkyVertex, kSkyFragment},     {"effect", kEffectVertex, kEffectFragment},
        {"interface", kUiVertex, kUiFragment},
    };
    return programs;
}

const Program& ProgramNamed(std::string_view name) {
    for (const Program& p : Programs())
        if (name == p.name) return p;
    return Programs().front();  // names are the renderer's own: a wrong one is caught by its tests
}

}  // namespace eng::shaders
