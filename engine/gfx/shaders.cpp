#include "engine/gfx/shaders.h"

namespace eng::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec3 iScale;
layout(location = 4) in vec4 iRotation;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;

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
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 outColor;

void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * max(dot(n, -uLightDirection), 0.0));
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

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
        {"mesh", kMeshVertex, kMeshFragment},
        {"sky", kSkyVertex, kSkyFragment},
        {"effect", kEffectVertex, kEffectFragment},
        {"interface", kUiVertex, kUiFragment},
    };
    return programs;
}

}  // namespace eng::shaders
