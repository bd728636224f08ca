// The timestamp in the names of damaged files: local time, fixed width, so the names sort as the times do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/timestamp.h"

namespace {

// Sets TZ for one test and puts the old one back.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(FileTimestamp, IsTheLocalTimeAtFixedWidth) {
  struct Case {
    const char* zone;
    std::time_t when;
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", 0, "19700101T000000"},
      {"UTC0", 946684799, "19991231T235959"},
      {"UTC0", 1798251300, "20261226T021500"},
      // Two hours east of UTC: the local clock, not UTC (the day turns over too).
      {"EET-2", 946684799, "20000101T015959"},
  };
  for (const Case& c : cases) {
    LocalZone zone(c.zone);
    EXPECT_EQ(cr::FileTimestamp(c.when), c.text) << c.zone << " " << c.when;
  }
  LocalZone utc("UTC0");
  // Later times sort later as text (a second apart, across a year's change).
  EXPECT_LT(cr::FileTimestamp(946684799), cr::FileTimestamp(946684799 + 1));
  EXPECT_EQ(cr::FileTimestamp().size(), 15u);
}

}  // namespace
