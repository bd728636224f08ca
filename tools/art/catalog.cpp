/*
 * Collects the pictures to draw, each with the function that draws it; nothing is drawn here.
 * Entries are only appended, so they keep the order in which the groups add them, and a path added
 * twice is held twice.
 */
#include "tools/art/catalog.h"

namespace art {

void Catalog::Add(std::string path, int width, int height, std::string description, std::function<void(Canvas&)> draw) {
  // All-zero borders make nineSlice() false for this entry.
  pictures_.push_back({std::move(path), width, height, Border{0, 0, 0, 0}, std::move(description), std::move(draw)});
}

void Catalog::AddNineSlice(std::string path, int width, int height, Border border, std::string description,
                           std::function<void(Canvas&)> draw) {
  pictures_.push_back({std::move(path), width, height, border, std::move(description), std::move(draw)});
}

void AddAllPictures(Catalog& catalog) {
  AddUiPictures(catalog);
  AddRacePictures(catalog);
  AddCardPictures(catalog);
  AddGaragePictures(catalog);
  AddAchievementPictures(catalog);
  AddAdPictures(catalog);
  AddAppIconPictures(catalog);
}

}  // namespace art
