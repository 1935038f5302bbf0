#pragma once
// The engine's console. Texts are written as given, byte for byte (rich-text tags included).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void info(std::string_view text);
void error(std::string_view text);
/// Turns all log output off for the rest of the run (no sink receives anything after this).
void disableForRest();
bool enabled();
/// Where lines go; by default standard error. Returns the previous sink.
using Sink = std::function<void(const LogLine&)>;
Sink setSink(Sink sink);
/// Test support: re-enables output after disableForRest().
void resetForTests();
}  // namespace Log

/// Captures every line logged while it lives (tests read `lines`).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> lines;
  bool contains(std::string_view text) const;
  int count(std::string_view text) const;
  void clear() { lines.clear(); }

 private:
  Log::Sink previous_;
};

}  // namespace nw
