#pragma once
// The achievements screen "Achievements": one picture per achievement, earned or locked, set once when the
// screen starts from the "logro"+N keys (only 1 counts as earned). It follows the length of `logros`.
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class Image;
class TypeRegistry;
}  // namespace cr

class ControlsController : public cr::Behaviour {
 public:
  std::vector<cr::Ref<cr::Image>> logros;  // index = achievement number
  std::vector<cr::SpritePtr> activos;      // earned pictures
  std::vector<cr::SpritePtr> locked;       // locked pictures

  void Start() override;
  void Update() override;  // the back key calls onBack

  void onBack();  // to the main menu

 private:
  void cargar();
};

void RegisterControlsController(cr::TypeRegistry& types);
