#pragma once
// The GLSL of the 3D pass. A software rasterizer (llvmpipe) pays for every instruction of the fragment shader
// on every pixel, loops included, so the light and the fog are worked out per vertex (the models are
// flat-shaded: per vertex is per face), and the blob-shadow loop runs only where a blob can fall: a second
// pass over the receivers, cut to the screen around the blobs, compiled to the number of blobs it needs.
#include <string>

namespace cr {

// Where the per-instance attributes (InstanceData, eight vec4s) start; the mesh's own are 0-2.
inline constexpr int kInstanceAttribute = 3;
inline constexpr int kInstanceAttributes = 8;

// Triangles longer than this (metres, the sea's two) take their fog per pixel; the rest per vertex, where
// its error across a triangle is a small fraction of the fog's range.
inline constexpr float kPixelFogEdge = 60;

// The mesh program with room for `blobSlots` blob shadows (0 compiles the loop out), fogged per pixel or per
// vertex (a fragment shader that only writes the interpolated colour, where there are no blobs); `dither`
// draws only part of the pixels, by its uFade, for a chunk crossing over to its stand-in.
std::string MeshVertexSource(int blobSlots, bool pixelFog);
std::string MeshFragmentSource(int blobSlots, bool pixelFog, bool dither = false);

// The blob shadows alone (`blobSlots` of at least 1), multiplied into the frame where the depth is equal.
std::string ShadeVertexSource(int blobSlots);
std::string ShadeFragmentSource(int blobSlots);

// One triangle over the whole screen at the far plane; the depth test keeps it behind every mesh.
const char* SkyVertexSource();
const char* SkyFragmentSource();

}  // namespace cr
