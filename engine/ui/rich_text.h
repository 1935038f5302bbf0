#pragma once
// Rich text: a string with style tags, split into runs of one style for drawing. Understood tags:
// <b>…</b>, <i>…</i>, <color=#rrggbb>…</color> (also #rgb, #rrggbbaa, a colour name such as red or blue,
// and the value in double quotes), <size=N>…</size>. Tags nest; one left open runs to the end of the text.
// A tag that is none of these, and a closing tag with nothing open to close, stay in the text as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace nw {

struct TextStyle {
  Color color;
  bool bold = false;
  bool italic = false;
  int size = 14;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

/// Runs in reading order; `base` styles text outside every tag. Empty runs are left out.
std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);
/// The text without the tags that parseRichText understands.
std::string stripRichText(std::string_view text);

}  // namespace nw
