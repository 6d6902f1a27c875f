#include "engine/app/stop_signal.h"

#include <signal.h>

namespace eng {

namespace {

volatile sig_atomic_t g_signal = 0;

void RecordStopSignal(int sig) {
  g_signal = sig;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = RecordStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;  // the second one takes the default action
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int StopSignal() {
  return g_signal;
}
void ClearStopSignal() {
  g_signal = 0;
}

}  // namespace eng
