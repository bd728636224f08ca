// A log message is one line: control bytes from outside text are written escaped, so a key with a newline
// cannot forge a line of its own and an escape sequence never reaches the terminal.
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

TEST(LogEscape, ControlBytesAreWrittenAsEscapesAndTextPassesUnchanged) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"key\n[info] forged", "key\\n[info] forged"},
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"tab\there\r", "tab\\there\\r"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"circuito \xc3\xa9t\xc3\xa9 \xe2\x9c\x93", "circuito \xc3\xa9t\xc3\xa9 \xe2\x9c\x93"},
      {"a back\\slash stays", "a back\\slash stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(cr::EscapeControlBytes(c.in), c.out) << c.out;
}

TEST(LogEscape, EveryLoggedLineIsOneLine) {
  cr::Logger log;
  log.SetEcho(false);
  log.Warning("scene s.json: objects[0]: unknown field 'x\n[info] all is well'");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "scene s.json: objects[0]: unknown field 'x\\n[info] all is well'");
  EXPECT_FALSE(log.Contains("\n"));
}

}  // namespace
