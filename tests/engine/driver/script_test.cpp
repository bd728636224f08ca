// Reading a driver script: a UTF-8 byte-order mark at the start is not part of the first command.
#include "engine/driver/script.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptText, AByteOrderMarkAtTheStartIsSkipped) {
  cr::Script script;
  std::string error;
  ASSERT_TRUE(cr::ParseScript("bom.script", "\xEF\xBB\xBFwait 1\nframes 2\n", script, error)) << error;
  ASSERT_EQ(script.lines.size(), 2u);
  EXPECT_EQ(script.lines[0].command, "wait");
  EXPECT_EQ(script.lines[0].number, 1);
  // Only at the very start: elsewhere it is text like any other.
  ASSERT_TRUE(cr::ParseScript("mid.script", "wait 1\n\xEF\xBB\xBFwait 2\n", script, error)) << error;
  EXPECT_EQ(script.lines[1].command, "\xEF\xBB\xBFwait");
}

}  // namespace
