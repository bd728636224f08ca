#pragma once
// The game's man page (roff, section 6): the options from OptionTable, the files and variables it reads.
#include <string>

namespace app {

std::string ManPage();
// "Circuit Rush 1.0.0", the name and version of assets/project.json, for --version.
std::string VersionText();

}  // namespace app
