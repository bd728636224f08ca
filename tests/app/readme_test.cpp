// The README documents what the binary accepts: every option of --help, and every driver command of the
// command table with its arguments and what it does, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver_commands.h"
#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Readme() { return crtest::ReadBytes(std::filesystem::path(CR_SOURCE_ASSETS).parent_path() / "README.md"); }

// The text of a README section, from its "## " heading to the next.
std::string Section(const std::string& readme, const std::string& heading) {
  const size_t at = readme.find("\n## " + heading + "\n");
  if (at == std::string::npos) return "";
  const size_t end = readme.find("\n## ", at + 1);
  return readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// "--name ARG" of each option line ("  --script FILE     run ...") in a text.
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> found;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, argument;
    words >> name;
    if (name.rfind("--", 0) != 0) continue;
    if (words >> argument && !argument.empty() && std::isupper(static_cast<unsigned char>(argument[0])))
      name += " " + argument;
    found.insert(name);
  }
  return found;
}

TEST(Readme, ListsEveryOptionOfHelp) {
  crtest::TempDir home;
  crtest::GameRun help = crtest::RunGame({"--help"}, crtest::PrivateHomeEnv(home.Path()));
  ASSERT_EQ(help.exitCode, 0);
  const std::string options = help.out.substr(0, help.out.find("Driver script commands"));
  const std::set<std::string> fromHelp = Options(options), fromReadme = Options(Section(Readme(), "Options"));
  ASSERT_GT(fromHelp.size(), 10u) << help.out;
  for (const auto& o : fromHelp) EXPECT_TRUE(fromReadme.count(o)) << "README's Options lack " << o;
  for (const auto& o : fromReadme)
    EXPECT_TRUE(fromHelp.count(o)) << "README's Options list " << o << ", which --help lacks";
}

TEST(Readme, DocumentsTheAssetsVariable) { EXPECT_NE(Readme().find("CIRCUITRUSH_ASSETS"), std::string::npos); }

// The driver section's table: a row "| `usage` | does |" a command, `\|` for a bar inside the usage.
TEST(Readme, TheDriverTableIsTheCommandTable) {
  std::vector<std::pair<std::string, std::string>> rows;
  std::istringstream in(Section(Readme(), "Driver scripts"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    const size_t close = line.find("` | ");
    ASSERT_NE(close, std::string::npos) << line;
    std::string usage = line.substr(3, close - 3), does = line.substr(close + 4);
    if (does.size() >= 2 && does.compare(does.size() - 2, 2, " |") == 0) does.resize(does.size() - 2);
    for (size_t at; (at = usage.find("\\|")) != std::string::npos;) usage.erase(at, 1);
    rows.emplace_back(usage, does);
  }
  std::vector<std::pair<std::string, std::string>> table;
  for (const cr::DriverCommand& c : app::DriverCommandTable()) table.emplace_back(c.Usage(), c.does);
  EXPECT_EQ(rows, table) << "the README's driver table must list the commands of app::DriverCommandTable(), in "
                            "order, each as | `usage` | does |";
}

TEST(Readme, HelpListsEveryDriverCommand) {
  crtest::TempDir home;
  crtest::GameRun help = crtest::RunGame({"--help"}, crtest::PrivateHomeEnv(home.Path()));
  for (const cr::DriverCommand& c : app::DriverCommandTable())
    EXPECT_NE(help.out.find("\n  " + c.Usage()), std::string::npos) << c.Usage();
}

}  // namespace
