#pragma once
// SIGINT, SIGTERM and SIGHUP end the game the way closing it does: the frame loops look for them between
// frames and stop, and the normal end saves. The signals are blocked (in this thread and every thread it starts
// afterwards) and taken with sigtimedwait, so there is no handler and no flag shared with one.
#include <signal.h>

namespace app {

class StopSignals {
 public:
  StopSignals();   // create before any thread starts
  ~StopSignals();  // gives the old mask back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked the game to stop (taken once), or 0.
  int Poll();
  static const char* Name(int signal);

 private:
  sigset_t stops_;
  sigset_t previous_;
};

}  // namespace app
