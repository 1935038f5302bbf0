/*
 * Holds posted messages in one queue guarded by one mutex, so threads may post while another takes
 * the due ones.
 */
#include "engine/core/messages.h"

#include <mutex>

namespace nw::Messages {
namespace {
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::vector<QueuedMessage>& queue() {
  static std::vector<QueuedMessage> q;
  return q;
}
}  // namespace

uint64_t post(std::string objectName, std::string method, std::string text, double deliverAt) {
  // Ids start at 1 and grow under the lock, so 0 is not handed out.
  static uint64_t lastId = 0;
  std::lock_guard<std::mutex> lock(mu());
  queue().push_back({std::move(objectName), std::move(method), std::move(text), deliverAt, ++lastId});
  return lastId;
}

bool cancel(uint64_t id) {
  std::lock_guard<std::mutex> lock(mu());
  auto& q = queue();
  for (auto it = q.begin(); it != q.end(); ++it)
    if (it->id == id) {
      q.erase(it);
      return true;
    }
  return false;
}

std::vector<QueuedMessage> takeDue(double now) {
  std::lock_guard<std::mutex> lock(mu());
  std::vector<QueuedMessage> due, rest;
  // Splitting in one pass keeps posting order in both lists. The lock is gone once the caller
  // handles the result, so handlers may post again.
  for (auto& m : queue()) (m.deliverAt <= now ? due : rest).push_back(std::move(m));
  queue() = std::move(rest);
  return due;
}

void clear() {
  std::lock_guard<std::mutex> lock(mu());
  queue().clear();
}

size_t pending() {
  std::lock_guard<std::mutex> lock(mu());
  return queue().size();
}

}  // namespace nw::Messages
