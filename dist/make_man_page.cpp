// Writes the game's man page (section 6) from the options table, so the page and --help never disagree.
//   cr_manpage OUTPUT
#include <fstream>
#include <iostream>

#include "app/man_page.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cr_manpage OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::trunc);
  out << app::ManPage();
  out.close();
  if (!out) {
    std::cerr << "cr_manpage: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
