/*
 * Builds the game's manual page as one roff string, from fixed sections and a loop over
 * OptionTable, so a new option row appears in it by itself. Plain text goes through Roff, while
 * macros and font changes are appended outside it, since Roff would escape their backslashes and
 * leading dots.
 */
#include "app/man_page.h"

#include "app/options.h"
#include "cr_install_paths.h"

namespace app {

namespace {

// Plain text as roff reads it: backslashes and hyphens escaped, no line starting a request.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // A dot or apostrophe at the start of a line would be read as a request, so the zero-width \&
    // goes before it: '.a-b' comes out as '\&.a\-b'.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    // Each newline in the input opens a new line, so the check above covers every line and not
    // just the first.
    lineStart = c == '\n';
  }
  return out;
}

// Help text of several lines joins into one paragraph.
std::string OneParagraph(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

}  // namespace

std::string VersionText() { return std::string(CR_PRODUCT_NAME) + " " + CR_VERSION; }

std::string ManPage() {
  std::string m;
  m += ".TH CIRCUITRUSH 6 \"\" \"" + Roff(VersionText()) + "\" \"Games\"\n";
  m += ".SH NAME\ncircuitrush \\- single\\-player 3D racing game\n";
  m += ".SH SYNOPSIS\n.B circuitrush\n[\\fIoptions\\fR]\n";
  m += ".SH DESCRIPTION\n" +
       Roff("Race four computer-driven opponents on six circuits in a single race, a time trial or a tournament "
            "of six races, and spend the coins you win in the garage. Keyboard, gamepad, mouse and touch drive it; "
            "the driving keys are set on the Controls page of the settings screen. F11 switches full screen.") +
       "\n";
  m += ".SH OPTIONS\n";
  for (const OptionRow& row : OptionTable()) {
    m += ".TP\n.B " + Roff(row.name);
    // An empty argument marks a plain switch, which gets no italic word after its name.
    if (*row.argument) m += std::string(" \\fI") + Roff(row.argument) + "\\fR";
    // Newlines go before the escaping, so the help of a row is one line and only its first
    // character can need the leading guard.
    m += "\n" + Roff(OneParagraph(row.help)) + "\n";
  }
  m += ".SH FILES\n";
  m += ".TP\n.I $XDG_DATA_HOME/circuitrush/save.db\n" +
       Roff("The progress (default ~/.local/share/circuitrush/save.db). A damaged file is moved aside, never "
            "overwritten.") +
       "\n";
  m += ".TP\n.I $XDG_CONFIG_HOME/circuitrush/settings.json\n" +
       Roff("Full screen, the window's size, the monitor and the driving keys (default ~/.config/circuitrush/).") +
       "\n";
  m += ".TP\n.I $XDG_CONFIG_HOME/circuitrush/ads.json\n" + Roff("The ad settings over the game's own.") + "\n";
  m += ".TP\n.I /usr/share/circuitrush/\n" +
       Roff("The game's data, found beside the program as ../share/circuitrush wherever it is installed.") + "\n";
  m += ".SH ENVIRONMENT\n";
  m += ".TP\n.B CIRCUITRUSH_ASSETS\n" + Roff("A folder searched for data before the game's own.") + "\n";
  m += ".TP\n.B CIRCUITRUSH_ADS_LATENCY, CIRCUITRUSH_ADS_FILL_RATE, CIRCUITRUSH_ADS_OFFLINE\n" +
       Roff("The ad settings, over the files.") + "\n";
  m += ".SH EXIT STATUS\n" +
       Roff("0 at a normal end, 1 when a script step or a scene load failed, 2 for a bad command line, 128 plus the "
            "signal after SIGINT, SIGTERM or SIGHUP (progress is saved first).") +
       "\n";
  return m;
}

}  // namespace app
