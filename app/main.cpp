#include <csignal>
#include <iostream>

#include "app/application.h"
#include "app/driver_commands.h"
#include "app/man_page.h"
#include "app/options.h"
#include "app/stop_signals.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's guess at a dynamic TLS block's size reads heap bytes as a header for a block that happens to
// start 16 bytes past a page; with llvmpipe's threads in a window that now and then gives the leak checker a
// wild range to scan, and it dies of SIGSEGV at exit. The blocks are still reached through each thread's DTV,
// so turning the guess off hides no leak (tests/support/lsan_suppressions.cpp says the same for the tests).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << "circuitrush: " << parsed.error << "\n" << app::UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::UsageText() << "\n" << app::DriverCommandsText();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << app::VersionText() << "\n";
    return 0;
  }
  // A write past the file-size limit (ulimit -f) then fails like any other failed save instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // Before any thread starts, so that every thread leaves the stop signals to the frame loop.
  app::StopSignals stop;
  app::Application application(parsed.options);
  application.SetStopSignals(&stop);
  return application.Run(std::cout, std::cerr);
}
