// The pictures the build draws against their contract, assets/ASSETS.md: every listed picture is in the
// build's asset folder at its size with its 9-slice border, and nothing unlisted is.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"

namespace crtest {
namespace {

namespace fs = std::filesystem;

struct Listed {
  std::string path;
  int width = 0, height = 0;
  std::array<int, 4> border{0, 0, 0, 0};
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rows "| path.png | WxH | l b r t | description |" of the pictures table.
std::vector<Listed> ReadContract() {
  std::ifstream in(fs::path(CR_SOURCE_ASSETS) / "ASSETS.md");
  std::vector<Listed> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|')) cells.push_back(Trim(cell));
    if (cells.size() < 4 || !cells[0].ends_with(".png")) continue;
    Listed row;
    row.path = cells[0];
    if (std::sscanf(cells[1].c_str(), "%dx%d", &row.width, &row.height) != 2) ADD_FAILURE() << "bad size in: " << line;
    if (!cells[2].empty() && std::sscanf(cells[2].c_str(), "%d %d %d %d", &row.border[0], &row.border[1],
                                         &row.border[2], &row.border[3]) != 4)
      ADD_FAILURE() << "bad border in: " << line;
    rows.push_back(row);
  }
  return rows;
}

const fs::path kBuilt = CR_BUILD_ASSETS;
constexpr const char* kFolders[] = {"ui", "cards", "vehicles", "stars", "achievements", "ads"};

struct Pixels {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
  const unsigned char* At(int x, int y) const { return data.get() + (size_t(y) * w + x) * 4; }
};

Pixels Load(const fs::path& file) {
  Pixels p;
  int channels = 0;
  p.data.reset(stbi_load(file.c_str(), &p.w, &p.h, &channels, 4));
  return p;
}

class GeneratedArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rows = ReadContract();
    ASSERT_GT(rows.size(), 100u) << "assets/ASSETS.md lists no pictures";
    if (!fs::exists(kBuilt / rows.front().path))
      FAIL() << "the generated pictures are missing from " << kBuilt << ": build the cr_art target";
  }
  std::vector<Listed> rows;
};

TEST_F(GeneratedArtTest, EveryListedPictureIsDrawnAtItsSizeWithItsBorder) {
  cr::Logger log;
  log.SetEcho(false);
  cr::AssetStore store(log);
  store.SetRoots({kBuilt});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const Pixels p = Load(kBuilt / row.path);
    ASSERT_TRUE(p.data) << "not a readable PNG";
    EXPECT_EQ(p.w, row.width);
    EXPECT_EQ(p.h, row.height);
    // Something is drawn: at least a tenth of the picture has ink.
    int inked = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) inked += p.At(x, y)[3] > 0;
    EXPECT_GT(inked, p.w * p.h / 10);
    // The asset store reads the same size and border (from the sidecar, for 9-slice pictures).
    std::string error;
    cr::SpritePtr sprite = store.LoadSprite(row.path, error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->width, row.width);
    EXPECT_EQ((std::array<int, 4>{sprite->border[0], sprite->border[1], sprite->border[2], sprite->border[3]}),
              row.border);
    const bool nineSlice = row.border != std::array<int, 4>{0, 0, 0, 0};
    EXPECT_EQ(fs::exists(kBuilt / (row.path + ".json")), nineSlice);
  }
}

// Stretching a 9-slice picture repeats its middle column across and its middle row down: those must not
// hold a corner's curve, or stretched buttons would show smeared corners.
TEST_F(GeneratedArtTest, NineSliceMiddlesStretchWithoutSmearingCorners) {
  int checked = 0;
  for (const auto& row : rows) {
    const auto& b = row.border;
    if (b == std::array<int, 4>{0, 0, 0, 0}) continue;
    SCOPED_TRACE(row.path);
    ++checked;
    EXPECT_LT(b[0] + b[2], row.width);
    EXPECT_LT(b[1] + b[3], row.height);
    const Pixels p = Load(kBuilt / row.path);
    ASSERT_TRUE(p.data);
    int worst = 0;
    // Across: every row between the left and right borders is one colour.
    for (int y = 0; y < p.h; ++y)
      for (int x = b[0]; x < p.w - b[2]; ++x)
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(p.At(x, y)[k] - p.At(b[0], y)[k]));
    EXPECT_LE(worst, 2) << "across";
    // Down: the middle rows differ only by the face's gentle gradient, not by an edge.
    worst = 0;
    for (int y = b[3]; y < p.h - b[1] - 1; ++y)
      for (int x = 0; x < p.w; ++x)
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(p.At(x, y + 1)[k] - p.At(x, y)[k]));
    EXPECT_LE(worst, 8) << "down";
  }
  EXPECT_GE(checked, 8);
}

TEST_F(GeneratedArtTest, NothingUnlistedIsDrawnIntoTheArtFolders) {
  std::set<std::string> listed;
  for (const auto& row : rows) listed.insert(row.path);
  for (const char* folder : kFolders) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(kBuilt / folder, ec)) {
      const std::string rel = fs::relative(entry.path(), kBuilt).generic_string();
      if (rel.ends_with(".png")) {
        EXPECT_TRUE(listed.count(rel)) << rel << " is drawn but not in assets/ASSETS.md";
      } else if (rel.ends_with(".png.json")) {
        EXPECT_TRUE(listed.count(rel.substr(0, rel.size() - 5))) << rel;
      }
    }
  }
  EXPECT_TRUE(fs::exists(kBuilt / "fonts/DejaVuSans-Bold.ttf"));
}

// The game indexes these families by number: a scene's arrays need every member.
TEST_F(GeneratedArtTest, EveryNumberedFamilyTheGameIndexesIsComplete) {
  std::set<std::string> listed;
  for (const auto& row : rows) listed.insert(row.path);
  const struct {
    const char* pattern;  // %d is the number
    int first, last;
  } families[] = {
      {"ui/traffic_light_%d.png", 0, 3},                 // CuentaAtras.colores
      {"stars/accel_%d.png", 0, 5},                      // CarsController.starsAccel
      {"stars/speed_%d.png", 0, 5},                      // CarsController.StarsSpeed
      {"ui/price_%d.png", 0, 4},                         // CarsController.precioMotos
      {"cards/circuit_%d.png", 0, 5},                    // LevelController.circuitos
      {"cards/racer_%d.png", 0, 4},                      // ResultadosController.spnombres
      {"vehicles/vehicle_%d.png", 0, 4},                 // ResultadosController.spcoches (the player)
      {"vehicles/opponent_%d.png", 1, 4},                // ResultadosController.spcoches (opponents)
      {"ui/position_%d.png", 1, 5},                      // PodiumController.posiciones
      {"achievements/achievement_%d.png", 0, 7},         // ControlsController.activos, the pop-ups' logros
      {"achievements/achievement_%d_locked.png", 0, 7},  // ControlsController.locked
  };
  for (const auto& f : families)
    for (int n = f.first; n <= f.last; ++n) {
      char path[96];
      std::snprintf(path, sizeof path, f.pattern, n);
      EXPECT_TRUE(listed.count(path)) << path;
    }
  for (const char* single :
       {"ui/sound_on.png",   "ui/sound_off.png",   "ui/vibration_on.png",     "ui/vibration_off.png",
        "ui/podium_won.png", "ui/podium_lost.png", "ui/padlock.png",          "ui/pointer_hand.png",
        "ui/coin.png",       "ui/logo.png",        "ui/pedal_accelerate.png", "ui/pedal_brake.png",
        "ui/steer_left.png", "ui/steer_right.png", "ui/arrow_left.png",       "ui/arrow_right.png",
        "ui/button.png",     "ui/panel.png",       "ads/banner.png",          "ads/interstitial.png",
        "ads/rewarded.png"})
    EXPECT_TRUE(listed.count(single)) << single;
  // The banner is the ad network's fixed 320x50.
  for (const auto& row : rows) {
    if (row.path != "ads/banner.png") continue;
    EXPECT_EQ(row.width, 320);
    EXPECT_EQ(row.height, 50);
  }
}

}  // namespace
}  // namespace crtest
