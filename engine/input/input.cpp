/*
 * Turns touch, key and wheel reports into state that is updated when a frame begins. The injection
 * calls only add to pending data in one shared static state; beginFrame ages last frame's touches
 * and flags, then replays the queue through the touch and key handlers. A handler that returns
 * false sends its event, and later ones for the same finger or key, back into the queue for the
 * next frame. Axis settings skip the queue and act at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/scene/world.h"

namespace nw {
namespace {

enum class EventKind { Begin, Move, End, Cancel, Press, Release };

struct Event {
  EventKind kind;
  int id;  // finger id or key
  Vec2 position;
  bool hasPosition;
};

struct AxisState {
  std::string name;
  Input::AxisKeys keys;
  float virtualValue = 0;
  bool overridden = false;
  float overrideValue = 0;
};

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

struct InputState {
  std::vector<Touch> touches;
  std::vector<bool> claimed;  // parallel to touches
  std::vector<Event> pending;
  // Swapped with pending for the replay, so deferred events can be pushed to pending while this
  // list is being walked.
  std::vector<Event> applying;
  std::vector<int> deferredFingers;
  std::vector<int> deferredKeys;
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> down{};
  std::array<bool, kKeyCount> up{};
  std::vector<AxisState> axes{
      {"Horizontal",
       {{KeyCode::A, KeyCode::LeftArrow, KeyCode::PadLeft},
        {KeyCode::D, KeyCode::RightArrow, KeyCode::PadRight}}},
      {"Vertical",
       {{KeyCode::S, KeyCode::DownArrow, KeyCode::PadDown}, {KeyCode::W, KeyCode::UpArrow, KeyCode::PadUp}}}};
  Vec2 pendingScroll{0, 0};
  Vec2 scroll{0, 0};
  Vec2 scrollPosition{0, 0};
  Vec2 pendingScrollPosition{0, 0};
};

InputState& st() {
  static InputState s;
  return s;
}

int findTouch(int fingerId) {
  const auto& t = st().touches;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].fingerId == fingerId) return static_cast<int>(i);
  return -1;
}

AxisState* findAxis(std::string_view name) {
  for (auto& a : st().axes)
    if (a.name == name) return &a;
  return nullptr;
}

// Adds an axis without keys when the name is new. The push_back may reallocate axes, so references
// from earlier lookups, including those from axisKeys, must not be kept across it.
AxisState& axis(std::string_view name) {
  if (AxisState* a = findAxis(name)) return *a;
  st().axes.push_back(AxisState{std::string(name)});
  return st().axes.back();
}

// Slot 0 belongs to None. An out-of-range code lands there instead of outside the arrays, and so
// does a negative one, which becomes a huge size_t.
size_t keyIndex(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kKeyCount ? i : 0;
}

bool isDeferred(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Sums the moves of one frame: x going from 10 to 14 to 20 gives a delta of 10. Only Stationary
// turns into Moved, so that Began, Ended and Canceled stay visible.
void moveTo(Touch& t, Vec2 p) {
  if (t.position == p) return;
  t.deltaPosition += p - t.position;
  t.position = p;
  if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

// Compacts touches and claimed in step, so claims stay with their finger and the order is kept. It
// has to run before new events are applied, or it would wipe the phases and flags they set.
void moveLastFrameOn() {
  InputState& s = st();
  size_t keep = 0;
  for (size_t i = 0; i < s.touches.size(); ++i) {
    TouchPhase p = s.touches[i].phase;
    if (p == TouchPhase::Ended || p == TouchPhase::Canceled) continue;
    s.touches[keep] = s.touches[i];
    s.claimed[keep] = s.claimed[i];
    s.touches[keep].phase = TouchPhase::Stationary;
    s.touches[keep].deltaPosition = Vec2{};
    ++keep;
  }
  s.touches.resize(keep);
  s.claimed.resize(keep);
  s.down.fill(false);
  s.up.fill(false);
}

// Returns false when the event must wait for the next frame.
bool applyTouchEvent(const Event& e) {
  InputState& s = st();
  int i = findTouch(e.id);
  switch (e.kind) {
    case EventKind::Begin:
      if (i >= 0) {
        // The same finger down again right after it lifted: the new touch starts next frame.
        TouchPhase p = s.touches[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) return false;
        // A second Begin for a finger still down counts as a move, which keeps one entry per
        // finger id.
        moveTo(s.touches[i], e.position);
      } else {
        s.touches.push_back(Touch{e.id, e.position, Vec2{}, TouchPhase::Began});
        s.claimed.push_back(false);
      }
      return true;
    case EventKind::Move:
      if (i >= 0) moveTo(s.touches[i], e.position);
      return true;
    case EventKind::End:
    case EventKind::Cancel:
      // An unknown finger's end counts as applied; false would requeue it frame after frame.
      if (i < 0) return true;
      // A touch must be seen in its Began phase for one frame before it can end.
      if (s.touches[i].phase == TouchPhase::Began) return false;
      if (e.hasPosition) moveTo(s.touches[i], e.position);
      s.touches[i].phase = e.kind == EventKind::End ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    default:
      return true;
  }
}

// Returns false when the event has to wait. When a key that was up is tapped, Press sets held and
// down and Release waits; next frame down has been cleared, so Release clears held and sets up.
bool applyKeyEvent(const Event& e) {
  InputState& s = st();
  auto k = static_cast<size_t>(e.id);
  if (e.kind == EventKind::Press) {
    if (!s.held[k]) {
      s.held[k] = true;
      s.down[k] = true;
    }
    return true;
  }
  if (!s.held[k]) return true;
  if (s.down[k]) return false;  // pressed in this very frame: it goes up in the next one
  s.held[k] = false;
  s.up[k] = true;
  return true;
}

void queue(EventKind kind, int id, Vec2 position = {}, bool hasPosition = true) {
  st().pending.push_back(Event{kind, id, position, hasPosition});
}

}  // namespace

int Input::touchCount() { return static_cast<int>(st().touches.size()); }
// A bad index, negative ones included, makes at() throw std::out_of_range. The reference points
// into the vector, so it must not be kept past the frame.
const Touch& Input::getTouch(int index) { return st().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return st().touches; }

bool Input::isTouchOverUI(int fingerId) {
  int i = findTouch(fingerId);
  return i >= 0 && st().claimed[static_cast<size_t>(i)];
}

void Input::claimTouch(int fingerId) {
  int i = findTouch(fingerId);
  if (i >= 0) st().claimed[static_cast<size_t>(i)] = true;
}

std::span<const std::string_view> Input::namedAxes() {
  static constexpr std::string_view kNames[] = {"Horizontal", "Vertical"};
  return kNames;
}

// Opposite keys cancel out: 1 - 1 plus 0.5 from the joystick gives 0.5, while 1 - 0 plus 0.5 is
// clamped to 1. Several held keys on one side still count as 1.
float Input::getAxis(std::string_view name) {
  const AxisState* a = findAxis(name);
  if (a && a->overridden) return a->overrideValue;
  if (!a) return 0;
  const auto& held = st().held;
  auto any = [&](const std::vector<KeyCode>& side) {
    return std::any_of(side.begin(), side.end(),
                       [&](KeyCode k) { return k != KeyCode::None && held[keyIndex(k)]; })
               ? 1.0f
               : 0.0f;
  };
  return clampf(any(a->keys.positive) - any(a->keys.negative) + a->virtualValue, -1, 1);
}

const Input::AxisKeys& Input::axisKeys(std::string_view name) {
  static const AxisKeys kNone;
  const AxisState* a = findAxis(name);
  return a ? a->keys : kNone;
}

void Input::setAxisKeys(std::string_view name, AxisKeys keys) { axis(name).keys = std::move(keys); }

void Input::setVirtualAxis(std::string_view name, float value) {
  axis(name).virtualValue = clampf(value, -1, 1);
}

void Input::setAxisOverride(std::string_view name, float value) {
  AxisState& a = axis(name);
  a.overridden = true;
  a.overrideValue = clampf(value, -1, 1);
}

void Input::clearAxisOverride(std::string_view name) {
  // Keys and virtualValue were kept during the override, so they count again at once.
  if (AxisState* a = findAxis(name)) a->overridden = false;
}

bool Input::getKey(KeyCode key) { return key != KeyCode::None && st().held[keyIndex(key)]; }
bool Input::getKeyDown(KeyCode key) { return key != KeyCode::None && st().down[keyIndex(key)]; }
bool Input::getKeyUp(KeyCode key) { return key != KeyCode::None && st().up[keyIndex(key)]; }

void Input::beginTouch(int fingerId, Vec2 position) { queue(EventKind::Begin, fingerId, position); }
void Input::moveTouch(int fingerId, Vec2 position) { queue(EventKind::Move, fingerId, position); }
void Input::endTouch(int fingerId, Vec2 position) { queue(EventKind::End, fingerId, position); }
void Input::endTouch(int fingerId) { queue(EventKind::End, fingerId, {}, false); }
void Input::cancelTouch(int fingerId) { queue(EventKind::Cancel, fingerId, {}, false); }

void Input::pressKey(KeyCode key) {
  // Filtered here because applyKeyEvent uses the id as an array index unchecked.
  if (key != KeyCode::None && keyIndex(key) != 0) queue(EventKind::Press, static_cast<int>(key));
}
void Input::releaseKey(KeyCode key) {
  if (key != KeyCode::None && keyIndex(key) != 0) queue(EventKind::Release, static_cast<int>(key));
}
Vec2 Input::mouseScrollDelta() { return st().scroll; }
Vec2 Input::mouseScrollPosition() { return st().scrollPosition; }

void Input::scrollWheel(Vec2 notches, Vec2 position) {
  InputState& s = st();
  s.pendingScroll = {s.pendingScroll.x + notches.x, s.pendingScroll.y + notches.y};
  s.pendingScrollPosition = position;
}

void Input::tapKey(KeyCode key) {
  pressKey(key);
  releaseKey(key);
}

void Input::beginFrame() {
  InputState& s = st();
  moveLastFrameOn();
  s.applying.swap(s.pending);
  s.pending.clear();
  s.scroll = s.pendingScroll;
  // The pending position isn't zeroed below, so the last wheel position stays readable in frames
  // without a turn.
  s.scrollPosition = s.pendingScrollPosition;
  s.pendingScroll = {0, 0};
  s.deferredFingers.clear();
  s.deferredKeys.clear();
  for (const Event& e : s.applying) {
    bool isKey = e.kind == EventKind::Press || e.kind == EventKind::Release;
    std::vector<int>& deferred = isKey ? s.deferredKeys : s.deferredFingers;
    // Once one event of a finger or key waits, everything after it for the same finger or key waits too.
    bool applied = !isDeferred(deferred, e.id) && (isKey ? applyKeyEvent(e) : applyTouchEvent(e));
    if (!applied) {
      // Waiting events enter pending before anything injected later, which keeps the order per
      // finger or key.
      s.pending.push_back(e);
      if (!isDeferred(deferred, e.id)) deferred.push_back(e.id);
    }
  }
  s.applying.clear();
}

void Input::reset() { st() = InputState{}; }

namespace {
class InputSystem : public EngineSystem {
 public:
  void beginFrame() override { Input::beginFrame(); }
};
}  // namespace

void registerInputComponents() {
  // Static because the world is handed its address, which must outlive this call.
  static InputSystem system;
  World::get().addSystem(&system);
}

}  // namespace nw
