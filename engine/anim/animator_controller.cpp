/*
 * Turns JSON text into an AnimatorController whose transitions refer to states and parameters by
 * index, so playing needs no name lookups for them. parse() reads parameters first, then states,
 * the default state and the transitions, because later sections name things from earlier ones. One
 * Reader goes through all the steps and keeps the first error; the steps test it before going on.
 * A failure anywhere gives a null controller and a message, never a partly filled one.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"

namespace nw {
namespace {

using Json = nlohmann::json;

// Collects the first error; every check after it is skipped.
class Reader {
 public:
  explicit Reader(std::string label) : label_(std::move(label)) {}
  // The message doubles as the failure flag, which works because fail() never builds an empty one.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The parts join from the outside in, as in: label: state 2 event 0: "time" must be a number.
  // Later calls change nothing, so callers may go on reading and test failed() once.
  void fail(const std::string& where, const std::string& what) {
    if (!failed()) error_ = label_ + ": " + (where.empty() ? "" : where + ": ") + what;
  }

  // Refusing unknown keys turns a misspelt optional key into an error, where it would otherwise
  // silently leave the default in place.
  bool onlyKeys(const Json& o, const std::string& where, std::initializer_list<const char*> keys) {
    if (!o.is_object()) {
      fail(where, "expected an object");
      return false;
    }
    for (const auto& item : o.items()) {
      const std::string& key = item.key();  // a named local: clang before 16 cannot capture a binding
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
        fail(where, "unknown key \"" + key + "\"");
        return false;
      }
    }
    return true;
  }
  // The pointer leads into the parsed document and is valid only as long as that lives; null means
  // the key is absent.
  const Json* field(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }
  // An absent key counts as success and leaves `out` alone, so the default of the struct being
  // filled stands. A JSON null is present and not a number, so it fails.
  bool number(const Json& o, const char* key, const std::string& where, float& out) {
    const Json* v = field(o, key);
    if (!v) return true;
    if (!v->is_number()) {
      fail(where, std::string("\"") + key + "\" must be a number");
      return false;
    }
    out = v->get<float>();
    return true;
  }
  bool boolean(const Json& o, const char* key, const std::string& where, bool& out) {
    const Json* v = field(o, key);
    if (!v) return true;
    if (!v->is_boolean()) {
      fail(where, std::string("\"") + key + "\" must be true or false");
      return false;
    }
    out = v->get<bool>();
    return true;
  }
  bool text(const Json& o, const char* key, const std::string& where, std::string& out, bool required) {
    const Json* v = field(o, key);
    if (!v) {
      if (required) fail(where, std::string("\"") + key + "\" is missing");
      return !required;
    }
    if (!v->is_string()) {
      fail(where, std::string("\"") + key + "\" must be a text");
      return false;
    }
    out = v->get<std::string>();
    return true;
  }

 private:
  std::string label_;
  std::string error_;
};

// Appends nothing to the controller itself; parse() does that after checking the name against the
// states read so far.
void readState(Reader& r, const Json& j, const std::string& where, AnimatorState& s) {
  if (!r.onlyKeys(j, where, {"name", "length", "loop", "speed", "events"})) return;
  r.text(j, "name", where, s.name, true);
  r.number(j, "length", where, s.length);
  r.boolean(j, "loop", where, s.loop);
  r.number(j, "speed", where, s.speed);
  // The results of the four reads above are ignored because this one test catches the first that
  // failed.
  if (r.failed()) return;
  if (s.name.empty()) return r.fail(where, "the state needs a name");
  if (!(s.length >= 0)) return r.fail(where, "\"length\" must not be negative");
  // Zero is allowed: Animator::advance() holds such a state still.
  if (!(s.speed >= 0)) return r.fail(where, "\"speed\" must not be negative");
  const Json* events = r.field(j, "events");
  if (!events) return;
  if (!events->is_array()) return r.fail(where, "\"events\" must be an array");
  for (size_t i = 0; i < events->size() && !r.failed(); ++i) {
    const std::string ew = where + " event " + std::to_string(i);
    const Json& e = (*events)[i];
    AnimationEvent ev;
    if (!r.onlyKeys(e, ew, {"time", "function", "argument"})) return;
    r.number(e, "time", ew, ev.time);
    r.text(e, "function", ew, ev.function, true);
    r.text(e, "argument", ew, ev.argument, false);
    if (r.failed()) return;
    // This needs the length read above. Both ends are allowed, so a state of length 2 takes events
    // at 0 and at 2 seconds.
    if (!(ev.time >= 0 && ev.time <= s.length))
      return r.fail(ew, "\"time\" must lie within the state's length");
    s.events.push_back(std::move(ev));
  }
  // Animator::fireEvents() walks the list in order and relies on it being sorted by time. The
  // stable sort keeps events at the same time in file order.
  std::stable_sort(s.events.begin(), s.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Needs all states and parameters in `c` already, since it replaces their names with indices. A
// state's transitions keep file order, which decides which one Animator takes when several are
// possible.
void readTransition(Reader& r, const Json& j, const std::string& where, AnimatorController& c) {
  if (!r.onlyKeys(j, where, {"from", "to", "when", "exitTime"})) return;
  std::string from, to;
  AnimatorTransition t;
  r.text(j, "from", where, from, true);
  r.text(j, "to", where, to, true);
  r.number(j, "exitTime", where, t.exitTime);
  if (r.failed()) return;
  const int fromIndex = c.findState(from);
  t.to = c.findState(to);
  if (fromIndex < 0) return r.fail(where, "no state \"" + from + "\"");
  if (t.to < 0) return r.fail(where, "no state \"" + to + "\"");
  // A negative exitTime is the mark for having none, so a file may not write one itself.
  if (r.field(j, "exitTime") && !(t.exitTime >= 0)) return r.fail(where, "\"exitTime\" must not be negative");
  if (const Json* when = r.field(j, "when")) {
    if (!when->is_object()) return r.fail(where, "\"when\" must be an object of bool parameters");
    for (const auto& [name, value] : when->items()) {
      const int p = c.findParameter(name);
      if (p < 0) return r.fail(where, "no parameter \"" + name + "\"");
      if (!value.is_boolean())
        return r.fail(where, "the condition on \"" + name + "\" must be true or false");
      t.conditions.emplace_back(p, value.get<bool>());
    }
  }
  // An empty condition list always holds, so without this check such a transition would be taken
  // as soon as its state is played.
  if (t.conditions.empty() && t.exitTime < 0)
    return r.fail(where, "a transition needs \"when\" or \"exitTime\"");
  c.states[static_cast<size_t>(fromIndex)].transitions.push_back(std::move(t));
}

}  // namespace

// A linear search giving the first match, or -1, which callers test before using the result as an
// index.
int AnimatorController::findState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text,
                                                              const std::string& label, std::string& error) {
  Reader r(label);
  // With exceptions off, bad syntax yields a discarded value to test for instead of a throw.
  const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = label + ": not valid JSON";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  if (r.onlyKeys(j, "", {"parameters", "defaultState", "states", "transitions"})) {
    if (const Json* params = r.field(j, "parameters")) {
      if (!params->is_object()) {
        r.fail("", "\"parameters\" must be an object of bool defaults");
      } else {
        // nlohmann::json goes through an object's keys in sorted order, so parameter indices
        // follow the names and not their place in the file.
        for (const auto& [name, value] : params->items()) {
          if (!value.is_boolean()) r.fail("parameter \"" + name + "\"", "only bool parameters are supported");
          if (r.failed()) break;
          c->parameters.push_back({name, value.get<bool>()});
        }
      }
    }
    const Json* states = r.field(j, "states");
    if (!r.failed() && (!states || !states->is_array() || states->empty()))
      r.fail("", "\"states\" must be a non-empty array");
    // `states` may be null here, but then the check above has failed and the loop condition stops
    // before reading its size.
    for (size_t i = 0; !r.failed() && i < states->size(); ++i) {
      AnimatorState s;
      readState(r, (*states)[i], "state " + std::to_string(i), s);
      // The search runs before the push, so a state cannot match itself.
      if (!r.failed() && c->findState(s.name) >= 0)
        r.fail("state " + std::to_string(i), "\"" + s.name + "\" twice");
      c->states.push_back(std::move(s));
    }
    std::string defaultName;
    // A missing or empty name leaves defaultState at the value the struct starts with.
    if (!r.failed() && r.text(j, "defaultState", "", defaultName, false) && !defaultName.empty()) {
      c->defaultState = c->findState(defaultName);
      if (c->defaultState < 0) r.fail("", "no default state \"" + defaultName + "\"");
    }
    if (const Json* transitions = r.field(j, "transitions"); transitions && !r.failed()) {
      if (!transitions->is_array()) r.fail("", "\"transitions\" must be an array");
      // Coming after the whole state list, a transition may lead to a state that stands further
      // down in the file.
      for (size_t i = 0; !r.failed() && i < transitions->size(); ++i)
        readTransition(r, (*transitions)[i], "transition " + std::to_string(i), *c);
    }
  }
  if (r.failed()) {
    error = r.error();
    return nullptr;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& path, std::string& error) {
  // An animator file is a few kilobytes.
  std::string text;
  // The limit passed is 4 * 1048576 = 4194304 bytes.
  if (!readRegularFile(path, size_t{4} << 20, text, error)) return nullptr;
  // The path serves as the label, so each parse error begins with the file it came from.
  return parse(text, path, error);
}

}  // namespace nw
