#pragma once
// A vehicle's camera switcher: exactly one of `cameras` is active, and changeCamera steps to the next,
// wrapping after the last. Every race starts on camera 0.
#include <vector>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class CamerasController : public cr::Behaviour {
 public:
  std::vector<cr::Ref<cr::GameObject>> cameras;  // scene data, in switching order

  void Awake() override;
  void Start() override;

  void changeCamera();
  void refreshCamera();

  int current() const { return cameraActual; }

 private:
  int cameraActual = 0;
};

void RegisterCamerasController(cr::TypeRegistry& types);
