/*
 * Fills the shape catalogue with named recipes: a name, a description and a lambda that builds the
 * mesh from ShapeParams. Registering builds no mesh here; the geometry is made when a lambda is
 * called. AddModel entries take their dimensions from the builder or from numbers in the lambda,
 * while AddSized entries are registered with a size and get a size passed in. Colours are optional
 * in the parameters, and each lambda falls back to palette colours of its own.
 */
#include "game/models/game_models.h"

#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/shapes.h"
#include "game/models/scenery.h"
#include "game/models/vehicles.h"
#include "game/models/verge.h"

using namespace cr;
using namespace cr::palette;
using cr::procedural::ShapeParams;

void RegisterGameModels(procedural::ShapeCatalogue& shapes) {
  // Vehicles.
  shapes.AddModel(
      "hover_car", "the player's hover car body (its four wheels are hover_wheel parts)",
      [](const ShapeParams& p) { return models::HoverCarBody(p.color.value_or(kRed), p.color2.value_or(kWhite)); });
  // The one colour goes to the glowing hub.
  shapes.AddModel("hover_wheel", "a hover car wheel, axle along x, glowing hub",
                  [](const ShapeParams& p) { return models::HoverWheel(p.color.value_or(kGlow)); });
  shapes.AddModel("car_body", "an opponent's car body without wheels; seed 0-3: coupe, wedge, muscle car, rally hatch",
                  [](const ShapeParams& p) {
                    // The seed goes through unchanged, because here it selects the body shape and
                    // does more than vary details.
                    return models::CarBody(p.color.value_or(kYellow), p.color2.value_or(kInk), p.seed);
                  });
  // This axle lies along z, while hover_wheel and the bike wheels have theirs along x, so the
  // wheels can't be exchanged without turning the object.
  shapes.AddModel("car_wheel", "an opponent's wheel, axle along z (its object stands at Euler 0, -90, 0)",
                  [](const ShapeParams& p) { return models::CarWheel(p.color.value_or(kSilver)); });
  // One row per bike style lets the loop below register them with the same lambda and the same
  // fallback colours. A new style needs a row here and a case in BikeBody.
  const struct {
    const char* name;
    const char* description;
    models::BikeStyle style;
  } bikes[] = {
      {"bike_body", "a sport bike: full fairing and screen", models::BikeStyle::Sport},
      {"bike_scrambler", "a scrambler: slim tank, long flat seat, number plates, high pipe",
       models::BikeStyle::Scrambler},
      {"bike_streetfighter", "a naked streetfighter: big tank, twin round lamps, trellis frame",
       models::BikeStyle::Streetfighter},
      {"bike_tourer", "a tourer: big fairing, tall screen, panniers, twin pipes", models::BikeStyle::Tourer},
  };
  // The lambda copies the name and style out of the row. The table is a local array, so a
  // reference to it would dangle once this function returns and the catalogue builds a bike later.
  for (const auto& bike : bikes)
    shapes.AddModel(bike.name, bike.description, [name = std::string(bike.name), style = bike.style](const ShapeParams& p) {
      Mesh m = models::BikeBody(p.color.value_or(kBlue), p.color2.value_or(kWhite), style);
      // BikeBody calls every mesh "bike_body"; without this line the four styles would share that
      // one name.
      m.name = name;
      return m;
    });
  shapes.AddModel("bike_handlebar", "a bike's fork and handlebar, pivot at the steering head",
                  [](const ShapeParams& p) { return models::BikeHandlebar(p.color.value_or(kGraphite)); });
  // The 0.2 is text for people: the mesh itself uses BikeLayout::kFenderAboveAxle, so the
  // description has to be edited by hand if that constant changes.
  shapes.AddModel("bike_fender", "a bike's front mudguard, pivot 0.2 above the front axle",
                  [](const ShapeParams& p) { return models::BikeFender(p.color.value_or(kBlue)); });
  shapes.AddModel("bike_wheel", "a bike wheel, axle along x",
                  [](const ShapeParams& p) { return models::BikeWheel(p.color.value_or(kSilver)); });
  shapes.AddModel("bike_wheel_knobby", "an off-road bike wheel, axle along x",
                  [](const ShapeParams& p) {
                    // The second argument asks for the knobby tyre; bike_wheel leaves it at its
                    // default.
                    Mesh m = models::BikeWheel(p.color.value_or(kSilver), true);
                    // As with the bike bodies, the builder's fixed name "bike_wheel" is replaced
                    // by the catalogue's.
                    m.name = "bike_wheel_knobby";
                    return m;
                  });
  shapes.AddModel("rider", "a rider sitting on a bike, pivot at the seat", [](const ShapeParams& p) {
    // The first colour is the suit and the second the helmet, whose fallback is the same blue as
    // the bikes' paint.
    return models::Rider(p.color.value_or(kGraphite), p.color2.value_or(kBlue));
  });
  // Scenery.
  shapes.AddModel("pine_tree", "a pine tree (seed varies it)", [](const ShapeParams& p) {
    // The height is fixed at 6 here, which gives a trunk of 1.8 and a tip at exactly 6. The first
    // colour is the foliage, the second the bark.
    return models::PineTree(6.f, p.seed, p.color.value_or(kPine), p.color2.value_or(kBark));
  });
  shapes.AddModel("tree", "a round leafy tree (seed varies it)", [](const ShapeParams& p) {
    // For a height of 5 the trunk is 2.25 tall, and the topmost ball of leaves ends at 3.9 + 0.81
    // = 4.71, a little under the nominal height.
    return models::RoundTree(5.f, p.seed, p.color.value_or(kLeaf), p.color2.value_or(kBark));
  });
  shapes.AddModel("rock", "a boulder (seed varies it)", [](const ShapeParams& p) {
    // These are nominal dimensions: the height is exact, but the sides are pushed in and out by
    // the seed.
    return models::Rock({1.6f, 1.1f, 1.4f}, p.seed, p.color.value_or(kRock));
  });
  // The span excludes the pillars, so an arch of 14 is wider overall: 14 + 2 * 0.84 = 15.68.
  shapes.AddSized("start_arch", "the start arch over the road; size.x is the span between the pillars", {14, 6, 1},
                  [](const ShapeParams& p, Vector3 size) {
                    return models::StartArch(size, p.color.value_or(kRed), p.color2.value_or(kWhite));
                  });
  shapes.AddSized("barrier", "a striped road barrier along x", {6, 1.2f, 0.4f}, [](const ShapeParams& p, Vector3 size) {
    return models::Barrier(size, p.color.value_or(kRed), p.color2.value_or(kWhite));
  });
  // At a length of 4.2 the block gets six stripes of 0.7, three in each colour.
  shapes.AddSized("trap_block", "a road trap's solid striped block along x", {4.2f, 1.8f, 1.2f},
                  [](const ShapeParams& p, Vector3 size) {
                    return models::TrapBlock(size, p.color.value_or(kRed), p.color2.value_or(kWhite));
                  });
  // The 1.8 counts up to the top of the railings; the deck takes 0.8 of it and the rails the
  // remaining 1.0.
  shapes.AddSized("bridge", "a bridge deck along z with railings", {10, 1.8f, 20},
                  [](const ShapeParams& p, Vector3 size) {
                    return models::Bridge(size, p.color.value_or(kConcrete), p.color2.value_or(kSlate));
                  });
  // A width of 6 gives seven stripes, not six, so that both edges get the first colour.
  shapes.AddSized("ramp", "a striped ramp rising toward +z", {6, 1.5f, 8}, [](const ShapeParams& p, Vector3 size) {
    return models::Ramp(size, p.color.value_or(kYellow), p.color2.value_or(kInk));
  });
  shapes.AddSized("elevator", "an elevator platform with a hazard-striped rim", {8, 0.5f, 8},
                  [](const ShapeParams& p, Vector3 size) {
                    // The first colour is the deck and the second the rim, where it alternates
                    // with ink.
                    return models::ElevatorPlatform(size, p.color.value_or(kSlate), p.color2.value_or(kYellow));
                  });
  // A single colour is enough, since the ribs and frame are darker shades of it.
  shapes.AddSized(
      "container", "a ribbed shipping container along z", {2.44f, 2.59f, 6.06f},
      [](const ShapeParams& p, Vector3 size) { return models::Container(size, p.color.value_or(kOrange)); });
  // Along the verge.
  shapes.AddModel("grandstand", "16 m of stepped seats with spectators under a roof, facing -x",
                  [](const ShapeParams& p) {
                    return models::Grandstand(p.seed, p.color.value_or(kSlate), p.color2.value_or(kRed));
                  });
  shapes.AddModel("flag", "a flag on a pole", [](const ShapeParams& p) {
    return models::Flag(p.seed, p.color.value_or(kRed), p.color2.value_or(kWhite));
  });
  shapes.AddModel("billboard", "a billboard on two legs, facing -x", [](const ShapeParams& p) {
    return models::Billboard(p.seed, p.color.value_or(kBlue), p.color2.value_or(kYellow));
  });
  // Like lamp_post and traffic_cone below, this builder gets no seed, so a different seed changes
  // nothing.
  shapes.AddModel("chevron", "a corner chevron board, arrows toward +z, facing -x", [](const ShapeParams& p) {
    return models::Chevron(p.color.value_or(kRed), p.color2.value_or(kWhite));
  });
  shapes.AddModel("tyre_stack", "three stacked tyres",
                  [](const ShapeParams& p) { return models::TyreStack(p.seed, p.color.value_or(kWhite)); });
  shapes.AddModel("bush", "a low leafy bush",
                  [](const ShapeParams& p) { return models::Bush(p.seed, p.color.value_or(kLeaf)); });
  shapes.AddModel("palm_tree", "a leaning palm", [](const ShapeParams& p) {
    return models::PalmTree(p.seed, p.color.value_or(kLeaf), p.color2.value_or(kBark));
  });
  shapes.AddModel("cactus", "a saguaro with two arms",
                  [](const ShapeParams& p) { return models::Cactus(p.seed, p.color.value_or(kPine)); });
  shapes.AddModel("snow_pine", "a pine under snow", [](const ShapeParams& p) {
    return models::SnowPine(p.seed, p.color.value_or(kPine), p.color2.value_or(kWhite));
  });
  shapes.AddModel("cabin", "a small house with a pitched roof, door and windows toward -x", [](const ShapeParams& p) {
    return models::Cabin(p.seed, p.color.value_or(kConcrete), p.color2.value_or(kRed));
  });
  // The seed changes the height as well as the look, so a new seed can alter how much of the view
  // a tower hides.
  shapes.AddModel("tower", "a city block with lit windows, 12 to 40 m high by seed", [](const ShapeParams& p) {
    return models::Tower(p.seed, p.color.value_or(kGraphite), p.color2.value_or(kLamp));
  });
  shapes.AddModel("lamp_post", "a street lamp reaching over -x", [](const ShapeParams& p) {
    return models::LampPost(p.color.value_or(kGraphite), p.color2.value_or(kLamp));
  });
  // Height 0.8 sets the whole cone, because its other dimensions are fractions of the height.
  shapes.AddModel("traffic_cone", "a traffic cone",
                  [](const ShapeParams& p) { return models::TrafficCone(0.8f, p.color.value_or(kOrange)); });
}
