/*
 * Holds the GLSL text for three families of programs: meshes, sprites and full-screen passes. The
 * two mesh sources have no version line and test macros such as PACKED, LIT, POINT_LIGHTS and
 * CELL_INSET, so whoever builds them must put both in front, with the same values for the two
 * stages, or their inputs and outputs no longer match. The other sources start with their own
 * version line. LIGHT_FUNCTIONS is joined in between raw strings by literal concatenation, which
 * gives meshes and sprites the same light curve: a peak of 0.8 stays, 1.0 becomes 0.9.
 */
#include "platform/gl/Shaders.h"

namespace platform::gl::shaders {

// Light above 1 would push painted texels to white and wash out their pattern. Past the knee the
// brightest channel is squeezed smoothly towards 1 and the others in proportion, so a torch or
// the noon sun brightens without bleaching and warm light stays warm.
// Without branches or exponentials: this runs for every lit fragment.
#define LIGHT_FUNCTIONS                                                                            \
    "vec3 Shoulder(vec3 light) {\n"                                                                \
    "    const float knee = 0.8;\n"                                                                \
    "    float peak = max(max(light.r, light.g), max(light.b, 1e-4));\n"                           \
    "    float over = max(peak - knee, 0.0) / (1.0 - knee);\n"                                     \
    "    float squeezed = min(peak, knee) + (1.0 - knee) * over / (1.0 + over);\n"                 \
    "    return light * (squeezed / peak);\n"                                                      \
    "}\n"

// The mesh program is built in variants (MeshProgramKey): the software rasteriser runs both
// sides of a branch on a uniform, so each variant carries only what its surfaces need. Where
// no point light reaches a draw, its light is the same over each flat face and is worked out per
// vertex; a variant with point lights lights every pixel.
const char* const kMeshVertex = R"(
#if PACKED
// engine::PackedVertex, read as integers: the model matrix carries the positions' scale; the
// normal is octahedral over +-127; uv is an atlas cell and the position within it, in cells.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aNormal;
layout(location = 2) in vec4 aCellUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aWave; // how far the vertex follows the bob, 0 to 1
uniform float uCellSize;
vec3 Normal() {
    vec2 e = aNormal * (1.0 / 127.0);
    vec3 n = vec3(e, 1.0 - abs(e.x) - abs(e.y));
    if (n.z < 0.0)
        n.xy = (1.0 - abs(e.yx)) * vec2(e.x >= 0.0 ? 1.0 : -1.0, e.y >= 0.0 ? 1.0 : -1.0);
    return normalize(n);
}
// As the float form sums them: the cell's corner, then the cells within.
vec2 Uv() { return aCellUv.xy * uCellSize + aCellUv.zw * uCellSize; }
#else
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
const float aWave = 1.0;
vec3 Normal() { return aNormal; }
vec2 Uv() { return aUv; }
#endif
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform; // xy scale, zw offset
uniform float uWave;
uniform float uTime;
uniform vec3 uCameraPosition;
#define NEEDS_WORLD (LIT && POINT_LIGHTS) || FRESNEL
#if NEEDS_WORLD
out vec3 vWorld;
#endif
out float vDistance; // to the eye, for the fog: over a block's face it changes all but linearly
#if TEXTURED && CELL_UVS
// The cell, the same at every corner of a face, and the place on it: interpolated apart, the
// place stays small and keeps its precision.
flat out vec2 vCell;
out vec2 vPlace;
#elif TEXTURED
out vec2 vUv;
#endif
#if VERTEX_COLORS
out vec4 vColor;
#endif
#if LIT && POINT_LIGHTS
out vec3 vNormal;
#elif LIT
uniform float uWrap;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vLight;
)" LIGHT_FUNCTIONS R"(
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec2 uv = Uv() * uUvTransform.xy + uUvTransform.zw;
#if WAVE
    world.y += sin(uTime * 1.7 + world.x * 0.9 + world.z * 0.7) * uWave * aWave;
    uv += vec2(uTime * 0.03, uTime * 0.017);
#endif
#if NEEDS_WORLD
    vWorld = world.xyz;
#endif
    vDistance = length(world.xyz - uCameraPosition);
#if TEXTURED && CELL_UVS
    vCell = aCellUv.xy;
    vec2 place = aCellUv.zw;
    // A face's place runs from 0 at one edge to its width at the other. Drawn a hair inside, a
    // pixel on its edge never rounds past it into the far side of the repeated cell.
    vPlace = place + mix(vec2(-CELL_INSET), vec2(CELL_INSET), lessThan(place, vec2(0.5)));
#elif TEXTURED
    vUv = uv;
#endif
#if VERTEX_COLORS
    vColor = aColor;
#endif
#if LIT && POINT_LIGHTS
    vNormal = uNormalMatrix * Normal();
#elif LIT
    vec3 n = normalize(uNormalMatrix * Normal());
    float facing = dot(n, -uSunDirection);
    float diffuse = mix(max(facing, 0.0), abs(facing) * 0.5 + 0.5, uWrap);
    // A sun of intensity 1 adds 60 % of its colour on a surface facing it.
    vLight = Shoulder(uAmbient + uSunColor * (diffuse * 0.6));
#endif
    gl_Position = uViewProjection * world;
}
)";

// The order of the steps matters: texture and vertex colour settle the alpha first, the alpha test
// uses it, then come light, the water mirror and last the fog, which covers them all. At half a
// point light's range t2 is 0.25, so the falloff is 0.5625 / 5, about 0.11. With fog from 20 to
// 100, a distance of 60 keeps half of the colour; under ALPHA_OVER_SKY an alpha of 0.5 halves that
// again to a quarter. Water turns opaque as the fog closes, so that nothing beneath it shows
// through at full fog.
const char* const kMeshFragment = R"(
#define NEEDS_WORLD (LIT && POINT_LIGHTS) || FRESNEL
#if NEEDS_WORLD
in vec3 vWorld;
#endif
in float vDistance;
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if TEXTURED && CELL_UVS
flat in vec2 vCell;
in vec2 vPlace;
// The atlas cell repeated over the place. The mip level comes from the place before the repeat:
// its jumps at the cells' edges would otherwise pick the smallest level along every edge.
// A place a hair below a whole number (inside a face over several cells) has a fraction so near
// 1 that the cell plus it rounds up to the next cell's first texel: held a hair inside the cell,
// it keeps the cell's last texel at every level.
uniform float uCellSize;
vec4 SampleCells() {
    vec2 within = clamp(fract(vPlace), vec2(CELL_INSET * 0.5), vec2(1.0 - CELL_INSET * 0.5));
    return textureGrad(uTexture, (vCell + within) * uCellSize, dFdx(vPlace) * uCellSize,
                       dFdy(vPlace) * uCellSize);
}
#elif TEXTURED
in vec2 vUv;
#endif
#if VERTEX_COLORS
in vec4 vColor;
#endif
uniform vec4 uColor;
uniform float uCutoff;
uniform float uFresnel;    // a level water surface: how strongly it mirrors the sky
uniform float uFog;        // 1: the fog applies, 0: it does not
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
#if LIT && POINT_LIGHTS
in vec3 vNormal;
uniform float uWrap;       // 1: light wraps round (thin cut-outs lit from both sides)
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uPointPositionRange[POINT_LIGHTS]; // position, 1 / range squared
uniform vec3 uPointColor[POINT_LIGHTS];
)" LIGHT_FUNCTIONS R"(
#elif LIT
in vec3 vLight;
#endif
out vec4 outColor;
void main() {
    vec4 colour = uColor;
#if TEXTURED && CELL_UVS
    colour *= SampleCells();
#elif TEXTURED
    colour *= texture(uTexture, vUv);
#endif
#if VERTEX_COLORS
    colour *= vColor;
#endif
#if ALPHA_TEST
    if (colour.a < uCutoff)
        discard;
#endif
#if LIT && POINT_LIGHTS
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uSunDirection);
    float diffuse = mix(max(facing, 0.0), abs(facing) * 0.5 + 0.5, uWrap);
    vec3 light = uAmbient + uSunColor * (diffuse * 0.6);
    // Each light falls smoothly to nothing at its range, brightest close to it but never a hard
    // spot: with t the distance over the range, (1 - t^2)^2 / (1 + 16 t^2), which needs no root.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float distance2 = dot(toLight, toLight);
        float t2 = distance2 * uPointPositionRange[i].w;
        float window = max(1.0 - t2, 0.0);
        float falloff = window * window / (1.0 + 16.0 * t2);
        float towards = dot(n, toLight) * inversesqrt(max(distance2, 1e-8));
        float lambert = mix(max(towards, 0.0), 1.0, 0.35 + uWrap * 0.4);
        light += uPointColor[i] * (falloff * lambert);
    }
    colour.rgb *= Shoulder(light);
#elif LIT
    colour.rgb *= vLight;
#endif
#if FRESNEL
    // Looking across water rather than into it, the surface mirrors the sky.
    float eye = length(uCameraPosition - vWorld);
    float across = 1.0 - abs((uCameraPosition.y - vWorld.y) / max(eye, 1e-4));
    float across2 = across * across;
    float grazing = across2 * across2 * across * uFresnel; // the fifth power
    colour.rgb = mix(colour.rgb, uFogColor * 0.9 + colour.rgb * 0.25, grazing * 0.6);
    colour.a = mix(colour.a, 1.0, grazing);
    // A level surface may be one face across many blocks, over which the distance interpolated
    // from its corners runs far from the true one; the true one is at hand.
    float fogDistance = eye;
#else
    float fogDistance = vDistance;
#endif
    float keep = clamp((uFogRange.y - fogDistance) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    keep = mix(1.0, keep, uFog);
#if ALPHA_OVER_SKY
    // What blending over a sky of the fog colour would give.
    keep *= colour.a;
    colour.a = 1.0;
#endif
    colour.rgb = mix(uFogColor, colour.rgb, keep);
#if FRESNEL
    colour.a = mix(1.0, colour.a, keep);
#endif
    outColor = colour;
}
)";

// There is no model matrix: the CPU has already placed the corners, in world units for particles
// and world text, or in pixels for the overlay, and uViewProjection must suit whichever it is. The
// position is passed on unchanged for the fog distance, which has a meaning only in world units,
// so fog has to be off when the corners are pixels. The three inputs are the position, uv and
// colour of SpriteBatch's vertex.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// One program serves particles, glyphs and pictures, switched by integer uniforms that keep their
// values between draws, so each kind of draw has to set them again. For glyphs the red channel
// scales the alpha: coverage 0.5 under a vertex alpha of 0.8 gives 0.4. The discard limit lies
// below one step of an 8-bit channel, about 0.0039. Additive sprites fade in the fog through their
// alpha, because mixing in the fog colour would add that colour to the picture instead of letting
// the glow vanish.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uAlphaOnly;   // the texture's red channel is the coverage (glyphs)
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform int uAdditive;
uniform int uLit;         // smoke, rain and hearts take the scene's light; glows and text do not
uniform vec3 uAmbient;
uniform vec3 uSunColor;
out vec4 outColor;
)" LIGHT_FUNCTIONS R"(
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec4 colour = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
    if (colour.a < 0.003)
        discard;
    // A sprite faces the camera, not the sun: lit as a surface half turned to it.
    if (uLit != 0)
        colour.rgb *= Shoulder(uAmbient + uSunColor * 0.45);
    if (uFog != 0) {
        float distance = length(vWorld - uCameraPosition);
        float keep = clamp((uFogRange.y - distance) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        if (uAdditive != 0)
            colour.a *= keep;
        else
            colour.rgb = mix(uFogColor, colour.rgb, keep);
    }
    outColor = colour;
}
)";

// Vertices 0, 1 and 2 get the corners (0, 0), (2, 0) and (0, 2), which become (-1, -1), (3, -1)
// and (-1, 3) in clip space. Clipping cuts the triangle to the screen, where vUv runs from exactly
// 0 to 1 with 0 at the bottom left. A single triangle also avoids the diagonal seam of two. The
// draw must issue three vertices starting at 0, since the corners follow from gl_VertexID.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle that covers the screen; no vertex buffer needed.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Carries the scene to its destination with the colour unchanged. Alpha is written as 1, as in the
// other full-screen passes, so partial alpha that blending left in the scene target does not
// travel further.
const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 outColor;
void main() { outColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// The tint both multiplies the scene and adds a little of itself, so that black areas take on the
// colour too. With a white tint at full strength, a scene value of 0.5 becomes 0.5 * 1.15 + 0.08 =
// 0.655 and black becomes 0.08. uStrength fades between the plain and the tinted scene; the alpha
// of uTint takes no part.
const char* const kTintFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec4 uTint;
uniform float uStrength;
out vec4 outColor;
void main() {
    vec3 scene = texture(uScene, vUv).rgb;
    vec3 tinted = scene * uTint.rgb * 1.15 + uTint.rgb * 0.08;
    outColor = vec4(mix(scene, tinted, uStrength), 1.0);
}
)";

// Rows shift sideways by a wave along y and columns shift up or down by a wave along x. uAmount is
// the largest shift as a fraction of the picture: 0.01 moves a pixel by up to about 19 on a width
// of 1920. The clamp holds the shifted lookup inside the picture at its borders. The ripple is a
// product of two sines, so the brightness stays within 0.95 to 1.05 of the scene; it does not
// depend on uAmount and remains when that is 0.
const char* const kUnderwaterFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uTime;
uniform float uAmount;
uniform float uFrequency;
out vec4 outColor;
void main() {
    vec2 wobble = vec2(sin(vUv.y * uFrequency + uTime * 2.1), cos(vUv.x * uFrequency * 0.8 + uTime * 1.7));
    vec2 uv = clamp(vUv + wobble * uAmount, vec2(0.001), vec2(0.999));
    vec3 scene = texture(uScene, uv).rgb;
    // Light ripples: caustic-like brightening that drifts with time.
    float caustic = sin(uv.x * 40.0 + uTime * 1.3) * sin(uv.y * 34.0 - uTime * 1.1);
    outColor = vec4(scene * (1.0 + caustic * 0.05), 1.0);
}
)";

// Each layer divides the screen into cells that are square in pixels, which is why y is divided by
// the aspect: 9 columns at 16:9 give about 5 rows. Adding time to cellY moves the pattern down the
// screen. The hashes take only the column, the layer and the whole part of cellY, so a drop keeps
// its size and its presence while it slides. Drops and trails do not paint a colour; they shift
// the scene lookup, and shine adds a highlight. Both are scaled by uStrength, so at 0 the drops
// disappear.
const char* const kWaterDropsFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uTime;
uniform float uStrength; // 1 at full drops, falling to 0 as the drops dry
uniform float uAspect;
out vec4 outColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec2 offset = vec2(0.0);
    float shine = 0.0;
    // Columns of drops; each column's drop slides down at its own speed and restarts.
    for (int layer = 0; layer < 2; ++layer) {
        float columns = layer == 0 ? 9.0 : 15.0;
        vec2 grid = vec2(vUv.x * columns, vUv.y * columns / uAspect);
        float column = floor(grid.x);
        float speed = 0.25 + Hash(vec2(column, float(layer))) * 0.35;
        float cellY = grid.y + uTime * speed * columns / uAspect * 0.2 + Hash(vec2(column, 7.0)) * 10.0;
        vec2 cell = vec2(fract(grid.x), fract(cellY)) - 0.5;
        float present = step(0.35, Hash(vec2(column, floor(cellY))));
        vec2 shape = cell * vec2(1.0, 1.6);
        float radius = 0.22 + Hash(vec2(floor(cellY), column)) * 0.12;
        float inside = (1.0 - smoothstep(radius * 0.8, radius, length(shape))) * present;
        offset += shape * inside * 0.06;
        shine += inside * smoothstep(0.1, -0.2, shape.y + shape.x) * 0.25;
        // The wet trail the drop leaves above itself.
        float trail = (1.0 - smoothstep(0.02, 0.07, abs(cell.x))) * step(0.0, cell.y) * present;
        offset += vec2(cell.x, 0.0) * trail * 0.02;
    }
    vec2 uv = clamp(vUv - offset * uStrength, vec2(0.001), vec2(0.999));
    vec3 scene = texture(uScene, uv).rgb;
    outColor = vec4(scene + shine * uStrength, 1.0);
}
)";

} // namespace platform::gl::shaders
