/*
 * Turns script text into numbered command lines for the runner. Each raw line loses its comment
 * and outer blanks, then is split into tokens: the first is the command, the others its arguments.
 * Blank lines yield nothing, and the first unterminated quote ends the parse with an error naming
 * file and line.
 */
#include "engine/driver/script.h"

#include <sstream>
#include <string_view>

#include "engine/core/clip.h"
#include "engine/core/text_file.h"

namespace cr {

namespace {

std::string Trim(const std::string& s) {
  // '\r' counts as blank, so files with Windows line ends parse the same.
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A '#' outside quotes starts a comment.
std::string StripComment(const std::string& s) {
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // A quote after a backslash doesn't open or close anything: in `say "a \" # b" # note` only "#
    // note" goes.
    if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) quoted = !quoted;
    if (s[i] == '#' && !quoted) return s.substr(0, i);
  }
  return s;
}

bool Tokenise(const std::string& s, std::vector<std::string>& out) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string token;
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        // A backslash inside quotes keeps the next character as it is, so \" gives a quote and \n
        // gives the letter n.
        if (s[i] == '\\' && i + 1 < s.size()) {
          token += s[i + 1];
          i += 2;
        } else if (s[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          token += s[i++];
        }
      }
      if (!closed) return false;
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') token += s[i++];
    }
    // Reached for "" too, which is how a script passes an empty argument.
    out.push_back(token);
  }
  return true;
}

}  // namespace

bool ParseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
  out.file = file;
  // On an error the lines parsed before it stay in `out`, so callers must go by the result.
  out.lines.clear();
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
  std::istringstream in(marked ? text.substr(kByteOrderMark.size()) : text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so numbers match the file as an editor shows it.
    ++number;
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    ScriptLine sl;
    sl.number = number;
    sl.text = line;
    std::vector<std::string> tokens;
    if (!Tokenise(line, tokens)) {
      error = Clip(file) + ":" + std::to_string(number) + ": unterminated quote";
      return false;
    }
    // A non-empty trimmed line yields at least one token, so front() has something to return.
    sl.command = tokens.front();
    sl.args.assign(tokens.begin() + 1, tokens.end());
    sl.rest = Trim(line.substr(sl.command.size()));
    out.lines.push_back(std::move(sl));
  }
  return true;
}

bool LoadScript(const std::string& file, Script& out, std::string& error) {
  std::string why;
  std::optional<std::string> text = ReadTextFile(file, why);
  if (!text) {
    error = "cannot read script '" + Clip(file) + "': " + why;
    return false;
  }
  return ParseScript(file, *text, out, error);
}

}  // namespace cr
