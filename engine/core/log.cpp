/*
 * Sends log lines through one replaceable sink held in shared state. LogCapture swaps in a sink of
 * its own for its lifetime and puts the old one back when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace nw {
namespace {
struct LogState {
  bool enabled = true;
  Log::Sink sink = [](const LogLine& l) {
    std::fprintf(stderr, "%s%s\n", l.level == LogLevel::Error ? "[error] " : "", l.text.c_str());
  };
};
LogState& logState() {
  static LogState s;
  return s;
}
void emit(LogLevel level, std::string_view text) {
  auto& s = logState();
  // An empty sink is allowed and drops the line.
  if (!s.enabled || !s.sink) return;
  s.sink(LogLine{level, std::string(text)});
}
}  // namespace

namespace Log {
void info(std::string_view text) { emit(LogLevel::Info, text); }
void error(std::string_view text) { emit(LogLevel::Error, text); }
void disableForRest() { logState().enabled = false; }
bool enabled() { return logState().enabled; }
Sink setSink(Sink sink) {
  Sink old = std::move(logState().sink);
  logState().sink = std::move(sink);
  return old;
}
void resetForTests() { logState().enabled = true; }
}  // namespace Log

LogCapture::LogCapture() {
  // The sink holds this, and lines reach the capture instead of the previous sink. Nested captures
  // must end in reverse order, or a sink to a dead one is restored.
  previous_ = Log::setSink([this](const LogLine& l) { lines.push_back(l); });
}
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines)
    if (l.text == text) ++n;
  return n;
}

}  // namespace nw
