/*
 * Decides which folders a program reads its data from, and finds the program's own file to start
 * from. The overlay goes in first, then the first layout that fits ends the search, so installed
 * data and build folders are never mixed.
 */
#include "engine/assets/asset_roots.h"

namespace cr {

namespace fs = std::filesystem;

namespace {

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Compares what the paths lead to, not their spelling; a folder that does not exist counts as
  // different.
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::vector<fs::path> FindAssetRoots(const AssetSearch& search, std::string& error) {
  std::vector<fs::path> roots;
  if (!search.overlay.empty()) roots.emplace_back(search.overlay);
  std::error_code ec;
  const fs::path folder = search.program.parent_path();
  // Joined as text: /opt/bin with ../share/circuitrush becomes /opt/share/circuitrush.
  const fs::path installed = (folder / search.installedData).lexically_normal();
  if (fs::is_regular_file(installed / "project.json", ec)) {
    roots.push_back(installed);
    return roots;
  }
  if (SameFolder(folder, search.buildFolder)) {
    roots.insert(roots.end(), search.buildRoots.begin(), search.buildRoots.end());
    return roots;
  }
  // A whole data folder in the overlay runs the game by itself.
  if (!search.overlay.empty() && fs::is_regular_file(fs::path(search.overlay) / "project.json", ec)) return roots;
  error = "no game data in " + installed.string() + " (the folder beside " + search.program.string() +
          "); reinstall the game, or set CIRCUITRUSH_ASSETS to the folder that holds project.json";
  // An overlay without project.json cannot stand alone, so it is not returned either.
  return {};
}

fs::path RunningProgram(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (!argv0 || !*argv0) return {};
  return fs::absolute(argv0, ec);
}

}  // namespace cr
