#pragma once
// Keeps what system libraries print on their own off the terminal while SDL starts a subsystem: the sound
// library's lines when there is no device, the display client's when there is no display. SDL hands the
// reason of a failure back to us, which we print as our one line. Used on the game thread only, around
// start-up calls; anything another thread writes to standard error meanwhile is lost too.

namespace nw {

class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace nw
