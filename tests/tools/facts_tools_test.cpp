// The data tools against the checked-in data: run again in a scratch copy of the assets and the tools, the road
// shapes (circuit_shapes.py --write) and everything that follows from the game's facts (game_lists.py: the race
// scene, the carousel, the garage, the race vehicles and the pictures table) come out byte for byte the same,
// so nothing they write was edited by hand or left behind a change of the facts. A broken table stops the
// tools with its file and field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cr_build_paths.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(CR_SOURCE_ASSETS).parent_path();
const fs::path kBuild = fs::path(CR_BUILD_ASSETS).parent_path();

struct ToolRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ToolRun Shell(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The assets and the track tools, as the repository has them, under `root`.
void CopyRepository(const fs::path& root) {
  fs::copy(kSource / "assets", root / "assets", fs::copy_options::recursive);
  fs::create_directories(root / "tools");
  fs::copy(kSource / "tools" / "track", root / "tools" / "track", fs::copy_options::recursive);
}

std::string Tool(const fs::path& root, const std::string& script) {
  return "python3 " + (root / "tools" / "track" / script).string();
}

TEST(FactsTools, RunningThemAgainChangesNothing) {
  TempDir scratch("cr-track-tools");
  CopyRepository(scratch.Path());
  const ToolRun shapesRun = Shell(Tool(scratch.Path(), "circuit_shapes.py") + " --write");
  ASSERT_EQ(shapesRun.exitCode, 0) << shapesRun.output;
  const ToolRun lists = Shell(Tool(scratch.Path(), "game_lists.py") + " " + kBuild.string());
  ASSERT_EQ(lists.exitCode, 0) << lists.output;
  EXPECT_EQ(lists.output.find("wrote"), std::string::npos) << lists.output;
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "assets")) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), kSource);
    EXPECT_EQ(ReadBytes(scratch / rel.string()), ReadBytes(entry.path())) << rel << " changed: run `make facts`";
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(FactsTools, ABrokenFactsTableNamesTheFileAndTheField) {
  struct Case {
    const char* what;
    std::string facts;
    const char* message;
  };
  const std::string good = ReadBytes(kSource / "assets" / "facts.json");
  auto without = [&](const std::string& text) {
    std::string out = good;
    out.erase(out.find(text), text.size());
    return out;
  };
  const Case cases[] = {
      {"a circuit without its theme", without("\"theme\": \"desert\", "), "assets/facts.json: circuits[2].theme"},
      {"no circuits", "{\"circuits\": [], \"vehicles\": [], \"racers\": [], \"sounds\": []}",
       "assets/facts.json: circuits: must be a list that is not empty"},
      {"not JSON", "{\"circuits\": [", "assets/facts.json"},
  };
  for (const Case& c : cases) {
    TempDir scratch("cr-track-tools");
    CopyRepository(scratch.Path());
    WriteBytes(scratch / "assets/facts.json", c.facts);
    const ToolRun run = Shell(Tool(scratch.Path(), "game_lists.py") + " " + kBuild.string());
    EXPECT_NE(run.exitCode, 0) << c.what;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    EXPECT_EQ(run.output.find("Traceback"), std::string::npos) << c.what << ": " << run.output;
  }
}

// The art generator reads the same table for the names, colours and prices it draws.
TEST(FactsTools, TheArtGeneratorNamesTheFieldOfABrokenTable) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"\"theme\": \"snow\"", "\"theme\": \"moon\"", "facts.json: circuits[3].theme: no card landscape for \"moon\""},
      {"\"color\": \"#2EC4E6\"", "\"color\": \"cyan\"", "facts.json: racers[2].color: must be a colour"},
      {"\"price\": 2500", "\"price\": -1", "facts.json: vehicles[2].price: must be a whole number of coins"},
  };
  for (const Case& c : cases) {
    TempDir scratch("cr-art-facts");
    std::string facts = ReadBytes(kSource / "assets" / "facts.json");
    ASSERT_NE(facts.find(c.from), std::string::npos) << c.from;
    facts.replace(facts.find(c.from), std::string(c.from).size(), c.to);
    WriteBytes(scratch / "facts.json", facts);
    const ToolRun run = Shell((kBuild / "tools" / "art" / "cr_artgen").string() + " --font " +
                          (kBuild / "assets" / "fonts" / "DejaVuSans-Bold.ttf").string() + " --facts " +
                          (scratch / "facts.json").string() + " --list");
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace crtest
