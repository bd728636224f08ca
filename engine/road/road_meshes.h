#pragma once
// The meshes of a circuit, in the circuit root's space: what is drawn and the lighter meshes the physics
// collides with. Normals decide the front of each triangle (see mesh.h), so winding is free.
#include "engine/core/mesh.h"
#include "engine/road/centre_line.h"

namespace cr::road {

// Half the road plus a verge: where the barriers' inner faces stand.
inline float BarrierOffset(const CircuitData& data, const RoadSample& s) { return s.width * 0.5f + data.verge; }
// The road surface's height `across` metres right of the centre (in plan).
float SurfaceHeight(const RoadSample& s, float across);

// Asphalt, kerbs on the curves (edge lines on the straights), a dashed centre line and the verges.
Mesh RoadSurface(const CircuitData& data, const CentreLine& line);
// The same surface as two triangles a section: what the wheels' rays hit.
Mesh RoadCollider(const CircuitData& data, const CentreLine& line);
// A smooth striped wall along both verges' outer edges.
Mesh Barriers(const CircuitData& data, const CentreLine& line);
// The walls' inner faces and tops, taller than drawn so a car never climbs over.
Mesh BarrierCollider(const CircuitData& data, const CentreLine& line);

}  // namespace cr::road
