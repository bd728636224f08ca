#pragma once
// Where a game program finds its data, wherever it was installed or moved to:
// 1. the folder in the overlay variable (CIRCUITRUSH_ASSETS), when set: its files win over the rest;
// 2. the installed data beside the program (<prefix>/bin/circuitrush -> <prefix>/share/circuitrush), when
//    that folder holds project.json;
// 3. else, for a program that sits in the build folder that made it, the build's generated assets and the
//    checkout's source assets.
// A program with none of these has no data: the error names the folder it looked for.
#include <filesystem>
#include <string>
#include <vector>

namespace cr {

struct AssetSearch {
  std::filesystem::path program;               // the running program's file
  std::filesystem::path installedData;         // relative to the program's folder ("../share/circuitrush")
  std::filesystem::path buildFolder;           // the build that made the program
  std::vector<std::filesystem::path> buildRoots;  // its asset folders, searched in this order
  std::string overlay;                         // the overlay variable's value ("" when unset)
};

// The roots to search, in order; empty with `error` when there is no data to be found.
std::vector<std::filesystem::path> FindAssetRoots(const AssetSearch& search, std::string& error);

// The running program's file (from /proc/self/exe, else `argv0` made absolute).
std::filesystem::path RunningProgram(const char* argv0);

}  // namespace cr
