#pragma once
// A circuit built from its data file while the scene loads (the data format is in circuit_data.h). Under the
// component's object, before any reference of the scene resolves (the meshes and colliders of the first five
// are made when the circuit first starts, so a circuit that stays inactive costs only its data, triggers,
// waypoints and grid):
//
//   road                      the drivable surface and verges, drawn, with a static MeshCollider (layer of the
//                             circuit's object, which the wheels' and hover rays hit)
//   Barriers                  smooth walls along both verges, with a low-friction MeshCollider
//   Ground, Water, Scenery    the land (with a coarse collider), the sea, trees, rocks and arches, drawn
//   <group>/<trigger>         trigger boxes across the road and verges, one parent per group, in file order
//   Waypoints/W000..          the racing line, in driving order (a closed loop)
//   Grid/Slot0..              the start slots on the road, facing the direction of travel
//
//   {"name": "Circuit0", "components": [{"type": "Circuit", "circuit": "circuits/circuit0.json",
//     "playerVehicles": ["gamecontroller/Car0", ...], "opponents": ["OpponentCar1", ...],
//     "needs": ["Checkpoints/Meta", ...]}]}
//
// `needs` names the triggers ("<group>/<name>") that what runs on the circuit cannot do without (a race never
// ends without its finish line): data without one of them is refused at load.
//
// The layout and scenery checks run at load for a circuit whose object (and every parent) the scene file
// leaves on; one left off is checked when it first starts, and a fault then ends the program the way a failed
// load does (SceneManager::onLoadError), with the same message.
//
// When the circuit's object starts (only an active circuit does), each of `playerVehicles` goes on slot 0 and
// opponent i on slot i + 1; a vehicle keeps its height: its world y then is how high above the slot it sits.
// The circuit belongs in a scene file: a copy made with Instantiate does not carry the built meshes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/road/centre_line.h"
#include "engine/scene/component.h"

namespace cr {

class GameObject;
namespace road {
struct CircuitData;
class NearestSample;
}  // namespace road

class Circuit : public Component {
 public:
  std::string circuit;  // asset path of the data ("circuits/circuit0.json")
  std::vector<Ref<GameObject>> playerVehicles;
  std::vector<Ref<GameObject>> opponents;
  std::vector<std::string> needs;  // triggers the data must have, "<group>/<name>"

  // Reads and checks the data and builds the objects; "" or the one-line error. Called by the scene loader.
  std::string Generate();
  void Start() override;

  // Puts `vehicle` on start slot `slot` (see above); false when there is no such slot.
  bool PlaceOnSlot(GameObject& vehicle, int slot) const;

  // The built centre line in the circuit's local space (null before Generate).
  const road::CentreLine* line() const { return line_.get(); }
  float lap() const { return line_ ? line_->lap : 0.f; }
  // How far along the lap the centre-line section nearest to a world point lies (0 when not built).
  float DistanceAlong(const Vector3& world) const;

 private:
  std::string GenerateObjects();
  bool CheckScenery(const road::CircuitData& data, const road::CentreLine& line, std::string& error);
  void MakeMeshes();                      // once, at the first Start
  void Fail(const std::string& message);  // logs it and ends the program as a failed load does

  std::shared_ptr<road::CentreLine> line_;
  std::shared_ptr<road::NearestSample> nearest_;  // over line_'s samples, for DistanceAlong
  std::shared_ptr<road::CircuitData> data_;       // from the load until the meshes are made
  bool checked_ = false;                          // the layout and scenery checks passed
};

}  // namespace cr
