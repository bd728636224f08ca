/*
 * Drives the circuit carousel from pos, the index into circuitos. Start restores it from the save
 * and loadCircuit publishes it to the global, the save, the picture and the time label. An arrow
 * starts Slide, which changes pos at once, animates the images over many frames and calls
 * loadCircuit only at the end. Between those moments pos and the published choice differ, and
 * sliding marks that gap for elegirLVL.
 */
#include "game/frontend/level_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/frontend/ui_place.h"
#include "game/race/race_text.h"
#include "game/state/best_time.h"
#include "game/state/game_facts.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

namespace {

// Entries of nombreCircuito whose positions are read as slots; they are not moved by the slide.
constexpr size_t kCentre = 3, kLeft = 4, kRight = 5;
constexpr float kSlideSpeed = 2000;  // canvas units per second of frame time
constexpr double kSlideStep = 0.02;

RectTransform* RectOf(const std::vector<Ref<Image>>& images, size_t i) {
  Image* image = images[i].Get();
  return image ? image->rectTransform() : nullptr;
}

// A missing image or transform counts as the origin, so a slide can still compute its targets.
Vector2 SlotOf(const std::vector<Ref<Image>>& images, size_t i) {
  RectTransform* r = RectOf(images, i);
  return r ? UiPosition(*r) : Vector2{0, 0};
}

void Place(const std::vector<Ref<Image>>& images, size_t image, size_t slot) {
  if (RectTransform* r = RectOf(images, image)) SetUiPosition(*r, SlotOf(images, slot));
}

void SetPicture(const std::vector<Ref<Image>>& images, size_t image, const SpritePtr& sprite) {
  if (Image* i = images[image].Get()) i->sprite = sprite;
}

}  // namespace

std::string LevelController::BestTimeText(const std::string& stored) {
  // The marker for no record is compared as text before parsing, so it is not shown as a real
  // time.
  if (stored == keys::kNoBestTime) return "--:--";
  // A damaged text would read as a best time of 00:00; it shows as no record instead.
  std::optional<float> parsed = ParseBestTime(stored);
  if (!parsed) return "--:--";
  return FormatRaceTime(*parsed);
}

void LevelController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
  // Both ends of the range are checked because pos is used as an index into circuitos without a
  // further test.
  pos = services().prefs().GetInt(keys::kLevelId, keys::kLevelIdDefault);
  // A stored position outside the circuits (a damaged save) opens on the first one.
  if (pos < 0 || pos >= Facts().circuitCount()) pos = 0;
  loadCircuit();
}

void LevelController::Update() {
  if (services().input.BackPressed()) onBack();
}

void LevelController::loadCircuit() {
  GlobalVars::circuito = pos;
  services().prefs().SetInt(keys::kLevelId, pos);
  SetPicture(nombreCircuito, 0, circuitos[static_cast<size_t>(pos)]);
  loadData(pos);
}

void LevelController::loadData(int32_t num) {
  if (Text* label = time.Get())
    label->text = BestTimeText(services().prefs().GetString(keys::CircuitTimeKey(num), keys::kNoBestTime));
}

void LevelController::ShowArrows(bool shown) {
  if (GameObject* right = flechaDer.Get()) right->SetActive(shown);
  if (GameObject* left = flechaIzq.Get()) left->SetActive(shown);
}

void LevelController::pulsaIzq() { StartRoutine(moverDerToIzq()); }
void LevelController::pulsaDer() { StartRoutine(moverIzqToDer()); }

Routine LevelController::moverDerToIzq() { return Slide(-1); }
Routine LevelController::moverIzqToDer() { return Slide(+1); }

// Right to left (step -1, the previous circuit): image 2 comes in from the right slot while image 0 leaves for
// the left one. Left to right (step +1, the next circuit) is the mirror with image 1.
Routine LevelController::Slide(int32_t step) {
  const size_t incoming = step < 0 ? 2 : 1;
  const size_t inSlot = step < 0 ? kRight : kLeft;
  const size_t outSlot = step < 0 ? kLeft : kRight;
  const size_t other = step < 0 ? 1 : 2;

  sliding = true;
  if (Text* label = time.Get()) label->text = "--:--";
  // pulsaIzq and pulsaDer start a slide without testing sliding, so the arrows stay hidden until
  // this one ends.
  ShowArrows(false);
  // After an earlier slide the centre is held by image 1 or 2 and image 0 stands in a side slot.
  // Giving image 0 the shown picture, and the centre place below, restores the starting
  // arrangement without changing what is in the centre.
  SetPicture(nombreCircuito, 0, circuitos[static_cast<size_t>(pos)]);
  const int32_t circuits = Facts().circuitCount();
  // Adding the count keeps the dividend from going negative, since % would then give a negative
  // index. With 5 circuits, 0 going back gives (0 - 1 + 5) % 5 = 4, and 4 going forward gives 10 %
  // 5 = 0.
  pos = (pos + step + circuits) % circuits;
  Place(nombreCircuito, 0, kCentre);
  SetPicture(nombreCircuito, incoming, circuitos[static_cast<size_t>(pos)]);
  Place(nombreCircuito, incoming, inSlot);
  Place(nombreCircuito, other, outSlot);

  for (;;) {
    // The transforms are looked up again after each wait, as an image may have gone meanwhile. A
    // missing incoming image ends the loop, and the closing steps still bring the arrows back.
    RectTransform* in = RectOf(nombreCircuito, incoming);
    RectTransform* out = RectOf(nombreCircuito, 0);
    const Vector2 centre = SlotOf(nombreCircuito, kCentre);
    if (!in || glm::length(UiPosition(*in) - centre) <= 1) break;
    // The step follows the current frame's time, not the 0.02 second wait: a 0.016 second frame
    // moves each image by up to 32 units.
    const float maxStep = services().time.deltaTime * kSlideSpeed;
    MoveUiToward(*in, centre, maxStep);
    if (out) MoveUiToward(*out, SlotOf(nombreCircuito, outSlot), maxStep);
    co_await WaitForSeconds(kSlideStep);
  }
  // The loop stops within one unit of the centre, so both images are put exactly on their slots
  // here.
  Place(nombreCircuito, incoming, kCentre);
  Place(nombreCircuito, 0, outSlot);
  ShowArrows(true);
  sliding = false;
  // Only now is the arriving circuit published and its best time shown in place of the dashes.
  loadCircuit();
}

void LevelController::elegirLVL() {
  // During a slide `pos` already holds the circuit the player sees arriving, while the shared choice still
  // names the one leaving the screen: the race is the one in view.
  if (sliding) {
    // Does early what loadCircuit would do at the end of the slide, since the scene change may
    // come first.
    GlobalVars::circuito = pos;
    services().prefs().SetInt(keys::kLevelId, pos);
  }
  services().scenes.LoadAsync("Cars");
}

void LevelController::onBack() {
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("SelectMode");
}

void RegisterLevelController(TypeRegistry& types) {
  types.Register<LevelController>("LevelController")
      .CR_FIELD(time)
      .CR_FIELD(circuitos)
      .CR_FIELD(nombreCircuito)
      .CR_FIELD(flechaDer)
      .CR_FIELD(flechaIzq)
      .CR_FIELD(pos)
      .CR_HANDLER(pulsaIzq)
      .CR_HANDLER(pulsaDer)
      .CR_HANDLER(elegirLVL)
      .CR_HANDLER(onBack)
      .CR_HANDLER(loadCircuit)
      .Check([](const LevelController& c, std::string& field) -> std::string {
        const size_t circuits = static_cast<size_t>(Facts().circuitCount());
        // An empty circuit list is refused first: Slide takes a remainder by this count, and
        // division by zero is undefined.
        if (circuits == 0) return "the game's facts (facts.json) are not loaded";
        if (c.circuitos.size() != circuits) {
          field = "circuitos";
          return "needs a name picture per circuit of facts.json (" + std::to_string(circuits) + "), has " +
                 std::to_string(c.circuitos.size());
        }
        bool complete = c.nombreCircuito.size() == 6;
        // The slots must be set too, not just the moving images, because their positions are the
        // targets of the slide.
        for (const auto& image : c.nombreCircuito) complete = complete && image;
        if (!complete) {
          field = "nombreCircuito";
          return "needs 6 images: 3 name images, then the centre, left and right slots";
        }
        return "";
      });
}
