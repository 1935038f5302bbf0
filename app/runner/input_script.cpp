/*
 * Turns the text of an input script into a list of actions sorted by time. Loading reads the file
 * under a size cap and hands the text to the parser, which goes line by line, cuts what follows a
 * '#' and has readAction fill one ScriptAction from what is left. Reasons for failure travel as
 * strings: an empty one means success, and the first non-empty one ends the parse with no script
 * at all.
 */
#include "app/runner/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/core/file_read.h"
#include "engine/core/text_format.h"
#include "engine/input/input.h"

namespace nw::runner {
namespace {

// A script of a few thousand lines is a few hundred kilobytes; anything past this is not a script.
constexpr size_t kMaxScriptBytes = size_t{4} << 20;

std::string quoted(std::string_view text) { return "\"" + printableText(text) + "\""; }

// Splits at blanks into views of `line`, not copies, so they are good only while the line's text
// lives. The carriage return counts as a blank, so "4 key E\r" gives "4", "key" and "E".
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole text must be the number: "1.5s" fails because from_chars stops before the end. It
// would take "inf" and "nan", so isfinite turns those away.
template <typename T>
bool number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(static_cast<double>(out));
}

/// Reads one non-empty line into `a`; the reason when it cannot.
std::string readAction(std::string_view line, ScriptAction& a) {
  std::vector<std::string_view> w = words(line);
  for (std::string_view word : w)
    if (printableText(word, word.size() + 1) != word)
      return quoted(word) + " holds control characters or bytes that are not UTF-8";
  // The caller skips lines without words, so w[0] exists here.
  if (!number(w[0], a.time) || a.time < 0) return quoted(w[0]) + " is not a time in seconds";
  if (w.size() < 2) return "an action is missing after the time";
  std::string_view verb = w[1];
  // `count` includes the time and the verb: "3 axis Vertical 1" has 4 words.
  auto expect = [&](size_t count, const char* form) -> std::string {
    return w.size() == count ? std::string() : std::string("expected \"") + form + "\"";
  };
  if (verb == "click") {
    // A name may hold spaces: everything after the verb.
    size_t at = line.find("click") + 5;
    // The word before the verb has passed as a number, so the first "click" found in the line is
    // the verb itself. Only the ends are trimmed: "2 click New Game " names "New Game".
    std::string_view rest = line.substr(at);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
      rest.remove_suffix(1);
    if (rest.empty()) return "expected \"TIME click NAME\"";
    a.kind = ScriptAction::Kind::Click;
    a.name = rest;
    return {};
  }
  if (verb == "axis") {
    if (auto e = expect(4, "TIME axis NAME VALUE"); !e.empty()) return e;
    a.kind = ScriptAction::Kind::Axis;
    a.name = w[2];
    const auto axes = Input::namedAxes();
    if (std::find(axes.begin(), axes.end(), w[2]) == axes.end()) {
      std::string names;
      for (std::string_view n : axes) names += (names.empty() ? "" : " or ") + std::string(n);
      return quoted(w[2]) + " is not an axis (" + names + ")";
    }
    // Both ends are allowed, so -1 and 1 pass and 1.01 does not.
    if (!number(w[3], a.value) || a.value < -1 || a.value > 1)
      return quoted(w[3]) + " is not an axis value from -1 to 1";
    return {};
  }
  if (verb == "key") {
    if (auto e = expect(3, "TIME key KEY"); !e.empty()) return e;
    a.kind = ScriptAction::Kind::Key;
    auto key = keyFromName(w[2]);
    if (!key || *key == KeyCode::None) return quoted(w[2]) + " is not a key name";
    a.key = *key;
    return {};
  }
  if (verb == "drag") {
    if (auto e = expect(7, "TIME drag X0 Y0 X1 Y1 SECONDS"); !e.empty()) return e;
    a.kind = ScriptAction::Kind::Drag;
    float c[4];
    // Words 2 to 5 are x0, y0, x1 and y1. Any finite number passes, negative ones too, since the
    // screen size is not consulted here.
    for (int i = 0; i < 4; ++i)
      if (!number(w[2 + i], c[i])) return quoted(w[2 + i]) + " is not a pixel position";
    a.from = {c[0], c[1]};
    a.to = {c[2], c[3]};
    if (!number(w[6], a.duration) || a.duration < 0) return quoted(w[6]) + " is not a duration";
    return {};
  }
  if (verb == "send") {
    // The text is optional, so this asks for at least four words where the other verbs want an
    // exact count.
    if (w.size() < 4) return "expected \"TIME send OBJECT METHOD [TEXT]\"";
    a.kind = ScriptAction::Kind::Send;
    a.name = w[2];
    a.method = w[3];
    // The text is everything after the method, spaces kept.
    const size_t at = static_cast<size_t>(w[3].data() + w[3].size() - line.data());
    // w[3] is a view into `line`, which is what makes the pointer difference above a valid offset;
    // copied words would break it. "6 send Obj Go a  b" gives the text "a  b", and with nothing
    // after the method the text is empty.
    std::string_view rest = line.substr(at);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
      rest.remove_suffix(1);
    a.text = rest;
    return {};
  }
  return "unknown action " + quoted(verb) + " (click, axis, key, drag or send)";
}

}  // namespace

std::optional<InputScript> parseInputScript(const std::string& text, const std::string& label,
                                            std::string& error) {
  InputScript script;
  // An editor's byte-order mark is not part of the first line.
  std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Counted before comments and blank lines are skipped, so the number matches the line in the
    // file.
    ++lineNo;
    std::string_view line = raw;
    // The cut applies anywhere in the line, so no name or text can contain a '#'.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (words(line).empty()) continue;
    ScriptAction a;
    a.line = lineNo;
    if (std::string why = readAction(line, a); !why.empty()) {
      error = label + ":" + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    }
    script.actions.push_back(std::move(a));
  }
  // ScriptPlayer walks the list with one index and stops at the first action not yet due, so an
  // early action left behind a late one would be held up. Lines at 3, 1 and 3 s play in the order
  // second, first, third.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
  return script;
}

// The path doubles as the label, so a parse error names the file.
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error) {
  std::string text;
  if (!readRegularFile(path, kMaxScriptBytes, text, error)) return std::nullopt;
  return parseInputScript(text, path, error);
}

}  // namespace nw::runner
