/*
 * Builds a base style from the widget's own fields, splits its string into runs from there, and
 * supplies the name lists of the two enums.
 */
#include "engine/ui/text.h"

namespace nw {
namespace {
// Same order as the enumerators of TextAnchor, as the list below follows FontStyle.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr const char* kFontStyleNames[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
}  // namespace

std::span<const char* const> enumNames(TextAnchor) { return kAnchorNames; }
std::span<const char* const> enumNames(FontStyle) { return kFontStyleNames; }

std::vector<TextRun> Text::runs() const {
  TextStyle base;
  base.color = color;
  base.size = fontSize;
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  if (!richText) {
    // No run for an empty text, matching parseRichText, which drops empty pieces.
    if (text.empty()) return {};
    return {TextRun{text, base}};
  }
  return parseRichText(text, base);
}

}  // namespace nw
