#include "engine/render/utf8.h"

#include <gtest/gtest.h>

namespace {

using cr::kReplacementCharacter;

TEST(Utf8, DecodesWhatTheGameWrites) {
  struct Case {
    const char* text;
    std::u32string want;
  };
  const Case cases[] = {
      {"POSITION: 2\xC2\xBA", U"POSITION: 2\u00BA"},    // the ordinal sign
      {"ni\xC3\xB1o \xC2\xBF?", U"ni\u00F1o \u00BF?"},  // two-byte letters and marks
      {"\xE2\x82\xAC 5", U"\u20AC 5"},                  // three bytes
      {"\xF0\x9F\x8F\x81", U"\U0001F3C1"},              // four bytes
      {"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(cr::DecodeUtf8(c.text), c.want) << c.text;
}

TEST(Utf8, BrokenBytesBecomeReplacementsAndTheRestSurvives) {
  const char32_t R = kReplacementCharacter;
  struct Case {
    std::string text;
    std::u32string want;
  };
  const Case cases[] = {
      {"a\x80z", {U'a', R, U'z'}},  // stray continuation byte
      {"a\xC2", {U'a', R}},         // cut off at the end
      {"\xE2\x82z", {R, U'z'}},     // cut off before an ASCII byte, which still draws
      {"\xC0\xAF", {R}},            // overlong '/'
      {"\xED\xA0\x80", {R}},        // a surrogate half
      {"\xF4\x90\x80\x80", {R}},    // beyond U+10FFFF
      {"\xFF!", {R, U'!'}},
  };
  for (const Case& c : cases) EXPECT_EQ(cr::DecodeUtf8(c.text), c.want);
}

}  // namespace
