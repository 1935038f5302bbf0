#pragma once
// Messages by name: "call `method` with `text` on the object named `objectName`", queued from anywhere and
// delivered on the game thread at the start of a later frame (the platform side calls back into the game
// this way). The scene runtime drains the queue; nothing here knows about scenes.

#include <cstdint>
#include <string>
#include <vector>

namespace nw {

struct QueuedMessage {
  std::string objectName;
  std::string method;
  std::string text;
  /// Real time (seconds since start) from which the message may be delivered; 0 = next frame.
  double deliverAt = 0;
  /// Given by post(), for cancel().
  uint64_t id = 0;
};

namespace Messages {
/// Queues a message for the next frame, or for the first frame at or after real time `deliverAt`. Returns
/// its id.
uint64_t post(std::string objectName, std::string method, std::string text, double deliverAt = 0);
/// Drops the queued message `id`; false when it was delivered or dropped already.
bool cancel(uint64_t id);
/// Takes every message due at real time `now`, in the order posted.
std::vector<QueuedMessage> takeDue(double now);
/// Drops everything queued (tests, shutdown).
void clear();
size_t pending();
}  // namespace Messages

}  // namespace nw
