// Draws every picture of the game into an asset folder, with a 9-slice sidecar next to each picture that
// stretches ("ui/panel.png" gets "ui/panel.png.json": {"border": [left, bottom, right, top]}).
//
//   cr_artgen --font DejaVuSans-Bold.ttf --facts assets/facts.json --out <build>/assets   draw everything
//   cr_artgen --font ... --facts ... --list                         print the ASSETS.md table rows
//   cr_artgen --font ... --facts ... --out DIR --only ui/button.png draw one picture
//   cr_artgen --font ... --facts ... --sheet sheet.png [--only ui/] every picture starting with a prefix on one
//                                                                   sheet over a checkerboard, for looking at them
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/art/catalog.h"
#include "tools/art/widgets.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: cr_artgen --font FILE --facts assets/facts.json (--out DIR [--only PATH] | --list | --sheet FILE "
               "[--only PREFIX])\n";
  return 2;
}

bool WritePicture(const art::Picture& picture, const fs::path& root, std::string& error) {
  art::Canvas canvas(picture.width, picture.height);
  picture.draw(canvas);
  const fs::path file = root / picture.path;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto pixels = canvas.Pixels();
  if (!stbi_write_png(file.c_str(), picture.width, picture.height, 4, pixels.data(), picture.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  const fs::path sidecar = file.string() + ".json";
  if (picture.nineSlice()) {
    std::ofstream out(sidecar, std::ios::trunc);
    const auto& b = picture.border;
    out << "{\"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]}\n";
    if (!out) {
      error = "cannot write " + sidecar.string();
      return false;
    }
  } else {
    fs::remove(sidecar, ec);
  }
  return true;
}

// Pictures and sidecars in the generator's folders that it no longer draws: a renamed picture must not
// linger in the build and keep a scene working that would fail on a fresh build.
void RemoveStale(const art::Catalog& catalog, const fs::path& root) {
  std::set<fs::path> keep;
  for (const auto& p : catalog.pictures()) {
    keep.insert(root / p.path);
    if (p.nineSlice()) keep.insert(root / (p.path + ".json"));
  }
  for (const char* folder : art::kArtFolders) {
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
      const std::string name = entry.path().filename().string();
      const bool ours = name.ends_with(".png") || name.ends_with(".png.json");
      if (entry.is_regular_file() && ours && !keep.count(entry.path())) fs::remove(entry.path(), ec);
    }
  }
}

bool WriteSheet(const art::Catalog& catalog, const std::string& prefix, const std::string& file) {
  constexpr int kCell = 280, kColumns = 6;
  std::vector<const art::Picture*> chosen;
  for (const auto& p : catalog.pictures())
    if (p.path.starts_with(prefix)) chosen.push_back(&p);
  const int rows = int((chosen.size() + kColumns - 1) / kColumns);
  art::Canvas sheet(kCell * kColumns, std::max(1, rows) * kCell);
  art::DrawCheckers(sheet, art::Rect({0, 0}, sheet.size()), {0, 0}, 16, art::Hex(0xDDDDDD), art::Hex(0xAAAAAA));
  for (size_t i = 0; i < chosen.size(); ++i) {
    art::Canvas picture(chosen[i]->width, chosen[i]->height);
    chosen[i]->draw(picture);
    const float scale = std::min(1.f, (kCell - 16.f) / std::max(picture.width(), picture.height()));
    const art::Vec2 cell(float(i % kColumns) * kCell, float(i / kColumns) * kCell);
    sheet.Draw(picture,
               cell + art::Vec2((kCell - picture.width() * scale) * 0.5f, (kCell - picture.height() * scale) * 0.5f),
               scale);
  }
  const auto pixels = sheet.Pixels();
  return stbi_write_png(file.c_str(), sheet.width(), sheet.height(), 4, pixels.data(), sheet.width() * 4) != 0;
}

std::string BorderText(const art::Picture& p) {
  if (!p.nineSlice()) return "";
  const auto& b = p.border;
  return std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]) + " " + std::to_string(b[3]);
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontFile, factsFile, outDir, only, sheet;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc)
      fontFile = argv[++i];
    else if (arg == "--facts" && i + 1 < argc)
      factsFile = argv[++i];
    else if (arg == "--out" && i + 1 < argc)
      outDir = argv[++i];
    else if (arg == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (arg == "--list")
      list = true;
    else if (arg == "--sheet" && i + 1 < argc)
      sheet = argv[++i];
    else
      return Usage();
  }
  if (fontFile.empty() || factsFile.empty() || (outDir.empty() && !list && sheet.empty())) return Usage();

  art::Font font;
  std::string error;
  if (!font.Load(fontFile, error)) {
    std::cerr << "cr_artgen: " << error << "\n";
    return 1;
  }
  art::Facts facts;
  if (!art::LoadFacts(factsFile, facts, error)) {
    std::cerr << "cr_artgen: " << error << "\n";
    return 1;
  }
  art::Catalog catalog(font, facts);
  art::AddAllPictures(catalog);

  if (list) {
    for (const auto& p : catalog.pictures())
      std::cout << "| " << p.path << " | " << p.width << "x" << p.height << " | " << BorderText(p) << " | "
                << p.description << " |\n";
    return 0;
  }

  if (!sheet.empty()) {
    if (WriteSheet(catalog, only, sheet)) return 0;
    std::cerr << "cr_artgen: cannot write " << sheet << "\n";
    return 1;
  }

  const fs::path root(outDir);
  std::vector<const art::Picture*> todo;
  for (const auto& picture : catalog.pictures())
    if (only.empty() || picture.path == only) todo.push_back(&picture);
  if (todo.empty()) {
    std::cerr << "cr_artgen: no picture '" << only << "'\n";
    return 1;
  }
  // Pictures are independent: a few workers share the list (the build machine is shared, so not too many).
  std::atomic<size_t> next{0};
  std::mutex failMutex;
  std::vector<std::string> failures;
  auto work = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) {
      std::string why;
      if (WritePicture(*todo[i], root, why)) continue;
      std::lock_guard<std::mutex> lock(failMutex);
      failures.push_back(why);
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < workers; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (const auto& why : failures) std::cerr << "cr_artgen: " << why << "\n";
  if (!failures.empty()) return 1;
  if (only.empty()) RemoveStale(catalog, root);
  return 0;
}
