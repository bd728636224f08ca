#pragma once
// Every picture the generator draws: its asset path, size, 9-slice borders, a one-line description and the
// code that draws it. The groups live in the pictures_*.cpp files.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/canvas.h"
#include "tools/art/facts.h"
#include "tools/art/font.h"

namespace art {

// 9-slice borders in pixels: left, bottom, right, top (the order of the engine's Sprite::border).
using Border = std::array<int, 4>;

struct Picture {
  std::string path;  // asset path, e.g. "ui/button.png"
  int width = 0;
  int height = 0;
  Border border{0, 0, 0, 0};
  std::string description;
  std::function<void(Canvas&)> draw;

  bool nineSlice() const { return border != Border{0, 0, 0, 0}; }
};

class Catalog {
 public:
  Catalog(const Font& font, const Facts& facts) : font_(font), facts_(facts) {}
  const Font& font() const { return font_; }
  const Facts& facts() const { return facts_; }

  void Add(std::string path, int width, int height, std::string description, std::function<void(Canvas&)> draw);
  void AddNineSlice(std::string path, int width, int height, Border border, std::string description,
                    std::function<void(Canvas&)> draw);
  const std::vector<Picture>& pictures() const { return pictures_; }

 private:
  const Font& font_;
  const Facts& facts_;
  std::vector<Picture> pictures_;
};

// The folders the generator owns below the asset root; nothing else writes PNGs there.
inline const std::array<const char*, 7> kArtFolders = {"ui",           "cards", "vehicles", "stars",
                                                        "achievements", "ads",   "icons"};

void AddUiPictures(Catalog& catalog);           // buttons, panels, icons, controls, switches
void AddRacePictures(Catalog& catalog);         // traffic light, position badges, podium messages
void AddCardPictures(Catalog& catalog);         // circuit and racer name cards
void AddGaragePictures(Catalog& catalog);       // vehicles, opponents, stars, price tags
void AddAchievementPictures(Catalog& catalog);  // earned and locked badges
void AddAdPictures(Catalog& catalog);           // house ads
void AddAppIconPictures(Catalog& catalog);      // the desktop icon in the hicolor sizes
void AddAllPictures(Catalog& catalog);

}  // namespace art
