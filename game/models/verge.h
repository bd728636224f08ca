#pragma once
// What stands along a circuit's verge besides trees and rocks: grandstands, flags, billboards, corner
// chevrons, tyre stacks, bushes, palms, cacti, snowy pines, cabins, city blocks and street lamps. Each stands
// with its pivot on the ground; those that face the road face -x (place them on the right with no turn, on
// the left turned 180). `seed` varies them.
#include "engine/core/mesh.h"

namespace cr::models {

// Stepped seats full of spectators under a roof on posts; 16 m long.
Mesh Grandstand(int seed, const Color& seats, const Color& roof);
// A pole with a flag in two colours.
Mesh Flag(int seed, const Color& cloth, const Color& band);
// A billboard on two legs, its boards in two colours with a bright band; faces -x.
Mesh Billboard(int seed, const Color& board, const Color& band);
// A corner chevron board: white arrows on a colour; faces -x.
Mesh Chevron(const Color& board, const Color& arrow);
// Three tyres stacked, the top one painted.
Mesh TyreStack(int seed, const Color& paint);
// A low cluster of leafy balls.
Mesh Bush(int seed, const Color& leaves);
// A palm leaning over, its fronds fanned out.
Mesh PalmTree(int seed, const Color& fronds, const Color& trunk);
// A saguaro with two arms.
Mesh Cactus(int seed, const Color& color);
// A pine under snow.
Mesh SnowPine(int seed, const Color& needles, const Color& snow);
// A small house with a pitched roof and lit windows.
Mesh Cabin(int seed, const Color& walls, const Color& roof);
// A city block with rows of lit windows; the seed sets its height (12 to 40 m).
Mesh Tower(int seed, const Color& walls, const Color& windows);
// A street lamp with a glowing head.
Mesh LampPost(const Color& pole, const Color& light);

}  // namespace cr::models
