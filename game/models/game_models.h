#pragma once
// The game's models in the engine's shape catalogue: the vehicles' parts, the trees and rocks, and the track
// pieces (start arch, barrier, bridge, ramp, elevator, container, traffic cone). Scenes name them in a
// ProceduralMesh's `shape` and circuits in their `scenery`.
namespace cr::procedural {
class ShapeCatalogue;
}

// Adds every model of the game to `shapes` (the runtime's catalogue), beside the engine's primitives.
void RegisterGameModels(cr::procedural::ShapeCatalogue& shapes);
