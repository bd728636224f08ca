// The window's command-line options.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// Runs the option parser in-process on a bare list of options, so the tests can check the parsed
// fields or the error text without starting the game. The list is taken by value because the
// program name is put in front, as in a real argv: `{"--window", "800"}` arrives with a count of
// 3, and an empty list with a count of 1.
app::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "circuitrush");
  return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(WindowOptions, ScreenshotFramesAndWindowSize) {
  app::ParseResult r = Parse({"--screenshot", "out.png", "--frames", "5", "--window", "800x600"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.screenshotFile, "out.png");
  EXPECT_EQ(r.options.frames, 5);
  EXPECT_EQ(r.options.windowWidth, 800);
  EXPECT_EQ(r.options.windowHeight, 600);

  app::ParseResult plain = Parse({});
  // Both fields test false when the option was not given, which keeps "not given" apart from a
  // given value.
  EXPECT_FALSE(plain.options.screenshotFile);
  EXPECT_FALSE(plain.options.frames);  // --screenshot alone takes 3
  EXPECT_EQ(plain.options.windowWidth, 1280);
  EXPECT_EQ(plain.options.windowHeight, 720);
}

TEST(WindowOptions, BadValuesAreRefused) {
  struct Case {
    std::vector<const char*> args;
    const char* want;
  };
  // "0x600" is a width of zero, not a hex number. The two --headless rows put it before and after
  // the window option, so the conflict must be found in either order.
  const Case cases[] = {
      {{"--window", "800"}, "--window needs a size like 1280x720, got '800'"},
      {{"--window", "0x600"}, "--window needs a size"},
      {{"--window", "800x-6"}, "--window needs a size"},
      {{"--frames", "0"}, "--frames needs a whole number of frames, got '0'"},
      {{"--frames", "2.5"}, "--frames needs a whole number"},
      {{"--screenshot"}, "option --screenshot needs a value"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
      {{"--frames", "3", "--headless"}, "--frames needs a window"},
      // The command line reads numbers like the driver does: whole text, finite, in range.
      {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 1e9, got 'inf'"},
      {{"--seconds", "nan"}, "--seconds needs a number"},
      {{"--seconds", "1e999"}, "--seconds needs a number"},
      {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
      {{"--save", ""}, "--save needs a file path or none"},
      {{"--save", "/"}, "--save needs a file, not the folder '/'"},
  };
  for (const Case& c : cases) {
    app::ParseResult r = Parse(c.args);
    // Matches part of the message, so a row may give only its start. Arguments wrongly accepted
    // fail here too, as an empty error contains none of these texts.
    EXPECT_NE(r.error.find(c.want), std::string::npos) << r.error;
  }
}

}  // namespace
