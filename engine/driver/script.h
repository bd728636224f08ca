#pragma once
// A driver script: one command a line, '#' starts a comment.
#include <string>
#include <vector>

namespace cr {

struct ScriptLine {
  int number = 0;    // 1-based line in the file
  std::string text;  // the whole line, trimmed
  std::string command;
  std::vector<std::string> args;  // whitespace-split; a "double-quoted" arg may hold spaces
  std::string rest;               // everything after the command, trimmed (for free text)
};

struct Script {
  std::string file;
  std::vector<ScriptLine> lines;
};

// Splits and tokenises; returns false with `error` ("file:3: unterminated quote") on a bad line.
bool ParseScript(const std::string& file, const std::string& text, Script& out, std::string& error);
bool LoadScript(const std::string& file, Script& out, std::string& error);

}  // namespace cr
