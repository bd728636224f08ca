#pragma once
// A road section that sends traps along its local x axis once a car drives onto it: a car's
// "ColliderBottom" entering the section's trigger volume starts two slots, each running a copy of the left or
// the right trap template (drawn at random) from the start line to the end line at `speed`. An arriving trap
// is destroyed and, while canInstan holds, replaced at once in its slot from the start line, so a stream
// keeps coming until a CarreteraTramp2 further on switches the replacing off. Slot 2's first trap starts 64
// units further along +x, so the first pair runs staggered.
//
// A trap never appears on a car, nor just in front of one: the next car through leaves a running pair alone
// (only an empty slot gets a trap), and a trap whose lane holds a car at its start takes the other lane, or,
// with both held, waits in its slot until one is clear. The cars are the scene's "ColliderBottom" objects, noted
// each time one enters the trigger.
#include <vector>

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
  // A trap's start is held while a car's bottom collider is this close to the trap's blocks: beside them
  // (half a car's width and a margin), past them (half a car's length) or coming up behind them (a car this
  // close would hit the trap before it could react).
  static constexpr float kClearAcross = 1.5f;
  static constexpr float kClearAhead = 2.5f;
  static constexpr float kClearBehind = 10;
  static constexpr float kClearHeight = 3;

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
  // Slot 1 or 2 is waiting for its start to clear of cars.
  bool waiting(int slot) const;

 private:
  struct Slot {
    ShuttleRun run;
    bool move = false;
    cr::Ref<cr::GameObject> trampaGenerada;
    bool waiting = false;    // a trap is due but its start holds a car
    bool replacing = false;  // that trap replaces an arrived one: the switch-off cancels it
    bool right = false;      // the lane drawn for it
    float fromX = 0;         // and its start line
  };
  // The blocks of a lane's trap, in the section's space, relative to the copy's position.
  struct Footprint {
    cr::Vector3 min{0}, max{0};
    bool any = false;
  };
  void Spawn(Slot& slot, float fromX);
  void Place(Slot& slot);
  void Step(Slot& slot, bool second);
  Footprint FootprintOf(const cr::GameObject& tmpl) const;
  bool CarAt(bool right, float fromX);
  void FindCars();

  Slot slot1_, slot2_;
  Footprint lanes_[2];  // left, right
  bool lanesKnown_ = false;
  std::vector<cr::Ref<cr::GameObject>> cars_;  // the cars' bottom colliders in the scene
};

void RegisterCarreteraTramp(cr::TypeRegistry& types);
