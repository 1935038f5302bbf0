#pragma once
// A text widget. `text` is kept exactly as set (tags included); runs() splits it for drawing.

#include <span>
#include <string>
#include <vector>

#include "engine/scene/component_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace nw {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
std::span<const char* const> enumNames(TextAnchor);

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
std::span<const char* const> enumNames(FontStyle);

class Text : public Graphic {
 public:
  NW_COMPONENT(Text)
  std::string text;
  /// Canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  /// When false the tags are drawn as written.
  bool richText = true;

  template <class V>
  void reflect(V& v) {
    v("text", text);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("fontStyle", fontStyle);
    v("richText", richText);
  }

  /// Runs of one style, from the text's own colour, size and font style and its tags.
  std::vector<TextRun> runs() const;
};

}  // namespace nw
