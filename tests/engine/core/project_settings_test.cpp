/*
 * Loads project settings from JSON files and compares what Load leaves behind with what the file
 * holds. One test reads the project file from the source assets and checks layer lookups in both
 * directions, the mask, the scenes and the product. The other writes bad files into a temporary
 * folder, one after another; each must be refused with a message that starts with the file path
 * and the field, and must leave the layer names already held.
 */
#include "engine/core/project_settings.h"

#include <gtest/gtest.h>

#include "cr_build_paths.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

TEST(ProjectSettingsTest, TheGamesProjectFile) {
  cr::ProjectSettings settings;
  std::string error;
  ASSERT_TRUE(settings.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", error)) << error;
  EXPECT_EQ(settings.NameToLayer("Default"), 0);
  EXPECT_EQ(settings.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(settings.NameToLayer("Characters"), 8);
  EXPECT_EQ(settings.NameToLayer("Bike"), 9);
  EXPECT_EQ(settings.NameToLayer(""), -1);  // unused slots have no name
  EXPECT_EQ(settings.NameToLayer("Lava"), -1);
  EXPECT_EQ(settings.LayerToName(4), "Water");
  EXPECT_EQ(settings.LayerToName(31), "");
  // An unknown name adds no bit: layers 8 and 9 give 256 + 512 = 768 and "Lava", whose index is
  // -1, gives nothing.
  EXPECT_EQ(settings.GetMask({"Characters", "Bike", "Lava"}), (1 << 8) | (1 << 9));
  EXPECT_FALSE(settings.raysHitTriggers);
  EXPECT_EQ(settings.startScene, "Inicio");
  EXPECT_EQ(settings.scenes.at("Inicio"), "scenes/inicio.json");
  // The save folder and the ads variables keep the names the game has always used.
  EXPECT_EQ(settings.product.name, "Circuit Rush");
  EXPECT_EQ(settings.product.id, "circuitrush");
}

TEST(ProjectSettingsTest, BadFilesNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* message;  // after "<file>: "
  };
  // The first text is 13 bytes long and breaks at its last one, the '}' inside an open array, so
  // the byte in the message counts from 1. Rows about layers, raysHitTriggers or product keep the
  // scene table and start scene valid, so that no other complaint can come first.
  const Case cases[] = {
      {"{\"layers\": [}", "malformed JSON at byte 13: "},
      {"[]", "expected an object"},
      {R"({"layers": "Default", "scenes": {"A": "a.json"}, "startScene": "A"})",
       "layers: expected an array of layer names"},
      {R"({"layers": ["Default", 3], "scenes": {"A": "a.json"}, "startScene": "A"})",
       "layers[1]: expected a layer name (a string)"},
      {R"({"layers": ["Default", "Bike", "Bike"], "scenes": {"A": "a.json"}, "startScene": "A"})",
       "layers[2]: layer 'Bike' is named twice"},
      {R"({"raysHitTriggers": 0, "scenes": {"A": "a.json"}, "startScene": "A"})",
       "raysHitTriggers: expected true or false"},
      {R"({"scenes": {"A": 1}, "startScene": "A"})", "scenes.A: expected a scene file path"},
      {R"({"scenes": {"A": "a.json"}, "startScene": "B"})", "startScene: 'B' is not in the scene table"},
      {R"({"scenes": {"Inicio": "a.json"}})", "startScene: missing: name the scene the game starts in"},
      {R"({"scenes": {"A": "a.json"}, "startScene": "A", "rayHitTriggers": true})", "rayHitTriggers: unknown setting"},
      {R"({"product": "Kart", "scenes": {"A": "a.json"}, "startScene": "A"})", "product: expected {\"name\", \"id\"}"},
      {R"({"product": {"name": "Kart"}, "scenes": {"A": "a.json"}, "startScene": "A"})",
       "product: needs both a name and an id"},
      {R"({"product": {"name": "Kart", "id": ""}, "scenes": {"A": "a.json"}, "startScene": "A"})",
       "product.id: expected a non-empty string"},
      {R"({"product": {"name": "Kart", "id": "kart", "icon": "k.png"}, "scenes": {"A": "a.json"}, "startScene": "A"})",
       "product.icon: unknown setting"},
      // The id names folders and variables: nothing that could leave its folder or break a variable name.
      {R"({"product": {"name": "Kart", "id": "../kart"}, "scenes": {"A": "a.json"}, "startScene": "A"})",
       "product.id: '../kart': use lower-case letters"},
      {R"({"product": {"name": "Kart", "id": "Kart Racer"}, "scenes": {"A": "a.json"}, "startScene": "A"})",
       "product.id: 'Kart Racer': use lower-case letters"},
  };
  TempDir dir;
  const auto file = dir / "project.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    WriteBytes(file, c.json);
    cr::ProjectSettings settings;
    // Set before the load, so that a Load which fills the settings in while it still checks the
    // file is caught at the end of the loop.
    settings.layers = {"Kept"};
    std::string error;
    EXPECT_FALSE(settings.Load(file, error));
    const std::string expected = file.string() + ": " + c.message;
    // Only the start is compared, since more may follow, such as the details of a JSON error.
    // substr stops at the end of the text, so a message that is too short fails the check instead
    // of throwing.
    EXPECT_EQ(error.substr(0, expected.size()), expected);
    EXPECT_EQ(settings.layers, std::vector<std::string>{"Kept"});  // a bad file changes nothing
  }
  cr::ProjectSettings settings;
  std::string error;
  // Nothing writes none.json. Here the whole message is compared, including the system's own text
  // for a missing file.
  EXPECT_FALSE(settings.Load(dir / "none.json", error));
  EXPECT_EQ(error, (dir / "none.json").string() + ": cannot read the project settings: No such file or directory");
}

}  // namespace
}  // namespace crtest
