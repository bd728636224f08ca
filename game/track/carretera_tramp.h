#pragma once
// A road section that sends traps along its local x axis once a car drives onto it: a car's
// "ColliderBottom" entering the section's trigger volume starts two slots, each running a copy of the left or
// the right trap template (drawn at random) from the start line to the end line at `speed`. An arriving trap
// is destroyed and, while canInstan holds, replaced at once in its slot from the start line, so a stream
// keeps coming until a CarreteraTramp2 further on switches the replacing off. Slot 2's first trap starts 64
// units further along +x, so the first pair runs staggered.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "game/track/shuttle.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class CarreteraTramp : public cr::Behaviour {
 public:
  static constexpr float kLeftTrapY = -0.25f;   // local height of a left-template trap
  static constexpr float kRightTrapY = -0.75f;  // and of a right-template one
  static constexpr float kSecondSlotHeadStart = 64;

  // Scene data.
  cr::Ref<cr::GameObject> trampaIzq;  // template of the left trap
  cr::Ref<cr::GameObject> trampaDer;  // template of the right trap
  float startX = 0;                   // start line of every run, local x
  float endX = 0;                     // end line, local x
  float Zpos = 0;                     // local z of every run
  float speed = 1;                    // of every trap

  bool canInstan = true;  // arriving traps are replaced; CarreteraTramp2 clears it

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(cr::Collider& other) override;

  // Slot 1 / slot 2 gets a new trap and starts its run; `first` marks the pair the trigger makes.
  void instanciarTrampa();
  void instanciarTrampa2(bool first);

  // The trap running in slot 1 or 2, or null.
  cr::GameObject* trap(int slot) const;

 private:
  struct Slot {
    ShuttleRun run;
    bool move = false;
    cr::Ref<cr::GameObject> trampaGenerada;
  };
  void Spawn(Slot& slot, float fromX);
  void Step(Slot& slot, bool second);

  Slot slot1_, slot2_;
};

void RegisterCarreteraTramp(cr::TypeRegistry& types);
