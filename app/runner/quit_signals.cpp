#include "app/runner/quit_signals.h"

namespace nw::runner {
namespace {

constexpr int kSignals[2] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void onQuitSignal(int signal) { quitSignal = signal; }

}  // namespace

QuitSignals::QuitSignals() {
  quitSignal = 0;
  for (int i = 0; i < 2; ++i) {
    struct sigaction now {};
    if (sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction wanted {};
    wanted.sa_handler = onQuitSignal;
    sigemptyset(&wanted.sa_mask);
    // The first signal asks; a second one finds the default action back and ends the process.
    wanted.sa_flags = SA_RESETHAND;
    installed_[i] = sigaction(kSignals[i], &wanted, &previous_[i]) == 0;
  }
}

QuitSignals::~QuitSignals() {
  for (int i = 0; i < 2; ++i)
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
}

int QuitSignals::requested() { return quitSignal; }

}  // namespace nw::runner
