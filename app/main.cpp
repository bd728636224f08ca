#include <iostream>

#include "app/application.h"
#include "app/man_page.h"
#include "app/options.h"
#include "app/stop_signals.h"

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
  if (parsed.options.version) {
    std::cout << app::VersionText() << "\n";
    return 0;
  }
  // Before any thread starts, so that every thread leaves the stop signals to the frame loop.
  app::StopSignals stop;
  app::Application application(parsed.options);
  application.SetStopSignals(&stop);
  return application.Run(std::cout, std::cerr);
}
