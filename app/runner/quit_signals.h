#pragma once
// SIGINT and SIGTERM as a request to quit: while a QuitSignals lives, either signal only sets a flag that the
// run's frame loop reads, so the run ends the ordinary way (the scene unloaded with its hooks, the progress
// closed). A second signal of the same kind ends the process at once, as if no handler were there. A signal
// that was ignored when the run began (a background job's SIGINT) stays ignored.

#include <csignal>

namespace nw::runner {

class QuitSignals {
 public:
  /// Installs the handlers and clears any earlier request.
  QuitSignals();
  /// Puts back the handlers that were there before.
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  /// The signal that asked the run to quit, 0 while none has.
  static int requested();

 private:
  struct sigaction previous_[2];
  bool installed_[2] = {false, false};
};

}  // namespace nw::runner
