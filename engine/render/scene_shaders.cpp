/*
 * Builds the GLSL source text of the mesh, blob-shadow and sky programs; nothing is compiled here.
 * For the mesh and shadow stages, Header supplies the version, the switches and the fog function,
 * and the stage's body is appended, with the blob function in between for fragment stages. The two
 * stages of a mesh program must be asked for with the same blobSlots and pixelFog, because both
 * declare vEye under a condition on those values. The sky's two strings are complete shaders and
 * are returned as they stand.
 */
#include "engine/render/scene_shaders.h"

namespace cr {

namespace {

// Both stages: fog by the distance from the camera, eased in and out between the range's ends.
const char* kFog = R"(
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Fogged(vec3 color, vec3 eye) {
  if (!uFog) return color;
  float f = clamp((length(eye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  return mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
}
)";

// The model matrix arrives as rows, so each world coordinate is one dot product and its last row
// is taken as 0, 0, 0, 1. Emissive is added after the lighting and before the fog, so shade never
// dims it but distance does. With a vertex alpha of 0.25, a channel of 0.8 lit down to 0.2 ends at
// 0.2 * 0.25 + 0.8 * 0.75 = 0.65.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;  // the model matrix's rows
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iNormal0;  // the normal matrix's columns; iNormal0.w: unlit
layout(location = 7) in vec4 iNormal1;
layout(location = 8) in vec4 iNormal2;
layout(location = 9) in vec4 iBase;
layout(location = 10) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
invariant gl_Position;
#if PIXEL_FOG || BLOBS > 0
out vec3 vEye;  // from the camera to the point: exact when interpolated, so fog holds on huge triangles
#endif
out vec4 vColor;  // lit colour plus emissive (and fog, unless PIXEL_FOG), alpha
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
  mat3 normalMatrix = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz);
  // The vertex colour's alpha is how much light and shade it takes: below 1 it glows (lamps, lit windows).
  vec4 base = vec4(aColor.rgb, 1.0) * iBase;
  vec3 color = base.rgb;
  if (iNormal0.w < 0.5) {
    vec3 n = normalize(normalMatrix * aNormal);
    float sun = max(dot(n, -uLightDirection), 0.0);
    // Hemisphere ambient: faces turned to the sky take its tint, faces turned down the ground's.
    float up = n.y * 0.5 + 0.5;
    vec3 ambient = uAmbient * mix(mix(uGroundColor, vec3(1.0), 0.55), mix(uSkyColor, vec3(1.0), 0.6), up);
    vec3 lit = color * (ambient + uLightColor * sun);
    color = mix(lit, max(lit, color), 1.0 - aColor.a);
  }
  color += iEmissive.rgb;
  vec3 eye = world.xyz - uCameraPosition;
#if PIXEL_FOG || BLOBS > 0
  vEye = eye;
#endif
#if !PIXEL_FOG
  color = Fogged(color, eye);
#endif
  vColor = vec4(color, base.a);
  gl_Position = uViewProjection * world;
}
)";

// The darkening of every blob in uBlobs at the point the eye vector reaches.
const char* kBlobShade = R"(
#if BLOBS > 0
uniform vec3 uCameraPosition;
uniform vec4 uBlobs[BLOBS];       // centre, radius
uniform vec2 uBlobShape[BLOBS];   // opacity, reach below the centre

float BlobShade(vec3 eye) {
  float light = 1.0;
  vec3 world = eye + uCameraPosition;
  for (int i = 0; i < BLOBS; ++i) {
    vec3 d = world - uBlobs[i].xyz;
    float below = -d.y;
    float reach = uBlobShape[i].y;
    float r = uBlobs[i].w * (1.0 + 0.25 * max(below, 0.0) / reach);
    float disc = 1.0 - smoothstep(0.35 * r, r, length(d.xz));
    float fade = 1.0 - clamp(below / reach, 0.0, 1.0);
    // Nothing above the disc (a quarter metre of slack for the road under the wheels), nothing past its reach.
    float inside = step(-0.25, below) * step(below, reach);
    light *= 1.0 - uBlobShape[i].x * disc * fade * inside;
  }
  return light;
}
#endif
)";

// Blob shade comes before the per-pixel fog, so distant shadows fade into the fog with the ground
// they lie on. The dither pattern splits the pixels exactly: pixel (1, 0) has inner 2, outer 0 and
// threshold 8.5 / 16 = 0.53, so uFade 0.5 keeps it and uFade -0.5 drops it. A uFade of 0 takes the
// second branch and drops every pixel, so a dithered program needs it set before drawing.
const char* kMeshFragment = R"(
#if PIXEL_FOG || BLOBS > 0
in vec3 vEye;
#endif
in vec4 vColor;
out vec4 fragColor;

#if DITHER
// Part of the pixels by a 4x4 ordered pattern: uFade > 0 keeps those whose threshold is at least uFade (the
// chunk fading out), uFade < 0 those below -uFade (its stand-in fading in), so the two fill the screen between
// them.
uniform float uFade;
bool Dropped() {
  ivec2 p = ivec2(gl_FragCoord.xy) & 3;
  int inner = ((p.x ^ p.y) & 1) << 1 | (p.y & 1);
  int outer = (((p.x >> 1) ^ (p.y >> 1)) & 1) << 1 | ((p.y >> 1) & 1);
  float threshold = (float(inner * 4 + outer) + 0.5) / 16.0;
  return uFade > 0.0 ? threshold < uFade : threshold >= -uFade;
}
#endif

void main() {
#if DITHER
  if (Dropped()) discard;
#endif
  vec3 color = vColor.rgb;
#if BLOBS > 0
  color *= BlobShade(vEye);
#endif
#if PIXEL_FOG
  color = Fogged(color, vEye);
#endif
  fragColor = vec4(color, vColor.a);
}
)";

// The shadows laid over the opaque pass: the same positions as the mesh program (invariant, so the depth
// test's EQUAL holds) and only the darkening, which the blend multiplies into the frame.
const char* kShadeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
invariant gl_Position;
out vec3 vEye;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
  vEye = world.xyz - uCameraPosition;
  gl_Position = uViewProjection * world;
}
)";

// Writes the light that is left as grey, 1 where no blob reaches, which a multiplying blend leaves
// unchanged. Straight below a blob of opacity 0.5, halfway down its reach, the factor is 1 - 0.5 *
// 0.5 = 0.75; two such blobs multiply to 0.56. With BLOBS at 0 the function called here does not
// exist and the shader would not compile.
const char* kShadeFragment = R"(
in vec3 vEye;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(BlobShade(vEye)), 1.0); }
)";

// The ray through each corner, from the camera: (far - camera * w) is linear across the screen where
// far / w - camera is not, and normalising takes out w, so it is interpolated and only normalised per pixel.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
  gl_Position = vec4(p, 0.99999, 1.0);
}
)";

// The gradient's curves are square roots (one instruction, where pow is a log and an exp); the sun's disc
// and glow are worked out only near it.
const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float up = sqrt(abs(dir.y));
  vec3 color = mix(uHorizonColor, dir.y >= 0.0 ? uSkyColor : uGroundColor, dir.y >= 0.0 ? up : sqrt(up));
  float sun = dot(dir, -uLightDirection);
  if (sun > 0.5) {
    float s2 = sun * sun, s10 = s2 * s2 * s2 * s2 * s2;
    color += uLightColor * (0.9 * pow(sun, 900.0) + 0.18 * s10);
  }
  fragColor = vec4(color, 1.0);
}
)";

// The version line has to come first in a GLSL source. All three switches are defined even when
// off, since the bodies test their values with #if.
std::string Header(int blobSlots, bool pixelFog, bool dither = false) {
  return "#version 330 core\n#define BLOBS " + std::to_string(blobSlots) + "\n#define PIXEL_FOG " +
         (pixelFog ? "1" : "0") + "\n#define DITHER " + (dither ? "1" : "0") + "\n" + kFog;
}

}  // namespace

// Takes no dither flag: the pattern depends only on the fragment's screen position.
std::string MeshVertexSource(int blobSlots, bool pixelFog) { return Header(blobSlots, pixelFog) + kMeshVertex; }
// The blob function goes ahead of the body because GLSL needs it declared before main calls it.
// Its uCameraPosition has the same type as the vertex stage's, so the linked program has one
// uniform for both.
std::string MeshFragmentSource(int blobSlots, bool pixelFog, bool dither) {
  return Header(blobSlots, pixelFog, dither) + kBlobShade + kMeshFragment;
}
// The position arithmetic must stay the same as in kMeshVertex: invariant promises equal depths
// only for equal computations, so a change to one needs the same change in the other.
std::string ShadeVertexSource(int blobSlots) { return Header(blobSlots, false) + kShadeVertex; }
std::string ShadeFragmentSource(int blobSlots) { return Header(blobSlots, false) + kBlobShade + kShadeFragment; }
// The corners (-1, -1), (3, -1) and (-1, 3) come from gl_VertexID, so the draw is three vertices
// with no attributes.
const char* SkyVertexSource() { return kSkyVertex; }
const char* SkyFragmentSource() { return kSkyFragment; }

}  // namespace cr
