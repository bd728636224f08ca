// --online, --ads-latency and --ads-fill on the command line.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// Puts a program name at index 0, as argv has it, so the tests list only the options. The vector
// is taken by value, so the insert never touches the caller's list.
app::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "circuitrush");
  return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(ConnectionAndAdsOptions, ReadTheirValues) {
  app::ParseResult r = Parse({"--online", "--ads-latency", "0.05", "--ads-fill", "0"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.online);
  EXPECT_EQ(r.options.adsLatency, 0.05);
  EXPECT_EQ(r.options.adsFill, 0.0);
  // The latency is an optional: left out it stays empty, which differs from a given 0.
  EXPECT_FALSE(Parse({}).options.adsLatency.has_value());
}

TEST(ConnectionAndAdsOptions, RejectBadValues) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--ads-latency", "61"}, "--ads-latency needs seconds from 0 to 60, got '61'"},
      {{"--ads-latency", "soon"}, "--ads-latency needs seconds from 0 to 60, got 'soon'"},
      {{"--ads-fill", "1.5"}, "--ads-fill needs a rate from 0 to 1, got '1.5'"},
      {{"--ads-fill"}, "option --ads-fill needs a value"},
      {{"--online", "--offline"}, "--online and --offline cannot go together"},
  };
  // The whole message is compared, so rewording it in the parser means changing it here too.
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error);
}

}  // namespace
