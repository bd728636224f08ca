// One table of options feeds the parser, --help and the man page; --version reads the project's version.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/man_page.h"
#include "app/options.h"
#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

// ParseOptions gets a full argv, so the program name goes in front of the options under test.
app::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "circuitrush");
  return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

// "--save" -> "\-\-save", as the man page writes it.
std::string RoffName(const std::string& name) {
  std::string out;
  // Both arms are std::string because a char and a string literal share no type that += could
  // append as text.
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(OptionTable, HelpAndTheManPageShowEveryRowWithItsArgument) {
  const std::string help = app::UsageText();
  const std::string man = app::ManPage();
  for (const app::OptionRow& row : app::OptionTable()) {
    // The trailing space ends the match at the whole name or argument, so a row cannot pass on a
    // longer option that starts the same way. An option X with argument N is looked for as a new
    // line, two spaces, then "X N ". The argument is dereferenced, so a row without one needs an
    // empty string, not null.
    const std::string head = std::string("\n  ") + row.name + (*row.argument ? std::string(" ") + row.argument : "") + " ";
    EXPECT_NE(help.find(head), std::string::npos) << row.name;
    // With an argument the match stops at the switch to italics; without one the line must end
    // right after the name.
    std::string manHead = ".B " + RoffName(row.name) + (*row.argument ? std::string(" \\fI") : "\n");
    EXPECT_NE(man.find(manHead), std::string::npos) << row.name;
  }
  // Plain text: the help is meant to be compared with the README as it stands.
  for (char c : help) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 127)) << int(c);
  EXPECT_EQ(man.rfind(".TH CIRCUITRUSH 6", 0), 0u);
}

TEST(OptionTable, TheNewOptionsReadAndRefuseAsTheOthersDo) {
  app::ParseResult r = Parse({"--settings", "none", "--display", "2", "--version"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.settingsPath, "none");
  EXPECT_EQ(r.options.display, 2);
  EXPECT_TRUE(r.options.version);
  // Tells whether --window was on the command line, whatever size is in effect.
  EXPECT_FALSE(r.options.windowSizeGiven);
  EXPECT_TRUE(Parse({"--window", "800x600"}).options.windowSizeGiven);
  EXPECT_NE(Parse({"--display", "-1"}).error.find("--display needs a monitor number from 0 to 63, got '-1'"),
            std::string::npos);
  EXPECT_NE(Parse({"--settings", ""}).error.find("--settings needs a file path or none"), std::string::npos);
  EXPECT_NE(Parse({"--settings", "/"}).error.find("--settings needs a file, not the folder '/'"), std::string::npos);
  EXPECT_NE(Parse({"--bogus"}).error.find("unknown option '--bogus'"), std::string::npos);
}

TEST(VersionOption, PrintsTheNameAndVersionOfTheProjectFile) {
  std::ifstream in(std::string(CR_SOURCE_ASSETS) + "/project.json");
  const nlohmann::json project = nlohmann::json::parse(in);
  // Built from the project file at run time, so a new version number needs no change here.
  // Standard output must equal it exactly: one extra line printed there fails the test.
  const std::string want =
      project["product"]["name"].get<std::string>() + " " + project["product"]["version"].get<std::string>() + "\n";
  crtest::TempDir home;
  const crtest::GameRun run = crtest::RunGame({"--version"}, crtest::PrivateHomeEnv(home.Path()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, want);
}

}  // namespace
