/*
 * Turns game events into JSON lines and writes them to a file while the run goes on. Opening notes
 * the sequence number of the next event to come; each flush then walks from that number to the
 * newest one recorded. Events that the ring dropped in between are counted instead of written.
 */
#include "app/runner/event_log_file.h"

#include <cerrno>
#include <cstring>

namespace nw::runner {

namespace {

/// `text` as a JSON string's contents into `out`; the characters written.
size_t escaped(std::string_view text, char* out, size_t size) {
  size_t n = 0;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    char buf[8];
    size_t len = 1;
    if (c == '"' || c == '\\') {
      buf[0] = '\\';
      buf[1] = c;
      len = 2;
    } else if (u < 0x20) {
      len = static_cast<size_t>(std::snprintf(buf, sizeof buf, "\\u%04x", u));
    } else {
      buf[0] = c;
    }
    // Stops before a character whose escape would not fit along with the terminator, so no escape
    // is cut in half: a quote needs two free bytes plus one.
    if (n + len >= size) break;
    std::memcpy(out + n, buf, len);
    n += len;
  }
  if (size > 0) out[n] = '\0';
  return n;
}

}  // namespace

size_t formatEvent(const game::GameEvent& e, char* out, size_t size) {
  char subject[4 * sizeof e.subject + 1];
  escaped(e.subjectName(), subject, sizeof subject);
  const int n = std::snprintf(
      out, size,
      "{\"seq\":%llu,\"t\":%.3f,\"kind\":\"%.*s\",\"actor\":%d,\"floor\":%d,\"at\":[%.2f,%.2f,%.2f],"
      "\"target\":[%.2f,%.2f,%.2f],\"value\":%.3f,\"value2\":%.3f,\"result\":%s,\"subject\":\"%s\"}",
      static_cast<unsigned long long>(e.sequence), static_cast<double>(e.time),
      static_cast<int>(game::eventKindName(e.kind).size()), game::eventKindName(e.kind).data(),
      static_cast<int>(e.actor), static_cast<int>(e.floor), static_cast<double>(e.at.x),
      static_cast<double>(e.at.y), static_cast<double>(e.at.z), static_cast<double>(e.target.x),
      static_cast<double>(e.target.y), static_cast<double>(e.target.z), static_cast<double>(e.value),
      static_cast<double>(e.value2), e.result ? "true" : "false", subject);
  if (n < 0) return 0;
  // snprintf returns the length the whole line needs, so a cut line reports size - 1, the
  // characters really in the buffer.
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

bool EventLogFile::open(const std::string& path, std::string& error) {
  close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "--event-log: " + path + ": " + std::strerror(errno);
    return false;
  }
  next_ = game::EventLog::recorded();
  lost_ = 0;
  return true;
}

void EventLogFile::flush() {
  if (!file_) return;
  const uint64_t end = game::EventLog::recorded();
  // With next_ at 100 and the oldest kept event at 140, lost_ grows by 40 and writing resumes at
  // 140.
  if (next_ < game::EventLog::oldestKept()) {
    lost_ += game::EventLog::oldestKept() - next_;
    next_ = game::EventLog::oldestKept();
  }
  char line[512];
  for (; next_ < end; ++next_) {
    const game::GameEvent* e = game::EventLog::find(next_);
    if (!e) continue;
    // One byte is held back so that the line break fits even after a line cut to 510 characters.
    const size_t n = formatEvent(*e, line, sizeof line - 1);
    line[n] = '\n';
    std::fwrite(line, 1, n + 1, file_);
  }
}

void EventLogFile::close() {
  if (!file_) return;
  // Must come before file_ is cleared, since flush does nothing without a file.
  flush();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace nw::runner
