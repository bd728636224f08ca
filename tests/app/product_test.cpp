// The project's product names what the program keeps outside its assets: the save folder, the ads variables
// and the user's ads settings. A project without one stops the program with the file and the field.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/game_process.h"
#include "tests/support/scene_test_support.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

class ProductProcess : public testing::Test {
 protected:
  TempDir temp;
  GameRun Run(const std::string& project, std::vector<std::string> extraEnv = {}) const {
    WriteFile(temp / "assets/project.json", project);
    WriteFile(temp / "assets/scenes/empty.json", R"({"objects": []})");
    std::vector<std::string> env = PrivateHomeEnv(temp.Path(), {"CIRCUITRUSH_ASSETS=" + (temp / "assets").string()});
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return RunGame({"--headless", "--offline", "--seconds", "0.1"}, env);
  }
};

TEST_F(ProductProcess, TheIdNamesTheSaveFolderAndTheAdsVariables) {
  const GameRun run = Run(R"({"product": {"name": "Kart", "id": "kart"}, "scenes": {"Empty": "scenes/empty.json"},
                             "startScene": "Empty"})",
                          {"KART_ADS_LATENCY=soon", "CIRCUITRUSH_ADS_FILL_RATE=lots"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(temp / "data/kart/save.db"));
  EXPECT_FALSE(std::filesystem::exists(temp / "data/circuitrush"));
  // This product's variables are read (and a bad one reported); another product's are not its business.
  const std::string said = run.out + run.err;
  EXPECT_NE(said.find("KART_ADS_LATENCY"), std::string::npos) << said;
  EXPECT_EQ(said.find("CIRCUITRUSH_ADS_FILL_RATE"), std::string::npos) << said;
}

TEST_F(ProductProcess, AProjectWithoutAProductStopsTheProgram) {
  const GameRun run = Run(R"({"scenes": {"Empty": "scenes/empty.json"}, "startScene": "Empty"})");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("project.json: product: missing"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(temp / "data"));
}

}  // namespace
}  // namespace crtest
