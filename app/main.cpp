#include <iostream>

#include "app/application.h"
#include "app/options.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << "circuitrush: " << parsed.error << "\n" << app::UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  app::Application application(parsed.options);
  return application.Run(std::cout, std::cerr);
}
