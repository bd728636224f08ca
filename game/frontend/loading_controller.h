#pragma once
// The loading screen "Loading", the only way into the race: it loads "Level1" in the background with the
// switch held back, shows the progress as a whole percentage on a label and a bar, and lets the race in once
// the load is ready (shown as 100%, never 90-99). It keeps the time scale at 1, so a retry from a paused race
// still loads, and it ignores the back key.
#include <memory>

#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
struct AsyncOperation;
class Slider;
class Text;
class TypeRegistry;
}  // namespace cr

class LoadingController : public cr::Behaviour {
 public:
  std::shared_ptr<cr::AsyncOperation> ao;  // the load of "Level1"
  cr::Ref<cr::Text> progressText;
  cr::Ref<cr::Slider> progressBar;  // 0 to 100

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  cr::Routine LoadGame();

 private:
  void Show(int percent);
};

void RegisterLoadingController(cr::TypeRegistry& types);
