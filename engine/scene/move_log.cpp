/*
 * Collects changed transforms in one shared list, which take hands over and empties. A transform
 * stamped with the current epoch has already been noted, and a reader still holding that epoch
 * knows nobody else took the list in between.
 */
#include "engine/scene/move_log.h"

#include "engine/scene/transform.h"

namespace nw {
namespace {

struct State {
  // Starts at 1, so a new reader's 0 never matches.
  uint64_t epoch = 1;  // advances at every take
  bool overflowed = false;
  std::vector<Ref<Transform>> listed;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void MoveLog::note(Transform& moved) {
  State& s = state();
  if (moved.listedIn_ == s.epoch) return;
  moved.listedIn_ = s.epoch;
  if (s.overflowed) return;
  if (s.listed.size() >= kMaxListed) {
    s.listed.clear();
    s.overflowed = true;
    return;
  }
  s.listed.emplace_back(&moved);
}

bool MoveLog::take(uint64_t& reader, std::vector<Ref<Transform>>& out) {
  State& s = state();
  const bool whole = reader == s.epoch && !s.overflowed;
  out.swap(s.listed);
  s.listed.clear();
  s.overflowed = false;
  reader = ++s.epoch;
  return whole;
}

}  // namespace nw
