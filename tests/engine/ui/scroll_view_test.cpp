/*
 * Checks vertical scrolling and the text measuring it rests on. The content's height comes from
 * its wrapped text; the part that does not fit is the scroll range, and drag, wheel and scrollbar
 * all move one shared position within it. Position 1 is the top and 0 the bottom. The last two
 * tests check fallback glyph sizes and line breaking alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_fixture.h"

namespace nw {
namespace {

class ScrollViewTest : public test::UiTest {
 protected:
  /// A 400 x 300 view at (100, 100) on an unscaled canvas, its content a text of `lines` numbered lines,
  /// and a 20-unit scrollbar beside it with a handle.
  void build(int lines) {
    SceneObject* canvas = makeCanvas();
    view = place<ScrollView>(canvas, "View", {100, 100}, {400, 300});
    view->gameObject().addComponent<RectMask>();
    SceneObject* c = make("Content", &view->gameObject());
    contentRect = c->addComponent<RectTransform>();
    // The height of 10 is unlike that of the text, so a right content height must come from
    // measuring.
    contentRect->sizeDelta = {0, 10};
    text = c->addComponent<Text>();
    text->fontSize = 20;
    for (int i = 0; i < lines; ++i) text->text += "Line " + std::to_string(i) + "\n";
    // Without this the trailing newline would add an empty line. The check guards pop_back, which
    // is undefined on an empty string, as with zero lines.
    if (!text->text.empty()) text->text.pop_back();
    bar = place<Scrollbar>(canvas, "Bar", {510, 100}, {20, 300});
    handle = make("Handle", &bar->gameObject())->addComponent<RectTransform>();
    view->content = contentRect;
    view->verticalScrollbar = bar;
    view->scrollbarHandle = handle;
    wake();
    // The tests read sizes and positions only after this first step.
    step();
  }

  ScrollView* view = nullptr;
  RectTransform* contentRect = nullptr;
  Text* text = nullptr;
  Scrollbar* bar = nullptr;
  RectTransform* handle = nullptr;
};

TEST_F(ScrollViewTest, ContentIsAsTallAsItsWrappedTextAndStartsAtTheTop) {
  build(40);
  const float line = FontMetrics::standard().lineHeight(20);
  EXPECT_NEAR(view->contentHeight(), 40 * line, 0.01f);
  EXPECT_NEAR(view->scrollRange(), 40 * line - 300, 0.01f);
  EXPECT_EQ(view->verticalNormalizedPosition(), 1.0f);
  EXPECT_EQ(contentRect->canvasSpaceRect().yMax(), 400.0f) << "the content's top at the view's top";
  // The bar's size is the share of the content that is visible, view height over content height;
  // the handle takes the same share of the 300-unit track.
  EXPECT_NEAR(bar->size(), 300 / (40 * line), 1e-4f);
  EXPECT_NEAR(handle->screenRect().height, 300 * bar->size(), 0.01f);
  EXPECT_NEAR(handle->screenRect().yMax(), 400, 0.01f) << "the handle at the top";

  // Wrapping: the same words in a view half as wide take more lines.
  text->text.clear();
  for (int i = 0; i < 100; ++i) text->text += "word ";
  step();
  const float oneWidth = view->contentHeight();
  // The width drops from 400 to 100 while the text stays the same, so any growth comes from
  // wrapping.
  view->gameObject().getComponent<RectTransform>()->sizeDelta.x = 100;
  step();
  EXPECT_GT(view->contentHeight(), oneWidth);
}

TEST_F(ScrollViewTest, DragWheelAndScrollbarMoveOnePosition) {
  build(60);
  const float range = view->scrollRange();
  // The moves of 100 below must not reach the end of the range, or clamping would hide a wrong
  // distance.
  ASSERT_GT(range, 300);

  // A finger drags the text up by 100 units: 100 units further down the content.
  Input::beginTouch(1, {300, 200});
  step();
  Input::moveTouch(1, {300, 300});
  step();
  Input::endTouch(1, {300, 300});
  step();
  // Position counts from the bottom, so going down by 100 units lowers it from 1 by 100 / range.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1 - 100 / range, 1e-4f);
  EXPECT_NEAR(contentRect->anchoredPosition.y, 100, 0.01f);

  // Two wheel notches up over the view go back towards the top; over the scrollbar they do nothing.
  Input::scrollWheel({0, 1}, {520, 200});
  step();
  EXPECT_NEAR(contentRect->anchoredPosition.y, 100, 0.01f);
  Input::scrollWheel({0, 1}, {300, 200});
  step();
  EXPECT_NEAR(contentRect->anchoredPosition.y, 100 - view->wheelStep, 0.01f);

  // The scrollbar's value is the position: setting it moves the content.
  bar->setValue(0);
  step();
  // At value 0 the content is shifted up by the whole range, which brings its last line to the
  // bottom of the view.
  EXPECT_NEAR(contentRect->anchoredPosition.y, range, 0.01f);
  EXPECT_NEAR(handle->screenRect().y, 100, 0.01f) << "the handle at the bottom";
  Input::scrollWheel({0, -3}, {300, 200});
  step();
  EXPECT_EQ(view->verticalNormalizedPosition(), 0.0f) << "no further than the end";
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
  build(3);
  EXPECT_EQ(view->scrollRange(), 0.0f);
  // The share of visible content would exceed 1 here, so it is capped.
  EXPECT_EQ(bar->size(), 1.0f);
  EXPECT_FALSE(bar->interactable);
  Input::scrollWheel({0, -2}, {300, 200});
  step();
  EXPECT_EQ(contentRect->anchoredPosition.y, 0.0f);
}

TEST_F(ScrollViewTest, MeasuresFallBackToFixedProportionsWithoutTheFontFile) {
  FontMetrics none;
  std::string error;
  EXPECT_FALSE(none.load("/no/such/font.ttc", error));
  EXPECT_NE(error.find("/no/such/font.ttc"), std::string::npos);
  // Without a font each size is a fixed part of the font size: 1.2 for a line, 1 for a CJK glyph
  // and 0.55 for a Latin letter.
  EXPECT_FLOAT_EQ(none.lineHeight(20), 24);
  EXPECT_FLOAT_EQ(none.advance(U'夜', 20), 20);
  EXPECT_FLOAT_EQ(none.advance('a', 20), 11);
}

TEST(TextLayout, LinesBreakAtSpacesAndAroundCjkAndKeepLongWordsWhole) {
  struct Fixed : GlyphMetrics {
    float advance(uint32_t, int) override { return 10; }
    float lineHeight(int) const override { return 12; }
  } metrics;
  struct Case {
    const char* text;
    float width;
    size_t lines;
  };
  // "aaa bbb" is 70 wide: it fits in 100 but breaks at its space in 50. Ten letters without a
  // space stay on one line though 100 exceeds 30, while CJK text may break between glyphs, two to
  // a line in 25. An empty line between newlines counts; empty text has no lines.
  for (const Case c : {Case{"aaa bbb", 100, 1}, Case{"aaa bbb", 50, 2}, Case{"aaaaaaaaaa", 30, 1},
                       Case{"夜巡夜巡", 25, 2}, Case{"a\n\nb", 100, 3}, Case{"", 100, 0}}) {
    SCOPED_TRACE(c.text);
    Text t;
    t.text = c.text;
    const auto lines = breakLines(layoutGlyphs(t, 1, metrics), c.width);
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_FLOAT_EQ(linesHeight(lines, metrics), 12.0f * static_cast<float>(c.lines));
  }
}

}  // namespace
}  // namespace nw
