// Broken track data stops the scene load with the file, the object and the field at fault, instead of making
// a piece that freezes or runs away.
#include <gtest/gtest.h>

#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

// Takes the objects without the enclosing brackets, several of them separated by commas. Their
// order sets the index an error names: the first is objects[0], the second objects[1].
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// Stands ahead of the component under test in a components list, which is why the expected paths
// there say components[1] and not components[0].
const char* kTrigger = R"({"type": "BoxCollider", "isTrigger": true})";
// Two inactive children that the section's fields reach by path, as Road/L and Road/R.
const char* kTemplates = R"("children": [{"name": "L", "active": false}, {"name": "R", "active": false}])";

// The fields are spliced in as raw JSON after a comma, so they must not be empty or end in a
// comma. Passing other colliders replaces the trigger, as the case of a section without a volume
// does with a plain box.
std::string Section(const std::string& fields, const std::string& colliders = kTrigger) {
  return R"({"name": "Road", "components": [)" + colliders + R"(, {"type": "CarreteraTramp", )" + fields + "}], " +
         kTemplates + "}";
}
// A complete set of fields for the cases whose fault lies elsewhere. Both runs have a length: the
// first goes from 0 to -100, the second slot's from 0 + 64 = 64 to -100.
const char* kGoodSection = R"("trampaIzq": "Road/L", "trampaDer": "Road/R", "startX": 0, "endX": -100, "speed": 10)";

// Each case loads one faulty scene and looks for fragments of the message. A wrong value is
// reported at its own field, while a reference left out is reported at the component, as with the
// bridge trigger that names nothing. The second slot starts 64 further back, so a startX of -64
// with an endX of 0 gives it a run from 0 to 0, although the two fields differ.
TEST(TrackBadInput, EachFaultNamesTheFileTheObjectAndTheField) {
  struct Case {
    // Printed when a check fails, to tell which row of the table it was.
    const char* what;
    std::string objects;
    // Matched as plain substrings, each on its own, so their order here is free and the wording
    // between them may change.
    std::vector<std::string> expected;  // fragments of the one-line error
  } cases[] = {
      {"barrier ends coincide",
       R"({"name": "Gate", "children": [{"name": "Bar", "components": [{"type": "BarreraCarretera", "startY": 2, "endY": 2}]}]})",
       {"scenes/bad.json", "objects[0].children[0].components[0].endY", "'Gate/Bar'", "BarreraCarretera",
        "same as startY"}},
      {"ramp ends coincide (both left at 0)",
       R"({"name": "Ramp", "components": [{"type": "RampElevatedItems"}]})",
       {"objects[0].components[0].endX", "'Ramp'", "same as startX"}},
      {"bridge markers coincide",
       R"({"name": "Bridge", "components": [{"type": "PuenteVertical", "startMarker": [1, 2, 3], "endMarker": [1, 2, 3]}]})",
       {"objects[0].components[0].endMarker", "'Bridge'", "PuenteVertical", "same as startMarker"}},
      {"container speed 0",
       R"({"name": "Box", "components": [{"type": "ContainerScript", "startY": 0, "endY": 3, "speed": 0}]})",
       {"objects[0].components[0].speed", "'Box'", "above 0"}},
      {"elevator speed below 0",
       R"({"name": "Lift", "components": [{"type": "AscensorScript", "startY": 0, "endY": 3, "speed": -1}], "children": [{"name": "P"}]})",
       {"objects[0].components[0].speed", "'Lift'", "above 0"}},
      {"elevator without a platform",
       R"({"name": "Lift", "components": [{"type": "AscensorScript", "startY": 0, "endY": 3}]})",
       {"'Lift'", "AscensorScript", "first child"}},
      {"bridge trigger naming nothing",
       std::string(R"({"name": "T", "components": [)") + kTrigger + R"(, {"type": "TriggerPuenteVertical"}]})",
       {"objects[0].components[1]", "'T'", "puenteVertical", "names no object"}},
      {"bridge trigger naming an object without a bridge",
       std::string(R"({"name": "Rock"}, {"name": "T", "components": [)") + kTrigger +
           R"(, {"type": "TriggerPuenteVertical", "puenteVertical": "Rock"}]})",
       {"objects[1].components[1].puenteVertical", "'Rock' has no PuenteVertical"}},
      {"bridge trigger without a volume",
       std::string(R"({"name": "B", "components": [{"type": "PuenteVertical", "endMarker": [0, 1, 0]}]}, )") +
           R"({"name": "T", "components": [{"type": "TriggerPuenteVertical", "puenteVertical": "B"}]})",
       {"'T'", "no trigger collider"}},
      {"trap section without its right template",
       Section(R"("trampaIzq": "Road/L", "startX": 0, "endX": -100)"),
       {"objects[0].components[1]", "'Road'", "trampaDer", "needs both"}},
      {"trap section without any template", Section(R"("startX": 0, "endX": -100)"), {"trampaIzq", "needs both"}},
      {"trap run of no length",
       Section(R"("trampaIzq": "Road/L", "trampaDer": "Road/R", "startX": 5, "endX": 5)"),
       {"objects[0].components[1].endX", "same as startX"}},
      {"first trap of slot 2 with no run",
       Section(R"("trampaIzq": "Road/L", "trampaDer": "Road/R", "startX": -64, "endX": 0)"),
       {"objects[0].components[1].endX", "startX + 64", "second slot"}},
      {"trap speed 0",
       Section(R"("trampaIzq": "Road/L", "trampaDer": "Road/R", "endX": -10, "speed": 0)"),
       {"objects[0].components[1].speed", "above 0"}},
      {"trap section without a volume",
       Section(kGoodSection, R"({"type": "BoxCollider"})"),
       {"'Road'", "no trigger collider"}},
      {"switch-off naming an object without traps",
       Section(kGoodSection) + R"(, {"name": "End", "components": [)" + kTrigger +
           R"(, {"type": "CarreteraTramp2", "carreteraPrincipal": "Road/L"}]})",
       {"objects[1].components[1].carreteraPrincipal", "'End'", "'L' has no CarreteraTramp"}},
      {"switch-off naming nothing",
       std::string(R"({"name": "End", "components": [)") + kTrigger + R"(, {"type": "CarreteraTramp2"}]})",
       {"carreteraPrincipal", "names no object"}},
  };
  for (const auto& c : cases) {
    // A new world for each case, so that no object of an earlier scene can satisfy a reference in
    // this one.
    GameWorld world;
    const std::string error = LoadSceneText(world, Scene(c.objects), "scenes/bad.json");
    // An empty string means the scene loaded. This ends the whole test, since no fragment could be
    // found in an empty message; the checks below let the remaining cases run.
    ASSERT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    for (const auto& fragment : c.expected)
      EXPECT_NE(error.find(fragment), std::string::npos) << c.what << ": " << error;
  }
}

// The counterpart of the faulty cases, built with the same helpers: a section and its switch-off
// load once carreteraPrincipal names Road, which carries the CarreteraTramp, and not its child
// Road/L. It shows that the errors above come from the fault in each case and not from the shared
// JSON.
TEST(TrackBadInput, GoodDataLoads) {
  GameWorld world;
  EXPECT_EQ(LoadSceneText(world,
                          Scene(Section(kGoodSection) + R"(, {"name": "End", "components": [)" + kTrigger +
                                R"(, {"type": "CarreteraTramp2", "carreteraPrincipal": "Road"}]})"),
                          "scenes/good.json"),
            "");
}

}  // namespace
}  // namespace crtest
