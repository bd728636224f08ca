/*
 * Tests loading scenes and prefabs from JSON, from the file text to live objects. Load returns a
 * finished scene that is not yet live, or nothing and an error text; the scene wakes only after
 * SetActiveScene, so overrides and references are in place when Awake runs. The good scenes check
 * field values, handler bindings, and prefabs with overrides and nesting. A table of faulty scenes
 * then pins the exact message for each fault, including the path to the offending value, and the
 * last test covers text that is not JSON and a file that does not exist.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

using cr::GameObject;

// Gives each test a runtime with two asset folders: a temp folder for files the tests write
// themselves, and the folder of fixed fixtures. The constructor also puts the generated art into
// the temp folder, so it is there before a test loads a scene that refers to it.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() : runtime(MakeRuntime({temp.Path(), FixtureRoot()})) { WriteFixtureArt(temp.Path()); }

  // The result is not live: no Awake has run, and it does not become the runtime's active scene
  // until a test hands it over. On failure the reason is in `error`.
  std::unique_ptr<cr::Scene> Load(const std::string& assetPath, std::string& error) {
    return cr::SceneLoader::Load(runtime->context, "Test", assetPath, error);
  }
  // Loads the good fixture and makes it live.
  cr::Scene& LoadGood() {
    std::string error;
    auto scene = Load("scenes/good.json", error);
    EXPECT_TRUE(scene) << error;
    runtime->scenes.SetActiveScene(std::move(scene));
    return *runtime->activeScene();
  }
  // The two expectations name the path and tell a missing object apart from an object that has no
  // Probe.
  static Probe& ProbeAt(cr::Scene& scene, const std::string& path) {
    GameObject* o = scene.FindPath(path);
    EXPECT_TRUE(o) << path;
    Probe* p = o ? o->GetComponent<Probe>() : nullptr;
    EXPECT_TRUE(p) << path;
    return *p;
  }

  // Must stay declared before `runtime`, because the constructor passes this folder's path when it
  // creates the runtime, and members are initialised in the order of their declaration.
  TempDir temp;
  std::unique_ptr<cr::Runtime> runtime;
};

TEST_F(SceneLoaderTest, GoodSceneFillsEveryFieldKind) {
  cr::Scene& scene = LoadGood();
  GameObject& everything = *scene.FindPath("Everything");
  EXPECT_EQ(everything.transform().localPosition(), cr::Vector3(1, 2, 3));
  // The angle is compared with a tolerance, since turning degrees into a rotation and back does
  // not give exact numbers.
  EXPECT_NEAR(everything.transform().localEulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(everything.transform().localScale(), cr::Vector3(2, 2, 2));

  Probe& p = ProbeAt(scene, "Everything");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -4);
  EXPECT_EQ(p.speed, 3.f);  // an integer is a fine number
  EXPECT_EQ(p.label, "all");
  EXPECT_EQ(p.size, cr::Vector2(4, 5.5f));
  EXPECT_EQ(p.offset, cr::Vector3(1, 2, 3));
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // commas would otherwise split the value into several macro arguments. The list of numbers below
  // has them for the same reason.
  EXPECT_EQ(p.tint, (cr::Color{1, 0, 0, 128 / 255.f}));
  ASSERT_EQ(p.curve.keys.size(), 4u);  // equal times make a step
  EXPECT_EQ(p.curve.Evaluate(0.5f), 5.f);
  ASSERT_TRUE(p.sprite);
  EXPECT_EQ(p.sprite->width, 64);
  EXPECT_EQ(p.sprite->height, 32);
  ASSERT_TRUE(p.clip);
  EXPECT_EQ(p.clip->frequency, 8000);
  // At 8000 samples a second, half a second means 4000 samples per channel.
  EXPECT_FLOAT_EQ(p.clip->length, 0.5f);
  ASSERT_TRUE(p.spawn);
  EXPECT_EQ(p.spawn->name(), "Coin");
  EXPECT_EQ(p.target.Get(), scene.FindPath("Canvas/PauseMenu"));  // inactive objects are found too
  EXPECT_EQ(p.peer.Get(), &ProbeAt(scene, "Canvas"));
  ASSERT_EQ(p.waypoints.size(), 3u);
  EXPECT_EQ(p.waypoints[0].Get(), scene.FindPath("Canvas"));
  EXPECT_EQ(p.waypoints[1].Get(), &everything);
  // An empty reference keeps its place in the list; leaving it out would shift the entries after
  // it and change the size.
  EXPECT_EQ(p.waypoints[2].Get(), nullptr);
  EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(everything.GetComponent<Marker>());

  // One Invoke has to produce all three effects below. The speed goes from the 3 checked above to
  // 4, so the change comes from the handler and not from the loaded value.
  p.onClick.Invoke();
  EXPECT_EQ(p.speed, 4.f);
  EXPECT_TRUE(p.toggled);
  EXPECT_EQ(p.said, "hello");
}

TEST_F(SceneLoaderTest, GoodSceneObjectsAndHandlerBindings) {
  cr::Scene& scene = LoadGood();
  GameObject& canvas = *scene.FindPath("Canvas");
  EXPECT_EQ(canvas.layer, 5);
  EXPECT_EQ(canvas.tag, "Untagged");
  EXPECT_FALSE(scene.FindPath("Canvas/PauseMenu")->activeSelf());

  GameObject& resume = *scene.FindPath("Canvas/PauseMenu/Resume");
  EXPECT_EQ(resume.tag, "Button");
  Probe& button = *resume.GetComponent<Probe>();
  EXPECT_EQ(button.awakeCount, 0);  // under an inactive parent
  ASSERT_EQ(button.onClick.bindings.size(), 2u);
  EXPECT_EQ(button.onClick.bindings[0].target.Get(), &canvas);
  EXPECT_TRUE(button.onClick.Calls("SetPause"));
  // Calls accepts a handler name alone or with its component type in front. Without an argument
  // pointer it matches whatever argument is bound; with one, the bound value must be equal too, so
  // 2 matches and 3 does not.
  cr::HandlerArg two = 2, three = 3;
  EXPECT_TRUE(button.onClick.Calls("Probe.SetPause", &two));
  EXPECT_FALSE(button.onClick.Calls("SetPause", &three));
  // The button sits under an inactive parent and has never woken, but its bindings still run when
  // invoked directly: SetPause on the canvas with 2, and Hit on the button itself.
  button.onClick.Invoke();
  EXPECT_EQ(canvas.GetComponent<Probe>()->pause, 2);
  EXPECT_EQ(button.hits, 1);

  Probe& disabled = ProbeAt(scene, "Disabled");
  EXPECT_FALSE(disabled.enabled());
  // Enabled and active are separate: this component wakes because its object is active, yet it
  // does not count as active and enabled.
  EXPECT_EQ(disabled.awakeCount, 1);  // Awake still runs for a disabled component
  EXPECT_FALSE(disabled.isActiveAndEnabled());
}

// A prefab instance takes values from several places: the prefab's own file, a prefab nested in
// it, and the overrides and keys written on the instance. Where a reference path starts depends on
// the file that holds it, so the same kind of field is checked at each level.
TEST_F(SceneLoaderTest, PrefabInstanceWithOverridesNestedPrefabAndExtraChildren) {
  cr::Scene& scene = LoadGood();
  GameObject& car = *scene.FindPath("Opponent");
  EXPECT_EQ(car.tag, "Enemy");  // overrides[""]
  EXPECT_EQ(car.layer, 8);      // the instance's own key beats the prefab's "Bike"
  EXPECT_EQ(car.transform().localPosition(), cr::Vector3(10, 0, 0));

  Probe& root = ProbeAt(scene, "Opponent");
  EXPECT_EQ(root.label, "car");
  EXPECT_EQ(root.target.Get(), scene.FindPath("Opponent/Body/Wheel"));  // prefab paths start at its root
  EXPECT_EQ(root.peer.Get(), &root);                                    // "." is the prefab root

  Probe& body = ProbeAt(scene, "Opponent/Body");
  EXPECT_EQ(body.label, "body");
  EXPECT_EQ(body.speed, 9.f);
  EXPECT_EQ(body.speedAtAwake, 9.f);  // Awake saw the override, not the prefab's value
  EXPECT_EQ(body.awakeCount, 1);
  EXPECT_EQ(body.target.Get(), scene.FindPath("Canvas"));  // an override value resolves from the scene root
  EXPECT_EQ(scene.FindPath("Opponent/Body")->transform().localPosition(), cr::Vector3(0, 1, 0));

  EXPECT_FALSE(scene.FindPath("Opponent/Body/Wheel")->activeSelf());
  // Awake has not run for the inactive Wheel, although its parent Body has woken.
  EXPECT_EQ(ProbeAt(scene, "Opponent/Body/Wheel").awakeCount, 0);

  Probe& lamp = ProbeAt(scene, "Opponent/Body/Lamp");  // a prefab inside the prefab, renamed
  EXPECT_EQ(lamp.label, "lamp");
  EXPECT_EQ(lamp.target.Get(), scene.FindPath("Opponent/Body/Lamp"));  // "." of the inner prefab
  EXPECT_EQ(scene.FindPath("Opponent/Body/Lamp")->transform().localPosition(), cr::Vector3(0, 0, 2));

  // A child added to the instance can refer to a component that came from the prefab.
  EXPECT_EQ(ProbeAt(scene, "Opponent/Extra").peer.Get(), &body);
}

TEST_F(SceneLoaderTest, PrefabVariantAndTemplateInstantiation) {
  // The first object overrides only the tag of the prefab's root, so any other value checked on
  // FastCar below must come from the prefab itself. The second uses the prefab Coin as a field
  // value, which loads a template and places no coin in the scene.
  WriteFile(temp / "scenes/variant.json",
            R"({"objects": [{"prefab": "FastCar", "overrides": {"": {"tag": "Fast"}}},
                            {"name": "Shop", "components": [{"type": "Probe", "spawn": "Coin"}]}]})");
  std::string error;
  auto scene = Load("scenes/variant.json", error);
  ASSERT_TRUE(scene) << error;
  runtime->scenes.SetActiveScene(std::move(scene));
  cr::Scene& live = *runtime->activeScene();
  EXPECT_EQ(live.FindPath("FastCar")->tag, "Fast");
  EXPECT_EQ(ProbeAt(live, "FastCar/Body").speed, 50.f);
  // The reference must lead to this instance's own Probe and not to one in a prefab the instance
  // was built from.
  EXPECT_EQ(ProbeAt(live, "FastCar").peer.Get(), &ProbeAt(live, "FastCar"));

  // The template never went live; its copy wakes with the template's fields.
  const cr::Prefab& coin = *ProbeAt(live, "Shop").spawn;
  EXPECT_EQ(coin.root().GetComponent<Probe>()->awakeCount, 0);
  GameObject& copy = cr::Instantiate(coin, live);
  Probe& copied = *copy.GetComponent<Probe>();
  EXPECT_EQ(copied.awakeCount, 1);
  EXPECT_EQ(copied.speedAtAwake, 8.f);
  // The template's references to itself and to its child Shine have been moved over to the copy,
  // just as for a copied live object.
  EXPECT_EQ(copied.peer.Get(), &copied);
  EXPECT_EQ(copied.target.Get(), copy.Find("Shine"));
  EXPECT_FALSE(copy.Find("Shine")->activeSelf());
}

// Loads a prefab without any scene around it. Its references are already resolved, and they point
// at objects inside the template's own tree.
TEST_F(SceneLoaderTest, LoadPrefabByName) {
  std::string error;
  cr::PrefabPtr car = cr::LoadPrefab(runtime->context, "Car", error);
  ASSERT_TRUE(car) << error;
  EXPECT_EQ(car->root().name, "Car");
  EXPECT_EQ(car->root().layer, 9);
  EXPECT_EQ(car->root().GetComponent<Probe>()->target.Get(), car->root().Find("Body/Wheel"));

  EXPECT_FALSE(cr::LoadPrefab(runtime->context, "Nope", error));
  // The message gives both the name asked for and the file it was turned into: Nope becomes
  // prefabs/Nope.json.
  EXPECT_EQ(error, "unknown prefab 'Nope' (missing asset 'prefabs/Nope.json')");
}

struct BadScene {
  // Only labels the row in a failure report; it is not compared with anything.
  const char* what;
  // The full text of the scene file, not just the faulty part.
  const char* json;
  const char* message;  // after "scenes/bad.json: ", or the whole message when it starts with "prefabs/"
};

// One component on one object, for the cases that are about a single field.
#define PROBE_WITH(fields) R"({"objects": [{"name": "A", "components": [{"type": "Probe", )" fields "}]}]}"

// Messages are compared as whole strings, so a change of wording in the loader needs the same
// change here. Indices count from 0: with Marker first and Nope second, the fault is at
// components[1]. PROBE_WITH joins neighbouring string literals into one text, so its argument must
// itself be a literal. A fault inside a prefab is reported under the prefab's file, with a path
// that starts at the prefab's root. SelfSpawner is reported under the scene's field first, with
// the prefab's message after it.
const BadScene kBadScenes[] = {
    {"no objects", R"({"things": []})", "things: unknown key (a scene file holds only \"objects\")"},
    {"objects not an array", R"({"objects": {}})", "objects: expected an array of objects"},
    {"missing name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
     "objects[0].children[0]: missing \"name\""},
    {"misspelt object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "objects[0].postion: unknown key (an object has name, tag, layer, active, position, rotation, scale, "
     "components, children, or is {\"prefab\": ...})"},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "objects[0].layer: unknown layer 'Lava'"},
    {"position shape", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "objects[0].position: expected [x, y, z] (three numbers)"},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Marker"}, {"type": "Nope"}]}]})",
     "objects[0].components[1]: unknown component type 'Nope'"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
     "objects[0].components[0]: missing \"type\""},
    {"unknown field", PROBE_WITH(R"("sped": 1)"), "objects[0].components[0].sped: unknown field 'sped' of 'Probe'"},
    {"wrong value type", PROBE_WITH(R"("speed": "fast")"), "objects[0].components[0].speed: expected a number"},
    {"fraction for an integer", PROBE_WITH(R"("count": 1.5)"),
     "objects[0].components[0].count: expected an integer, got 1.5"},
    {"enabled not a boolean", PROBE_WITH(R"("enabled": 1)"),
     "objects[0].components[0].enabled: expected true or false"},
    {"colour out of range", PROBE_WITH(R"("tint": [2, 0, 0])"),
     "objects[0].components[0].tint: colour channels go from 0 to 1, got 2"},
    {"unsorted curve", PROBE_WITH(R"("curve": [[0, 1], [2, 1], [1, 0]])"),
     "objects[0].components[0].curve[2]: keys must be sorted by time (1 comes after 2)"},
    {"bad array element", PROBE_WITH(R"("numbers": [1, "two"])"),
     "objects[0].components[0].numbers[1]: expected an integer"},
    {"dangling object path", PROBE_WITH(R"("target": "A/Nowhere")"),
     "objects[0].components[0].target: no object at 'A/Nowhere'"},
    {"object lacks the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "Plain"}]}, {"name": "Plain"}]})",
     "objects[0].components[0].peer: object 'Plain' has no component of the referenced type"},
    {"missing sprite", PROBE_WITH(R"("sprite": "ui/none.png")"),
     "objects[0].components[0].sprite: missing asset 'ui/none.png'"},
    {"sprite outside the assets", PROBE_WITH(R"("sprite": "../secret.png")"),
     "objects[0].components[0].sprite: asset path '../secret.png' must be relative and may not contain '..'"},
    {"sound that is a picture", PROBE_WITH(R"("clip": "ui/button.png")"),
     "objects[0].components[0].clip: asset 'ui/button.png' is not a WAV sound"},
    {"handler target lacks the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
          "onClick": [{"target": "Plain", "component": "Probe", "handler": "Hit"}]}]}, {"name": "Plain"}]})",
     "objects[0].components[0].onClick: object 'Plain' has no component 'Probe'"},
    {"handler target missing", PROBE_WITH(R"("onClick": [{"target": "Gone", "component": "Probe", "handler": "Hit"}])"),
     "objects[0].components[0].onClick: no object at 'Gone'"},
    {"unknown handler", PROBE_WITH(R"("onClick": [{"target": "A", "component": "Probe", "handler": "Hit"},
                               {"target": "A", "component": "Probe", "handler": "Jump"}])"),
     "objects[0].components[0].onClick[1].handler: 'Probe' has no handler 'Jump'"},
    {"handler on an unknown type", PROBE_WITH(R"("onClick": [{"target": "A", "component": "Nope", "handler": "Hit"}])"),
     "objects[0].components[0].onClick[0].component: unknown component type 'Nope'"},
    {"handler argument of the wrong kind",
     PROBE_WITH(R"("onClick": [{"target": "A", "component": "Probe", "handler": "SetPause", "arg": "two"}])"),
     "objects[0].components[0].onClick[0].arg: 'Probe.SetPause' takes an integer argument"},
    {"argument for a handler that takes none",
     PROBE_WITH(R"("onClick": [{"target": "A", "component": "Probe", "handler": "Hit", "arg": 1}])"),
     "objects[0].components[0].onClick[0].arg: 'Probe.Hit' takes no argument"},
    {"binding without target", PROBE_WITH(R"("onClick": [{"component": "Probe", "handler": "Hit"}])"),
     "objects[0].components[0].onClick[0].target: a binding needs a target object"},
    {"unknown prefab", R"({"objects": [{"prefab": "Nope"}]})",
     "objects[0].prefab: unknown prefab 'Nope' (missing asset 'prefabs/Nope.json')"},
    {"prefab cycle", R"({"objects": [{"prefab": "CycleA"}]})",
     "prefabs/CycleB.json: children[0].prefab: prefab cycle: CycleA -> CycleB -> CycleA"},
    {"error inside a prefab", R"({"objects": [{"name": "A"}, {"prefab": "BrokenCar"}]})",
     "prefabs/BrokenCar.json: components[0].speed: expected a number"},
    {"dangling path inside a prefab", R"({"objects": [{"prefab": "Dangling"}]})",
     "prefabs/Dangling.json: children[0].components[0].target: no object at 'Missing' below the prefab's root"},
    {"override of a missing object",
     R"({"objects": [{"prefab": "Car", "overrides": {"Body/Nope": {"active": false}}}]})",
     "objects[0].overrides[\"Body/Nope\"]: prefab 'Car' has no object 'Body/Nope'"},
    {"override of a missing component",
     R"({"objects": [{"prefab": "Car", "overrides": {"Body": {"components": {"Marker": {}}}}}]})",
     "objects[0].overrides[\"Body\"].components.Marker: object 'Body' of prefab 'Car' has no component 'Marker'"},
    {"override of an unknown field",
     R"({"objects": [{"prefab": "Car", "overrides": {"Body": {"components": {"Probe": {"sped": 2}}}}}]})",
     "objects[0].overrides[\"Body\"].components.Probe.sped: unknown field 'sped' of 'Probe'"},
    {"override value of the wrong type",
     R"({"objects": [{"prefab": "Car", "overrides": {"Body": {"components": {"Probe": {"speed": "x"}}}}}]})",
     "objects[0].overrides[\"Body\"].components.Probe.speed: expected a number"},
    // "Wheel" exists only inside the prefab: an override written in the scene file starts at the scene root.
    {"override path from the scene root",
     R"({"objects": [{"prefab": "Car", "overrides": {"Body": {"components": {"Probe": {"target": "Wheel"}}}}}]})",
     "objects[0].overrides[\"Body\"].components.Probe.target: no object at 'Wheel'"},
    {"components on a prefab instance", R"({"objects": [{"prefab": "Car", "components": []}]})",
     "objects[0].components: unknown key (a prefab instance has prefab, name, tag, layer, active, position, "
     "rotation, scale, overrides, children)"},
    {"template that spawns itself", PROBE_WITH(R"("spawn": "SelfSpawner")"),
     "objects[0].components[0].spawn: prefabs/SelfSpawner.json: components[0].spawn: prefab fields lead back to a "
     "prefab being loaded: SelfSpawner -> SelfSpawner"},
};

#undef PROBE_WITH

TEST_F(SceneLoaderTest, BadScenesFailWithOneClearMessage) {
  for (const BadScene& bad : kBadScenes) {
    // Adds the row's label to any failure in this pass of the loop; without it all rows would fail
    // at the same place and look alike.
    SCOPED_TRACE(bad.what);
    // Every row overwrites the same file, so the test relies on Load reading it again each time. A
    // kept copy of the text would repeat the first row's error.
    WriteFile(temp / "scenes/bad.json", bad.json);
    std::string error;
    EXPECT_FALSE(Load("scenes/bad.json", error));
    const std::string expected = bad.message;
    // rfind with position 0 tests whether the text starts with "prefabs/". The prefab cycle
    // message does and is expected as it stands, while "things: unknown key" and the rest get
    // "scenes/bad.json: " put in front.
    EXPECT_EQ(error, expected.rfind("prefabs/", 0) == 0 ? expected : "scenes/bad.json: " + expected);
  }
  // The log is not cleared between rows, so this one check covers the whole table.
  EXPECT_FALSE(runtime->log.Contains("awake"));  // nothing half-built ever woke
}

TEST_F(SceneLoaderTest, MalformedJsonNamesTheBytePosition) {
  // The comma after "A" is the fault, and the parser notices it at the closing brace that follows.
  // Counting from 1, the first line takes 14 bytes with its line break, and the brace is the 16th
  // byte of the second line, which gives byte 30.
  WriteFile(temp / "scenes/bad.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}");
  std::string error;
  EXPECT_FALSE(Load("scenes/bad.json", error));
  // Only the start of the message is compared; the words after the position are left open.
  EXPECT_EQ(error.rfind("scenes/bad.json: malformed JSON at byte 30: ", 0), 0u) << error;

  EXPECT_FALSE(Load("scenes/none.json", error));
  // For a file that does not exist the message names the asset itself, without the file prefix
  // that faults in a file's content get.
  EXPECT_EQ(error, "missing asset 'scenes/none.json'");
}

}  // namespace
}  // namespace crtest
