/*
 * Checks how a best time travels between a float of seconds and the text that is kept.
 * FormatBestTime writes it, ParseBestTime reads it strictly or returns nothing, and IsNoRecord
 * treats both unreadable text and the 600 placeholder as no time yet. The tests go from writing to
 * reading back, then to refused text and to the process locale, which must not affect either
 * direction.
 */
#include "game/state/best_time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "game/state/save_keys.h"

namespace {

// Rounding happens at the seventh digit and trailing zeros go, so 59.999996 becomes "60"; ten
// million needs eight digits and switches to an exponent.
TEST(BestTime, FormatsWithUpToSevenSignificantDigits) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {600.0f, "600"},
      {83.4f, "83.4"},
      {0.1f, "0.1"},
      {1234.567f, "1234.567"},
      {12345.678f, "12345.68"},
      {65.0f, "65"},
      {59.999996f, "60"},
      {1.0f / 3.0f, "0.3333333"},
      {0.0f, "0"},
      {10000000.0f, "1e+07"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatBestTime(c.seconds), c.text) << c.seconds;
}

TEST(BestTime, TextReadsBackAsTheTimeItWasWrittenFrom) {
  for (float seconds : {600.0f, 83.4f, 0.1f, 1234.567f, 65.0f, 0.0f}) {
    const auto read = ParseBestTime(FormatBestTime(seconds));
    ASSERT_TRUE(read) << seconds;
    EXPECT_EQ(*read, seconds);
  }
  // Past 7 significant digits the text keeps 7: it reads back within rounding and then stays the same text.
  for (float seconds : {12345.678f, 98765.4321f, 1.0f / 3.0f, 123456.789f}) {
    const std::string text = FormatBestTime(seconds);
    const auto read = ParseBestTime(text);
    ASSERT_TRUE(read) << text;
    EXPECT_NEAR(*read, seconds, std::fabs(seconds) * 1e-6f) << text;
    EXPECT_EQ(FormatBestTime(*read), text);
  }
}

TEST(BestTime, TextThatIsNotANumberIsNoRecord) {
  for (const char* text : {"", "abc", "83,4", "83.4s", " 83.4", "83.4 ", "nan", "inf", "-inf", "1e999", "0x1p3"}) {
    EXPECT_FALSE(ParseBestTime(text)) << text;
    EXPECT_TRUE(IsNoRecord(text)) << text;
  }
  EXPECT_TRUE(IsNoRecord(keys::kNoBestTime));
  // A real time of exactly 600 formats to the placeholder's text, so it cannot be told from no
  // record; 599.9999 still can.
  EXPECT_TRUE(IsNoRecord(FormatBestTime(600.0f)));
  EXPECT_FALSE(IsNoRecord("83.4"));
  EXPECT_FALSE(IsNoRecord("599.9999"));
}

TEST(BestTime, IgnoresALocaleWithADecimalComma) {
  // Copied into a string because a later setlocale call may overwrite the buffer the pointer
  // refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  const std::string formatted = FormatBestTime(83.4f);
  const auto parsed = ParseBestTime("83.4");
  const auto withComma = ParseBestTime("83,4");
  // The locale is restored before the checks, since a failing ASSERT leaves the test at once and
  // would keep the comma locale for the tests after it.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(formatted, "83.4");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, 83.4f);
  EXPECT_FALSE(withComma);
}

}  // namespace
