/*
 * Holds the stop signals pending for the object's lifetime, so a loop can collect them one at a
 * time by polling.
 */
#include "app/stop_signals.h"

#include <pthread.h>

#include <ctime>

namespace app {

StopSignals::StopSignals() {
  sigemptyset(&stops_);
  sigaddset(&stops_, SIGINT);
  sigaddset(&stops_, SIGTERM);
  sigaddset(&stops_, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops_, &previous_);
}

StopSignals::~StopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int StopSignals::Poll() {
  const timespec now{0, 0};
  // The zero timeout makes this return at once; with nothing pending it gives -1, which becomes 0.
  const int signal = sigtimedwait(&stops_, nullptr, &now);
  return signal > 0 ? signal : 0;
}

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace app
