#pragma once
// A dark soft disc under a vehicle, cast straight down onto whatever is below (road, ramp, terrain). The
// object's own meshes never receive it.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class BlobShadow final : public Component {
 public:
  float radius = 1.8f;
  float opacity = 0.55f;
  Vector3 offset{0, 0, 0};  // from the object's position to the disc's centre, in its local space
  float maxDistance = 4;    // how far below the centre surfaces still darken; it fades out with distance

  Vector3 Centre() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cr
