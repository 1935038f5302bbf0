#pragma once
// --event-log FILE: the game's event log written as it grows, one JSON object a line, after every frame.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/scene/world.h"
#include "src/game/level/event_log.h"

namespace nw::runner {

class EventLogFile : public EngineSystem {
 public:
  EventLogFile() = default;
  EventLogFile(const EventLogFile&) = delete;
  EventLogFile& operator=(const EventLogFile&) = delete;
  ~EventLogFile() override { close(); }

  /// Starts writing the events recorded from now on to `path` (created or emptied); false, with the reason
  /// in `error`, when it cannot be opened.
  bool open(const std::string& path, std::string& error);
  /// Writes what is left and closes the file.
  void close();
  /// Writes every event recorded since the last write.
  void flush();
  /// Events lost because more were recorded between two writes than the ring keeps.
  uint64_t lost() const { return lost_; }

  void beginFrame() override { flush(); }
  void sceneUnloaded() override { flush(); }

 private:
  std::FILE* file_ = nullptr;
  uint64_t next_ = 0;
  uint64_t lost_ = 0;
};

/// One event as its JSON line, without the line break, into `out` (cut to `size`); its length.
size_t formatEvent(const game::GameEvent& event, char* out, size_t size);

}  // namespace nw::runner
