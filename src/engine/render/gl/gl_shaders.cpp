/*
 * GLSL sources for three passes: depth from the sun, shaded meshes, and the sky. The shadow pass
 * and the mesh vertex shader take the same uShadowViewProj, so depth written by the first can be
 * compared in the second. Mesh attribute locations 0 to 3 match the layout set in
 * GlMeshCache::upload(). The mesh and sky shaders both finish with a square root, so a given
 * linear colour looks the same in fog and in sky.
 */
#include "engine/render/gl/gl_shaders.h"

namespace velox::glsl {

// The shadow lookup point is pushed along the normal by 0.5 times uShadowOffset when the face
// meets the light head on and by 3 times when it is edge on. A zero normal gives no push instead
// of a division by zero. The shadow position skips the divide by w, which holds because
// GlShadowMap::fit() is orthographic; the final scale and shift take -1..1 to the 0..1 of texture
// space.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowViewProj;
uniform float uShadowOffset; // metres along the normal, against shadow acne
uniform vec3 uLightDir;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
out vec3 vShadowPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    vUv = aUv;
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    // Faces the sun grazes need the most push.
    float cosine = abs(dot(n, uLightDir));
    float offset = uShadowOffset * (0.5 + 2.5 * sqrt(max(1.0 - cosine * cosine, 0.0)));
    vShadowPos = (uShadowViewProj * vec4(world.xyz + n * offset, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit, and shadows reach full strength 1/12 of the map in
// from its border. The normal is flipped on back faces so both sides of a thin surface can be lit.
// Soft quads are fully opaque to a radius of 0.22 and gone at 0.5, the circle that touches the
// quad's sides. Halfway through the fog range k is 0.5 and the blend is already 0.75.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
in vec3 vShadowPos;
uniform vec4 uColour;
uniform bool uLit;
uniform bool uTextured;
uniform bool uSoft;        // round, soft-edged quads (particles)
uniform sampler2D uTex;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColour; // linear
uniform vec3 uAmbient;     // linear
uniform vec3 uEye;
uniform bool uFog;
uniform vec3 uFogColour;   // linear
uniform vec2 uFogRange;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uShadowTaps;
out vec4 outColour;
// Gamma 2 (a square and a square root) stands in for the screen's 2.2: close, and cheap
// on a software renderer.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toScreen(vec3 c) { return sqrt(max(c, 0.0)); }
float sunVisible() {
    vec3 p = vShadowPos;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered tap (the map's own 2 x 2 comparison), or four for softer edges.
    float s;
    if (uShadowTaps < 4) {
        s = texture(uShadowMap, p);
    } else {
        float d = uShadowTexel * 0.75;
        s = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z)) +
                    texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z)));
    }
    // Fade out toward the edge of the covered square so its border never shows.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, s, fade);
}
void main() {
    vec4 base = vColour * uColour;
    if (uTextured) base *= texture(uTex, vUv);
    if (uSoft) { // a soft ball, lit from above
        float r = length(vUv - vec2(0.5));
        base.a *= 1.0 - smoothstep(0.22, 0.5, r);
        base.rgb *= 0.8 + 0.3 * vUv.y - 0.2 * r;
    }
    vec3 albedo = toLinear(base.rgb);
    vec3 c = albedo;
    if (uLit) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        if (uShadows && diffuse > 0.0) diffuse *= sunVisible();
        // Sky light from above, a little less bounced up from the ground.
        vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
        c = albedo * (ambient + uLightColour * diffuse);
    }
    if (uFog) {
        float k = clamp((length(vWorld - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.01), 0.0, 1.0);
        c = mix(c, uFogColour, k * (2.0 - k)); // eases in, so the horizon melts into the sky
    }
    outColour = vec4(toScreen(c), base.a);
}
)";

// Places vertices without the normal offset: the push is applied on the lookup side, in
// kMeshVertex.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uShadowViewProj;
void main() { gl_Position = uShadowViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Depth is written by the fixed pipeline, so no colour output is needed.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole -1..1 square. Its depth is exactly 1.0, so with depth testing on, GL_LESS would
// reject it against a buffer cleared to 1.0, while GL_LEQUAL lets it pass.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the difference between the pixel's unprojected far and near points, so the eye
// position is not needed. The square root hurries the gradient: at dir.y 0.25 the colour is
// already halfway to the zenith, and straight down it is 0.75 of the horizon. The glow adds the
// 16th and 128th powers of the cosine to the sun, a wide halo and a tight one.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;     // linear
uniform vec3 uHorizon;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColour;  // linear
uniform bool uSun;
out vec4 outColour;
void main() {
    vec4 nearP = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 horizon = uHorizon, zenith = uZenith;
    vec3 c = mix(horizon, zenith, sqrt(up));
    if (dir.y < 0.0) c = horizon * (1.0 + dir.y * 0.25); // below the horizon: a little darker haze
    if (uSun) {
        float s = max(dot(dir, uSunDir), 0.0);
        float s4 = s * s * s * s, s16 = s4 * s4 * s4 * s4;
        c += uSunColour * (s16 * 0.14 + s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * 0.3); // glow around the sun
        c = mix(c, uSunColour * 3.0, smoothstep(0.99955, 0.99975, s)); // its disc
    }
    outColour = vec4(sqrt(c), 1.0);
}
)";

} // namespace velox::glsl
