#pragma once
// A road strip along a centre line: a flat top of `width` (kerbs along both edges and a dashed centre line),
// banked per point, with sides and a bottom `thickness` below so that it is a closed solid. An open line gets
// end caps. Texture coordinates: u across (0 at the left edge, 1 at the right), v along (distance / width).
#include <string>
#include <vector>

#include "engine/core/mesh.h"

namespace cr::procedural {

struct RibbonParams {
  std::vector<Vector3> centre;     // at least 2 points (3 for a closed loop), no two in a row equal
  bool closed = false;             // the last point joins the first
  float width = 10.f;              // across the top
  std::vector<float> widths;       // per point; overrides `width` when it has one entry per point
  std::vector<float> bankDegrees;  // empty, one for all, or one per point; positive lowers the right edge
  float thickness = 0.5f;          // 0: the top surface only (not closed)
  float kerbWidth = 0.6f;          // 0: no kerbs
  float stripeLength = 2.f;        // length of each kerb stripe and centre dash
  Color surface{0.27f, 0.29f, 0.35f, 1};
  Color kerb{0.91f, 0.27f, 0.24f, 1};
  Color kerbAlt{1, 1, 1, 1};
  Color line{1, 1, 1, 1};  // centre dashes; set alpha 0 for none
  Color side{0.2f, 0.21f, 0.26f, 1};
};

// Empty with `error` when the parameters cannot make a strip (too few points, a repeated point, width <= 0).
Mesh Ribbon(const RibbonParams& params, std::string& error);

// The frame of the strip at each centre point: right and up directions after banking.
struct RibbonFrame {
  Vector3 position, forward, right, up;
  float width;
  float distance;  // along the centre line from the first point
};
std::vector<RibbonFrame> RibbonFrames(const RibbonParams& params);

}  // namespace cr::procedural
