// Where elements land on screens of different sizes, how text is split for drawing, and UI in scene files.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_area.h"
#include "ui_fixture.h"

namespace nw {
namespace {

using LayoutTest = test::UiTest;

// The tolerance of a thousandth of a pixel absorbs float rounding in scaled layouts. The arguments
// are position, then size, not two corners.
void expectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.width, want.width, 1e-3);
  EXPECT_NEAR(got.height, want.height, 1e-3);
}

// Checks the rectangle an element gets from its anchors, pivot, offset and size on two screens per
// case. Screen y grows upwards, so an offset of +20 from the bottom edge lands at y = 20.
TEST_F(LayoutTest, AnchoredRectFollowsTheScreen) {
  struct Screen2 {
    int w, h;
    Rect want;
  };
  struct Case {
    const char* name;
    Vec2 referenceResolution;
    float matchWidthOrHeight;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Screen2 screens[2];
  };
  // The two ratios are mixed as powers, not averaged: 1.5^0.5 * 1^0.5 is about 1.225, where a
  // plain mean would give 1.25.
  const float s = std::sqrt(1.5f);  // 1920 x 720 against 1280 x 720, width and height weighed half each
  // In the first case the right edge is 1280 - 20 = 1260 and the pivot is the element's right
  // side, so x = 1260 - 100 = 1160. Stretched anchors add sizeDelta to the parent's size: 1280 -
  // 40 = 1240. In the last case only the width counts: 2560 / 1280 = 2 doubles everything, and 640
  // / 1280 = 0.5 halves it, whatever the height.
  const Case cases[] = {
      {"pinned to the bottom-right corner",
       {0, 0},
       0,
       {1, 0},
       {1, 0},
       {1, 0},
       {-20, 20},
       {100, 50},
       {{1280, 720, {1160, 20, 100, 50}}, {1920, 1080, {1800, 20, 100, 50}}}},
      {"stretched with a margin",
       {0, 0},
       0,
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {{1280, 720, {20, 20, 1240, 680}}, {800, 600, {20, 20, 760, 560}}}},
      {"top centre on a scaled canvas",
       {1280, 720},
       0.5f,
       {0.5f, 1},
       {0.5f, 1},
       {0.5f, 1},
       {0, -10},
       {200, 40},
       {{1280, 720, {540, 670, 200, 40}}, {1920, 720, {960 - 100 * s, 720 - 50 * s, 200 * s, 40 * s}}}},
      {"scaled canvas following the width",
       {1280, 720},
       0,
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 10},
       {100, 100},
       {{2560, 1440, {20, 20, 200, 200}}, {640, 1000, {5, 5, 50, 50}}}},
  };
  SceneObject* canvas = makeCanvas();
  auto* rt = make("Element", canvas)->addComponent<RectTransform>();
  wake();
  // One canvas and one element serve all the cases, so every field that differs between cases is
  // written again each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* cv = canvas->getComponent<Canvas>();
    cv->referenceResolution = c.referenceResolution;
    cv->matchWidthOrHeight = c.matchWidthOrHeight;
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    for (const Screen2& sc : c.screens) {
      SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
      Screen::setSize(sc.w, sc.h);
      // No step runs between the changes and this call, so screenRect must answer from the current
      // fields and screen size, not from a layout of an earlier frame.
      expectRect(rt->screenRect(), sc.want);
    }
  }
}

// The panel's stretched anchors and -100 size leave a margin of 50 on each side, and the child
// hangs from the panel's top-left corner.
TEST_F(LayoutTest, ChildIsPlacedInItsParentsRect) {
  SceneObject* canvas = makeCanvas();
  SceneObject* panel = make("Panel", canvas);
  auto* prt = panel->addComponent<RectTransform>();
  prt->anchorMin = {0, 0};
  prt->anchorMax = {1, 1};
  prt->sizeDelta = {-100, -100};
  auto* crt = make("Close", panel)->addComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = {0, 1};
  crt->pivot = {0, 1};
  crt->anchoredPosition = {10, -10};
  crt->sizeDelta = {30, 30};
  wake();
  // The panel's top is 720 - 50 = 670. The child's top is 10 below that, at 660, and its bottom 30
  // lower, at 630; x is 50 + 10. On the 600-high screen the same sum is 550 - 10 - 30 = 510.
  expectRect(crt->screenRect(), {60, 630, 30, 30});
  Screen::setSize(800, 600);
  expectRect(crt->screenRect(), {60, 510, 30, 30});
}

// An element's own turn is applied first and its parent's scale after it. A quarter turn takes up
// (0, 1) to (-1, 0); a parent mirrored on x then flips that to (1, 0), while the x axis, now (0,
// 1), has no x part to flip.
TEST_F(LayoutTest, TransformsTurnAndMirrorAnElementUpToItsCanvasButNeverMoveIt) {
  struct Case {
    const char* name;
    Vec3 canvasTurn, parentScale, ownTurn;
    ScreenAxes want;
  };
  const Case cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {{1, 0}, {0, 1}}},
      {"turned a quarter about z: up goes left", {0, 0, 0}, {1, 1, 1}, {0, 0, 90}, {{0, 1}, {-1, 0}}},
      {"the same under a parent mirrored on x: up goes right",
       {0, 0, 0},
       {-1, 1, 1},
       {0, 0, 90},
       {{0, 1}, {1, 0}}},
      {"a turned canvas turns nothing", {0, 0, 90}, {1, 1, 1}, {0, 0, 0}, {{1, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its objects in a new world, so no turn or mirror carries over. The scene
    // has to be begun again before anything is made in it.
    World::reset();
    world().beginScene("Test");
    SceneObject* canvas = makeCanvas();
    canvas->transform().setLocalEulerAngles(c.canvasTurn);
    SceneObject* parent = make("Parent", canvas);
    parent->addComponent<RectTransform>();
    parent->transform().setLocalScale(c.parentScale);
    SceneObject* arrow = make("Arrow", parent);
    auto* rt = arrow->addComponent<RectTransform>();
    rt->sizeDelta = {8, 18};
    arrow->transform().setLocalEulerAngles(c.ownTurn);
    wake();
    const ScreenAxes got = rt->screenAxes();
    EXPECT_NEAR(got.x.x, c.want.x.x, 1e-5);
    EXPECT_NEAR(got.x.y, c.want.x.y, 1e-5);
    EXPECT_NEAR(got.y.x, c.want.y.x, 1e-5);
    EXPECT_NEAR(got.y.y, c.want.y.y, 1e-5);
    // The rectangle stays 8 x 18 even for the quarter turn: (1280 - 8) / 2 = 636 and (720 - 18) /
    // 2 = 351. Code that draws the element has to combine it with screenAxes.
    expectRect(rt->screenRect(), {636, 351, 8, 18});  // centred in the screen's centred parent, as ever
  }
}

// An element's clip is the overlap of the enabled masks above it in the hierarchy. The nested
// masks here are placed to overlap only in part.
TEST_F(LayoutTest, MasksClipTheirDescendantsToWhereTheyOverlap) {
  SceneObject* canvas = makeCanvas();
  auto place = [&](SceneObject* o, Vec2 pos, Vec2 size) {
    auto* rt = o->addComponent<RectTransform>();
    // With anchors and pivot all at the bottom left, pos is simply the offset from the parent's
    // lower-left corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  };
  SceneObject* outer = make("Outer", canvas);
  place(outer, {100, 100}, {200, 100});
  auto* outerMask = outer->addComponent<RectMask>();
  SceneObject* inner = make("Inner", outer);
  place(inner, {150, 50}, {200, 200});
  inner->addComponent<RectMask>();
  SceneObject* leaf = make("Leaf", inner);
  place(leaf, {0, 0}, {10, 10});
  wake();
  // With no mask above the element the result is empty, so it may be dereferenced only where a
  // mask is known to apply, as below.
  EXPECT_FALSE(uiClipRect(*outer)) << "a mask clips what is below it, not itself";
  expectRect(*uiClipRect(*inner), {100, 100, 200, 100});
  // Outer covers (100, 100) to (300, 200). Inner starts at 100 + 150 = 250 and 100 + 50 = 150 and
  // runs to (450, 350), so the two share a 50 x 50 square.
  expectRect(*uiClipRect(*leaf), {250, 150, 50, 50});
  outerMask->setEnabled(false);
  // With the outer mask off, the inner one clips to its own full rectangle, even where that
  // reaches beyond Outer.
  expectRect(*uiClipRect(*leaf), {250, 150, 200, 200});
}

// Checks how runs() cuts tagged text into pieces of one style each. No scene is needed: the Text
// stands alone.
TEST(RichText, TagsAreParsedForDrawingAndUnknownOnesKept) {
  const Color red{1, 0, 0, 1};
  const Color base{0.5f, 0.5f, 0.5f, 1};
  struct Run {
    std::string text;
    Color color;
    bool bold;
  };
  struct Case {
    const char* text;
    std::vector<Run> runs;
  };
  // A tag left open lasts to the end of the text. An unknown tag, a closing tag that matches
  // nothing, and a colour that cannot be read stay in the text as written; with the bad colour its
  // closing tag stays too. A lone < or > is ordinary text.
  const Case cases[] = {
      {"<color=#ff0000>Red</color> rest", {{"Red", red, false}, {" rest", base, false}}},
      {"<b>Bold</b> and <color=red><b>both</b></color>",
       {{"Bold", base, true}, {" and ", base, false}, {"both", red, true}}},
      {"<b>left open", {{"left open", base, true}}},
      {"a <u>b</u> </b>c", {{"a <u>b</u> </b>c", base, false}}},
      {"<color=#zz>x</color>", {{"<color=#zz>x</color>", base, false}}},
      {"1 < 2 <b>></b>", {{"1 < 2 ", base, false}, {">", base, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text text;
    text.text = c.text;
    text.color = base;
    text.fontSize = 20;
    std::vector<TextRun> runs = text.runs();
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].style.color, c.runs[i].color);
      EXPECT_EQ(runs[i].style.bold, c.runs[i].bold);
      EXPECT_EQ(runs[i].style.size, 20);
    }
    EXPECT_EQ(text.text, c.text) << "the text keeps its tags";
    text.richText = false;
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.runs()[0].text, c.text);
  }
}

// Stands in for a game component that a scene file's button can call. It has nothing to load, so
// reflect is empty, and it keeps the arguments in the order they arrived.
class Receiver : public Behaviour {
 public:
  NW_COMPONENT(Receiver)
  template <class V>
  void reflect(V&) {}
  void awake() override {
    // The entry point exists only once awake has run; a call made before that finds no "Play".
    registerMessage("Play", [this](const std::string& level) { played.push_back(level); });
  }
  std::vector<std::string> played;
};

TEST_F(LayoutTest, SceneFilesCarryEveryWidget) {
  // The type has to be registered before the load, because the scene text refers to it by this
  // name.
  registerComponentType<Receiver>("Receiver");
  std::string error;
  // The targets written "@menu" refer to the object's id, "menu", not to its name, "Menu". The
  // button has two calls on purpose, one of them to a method that Receiver does not register.
  ASSERT_TRUE(SceneFiles::loadSceneText(R"({"objects": [
    {"name": "Menu", "id": "menu", "components": [{"type": "Receiver"}]},
    {"name": "Canvas", "components": [
       {"type": "RectTransform"},
       {"type": "Canvas", "sortOrder": 2, "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
     "children": [
       {"name": "Level2", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [10, 20], "sizeDelta": [100, 40]},
          {"type": "Image", "sprite": "button_red", "color": "#ff000080", "imageType": "Filled",
           "fillMethod": "Horizontal", "fillAmount": 0.25},
          {"type": "Button", "interactable": true,
           "onClick": [{"target": "@menu", "method": "Play", "argument": "2"},
                       {"target": "@menu", "method": "Missing"}]}]},
       {"name": "Gold", "components": [{"type": "RectTransform"},
          {"type": "Text", "text": "<b>500</b>", "color": [1, 1, 0], "fontSize": 32, "alignment": "MiddleRight"}]},
       {"name": "Banner", "components": [{"type": "RectTransform"}, {"type": "RawImage", "color": "#ffffff"}]},
       {"name": "Scroll", "components": [{"type": "RectTransform"},
          {"type": "Scrollbar", "direction": "BottomToTop", "value": 0.75, "size": 0.5}]},
       {"name": "Look", "components": [{"type": "RectTransform"}, {"type": "TouchArea",
          "onPress": [{"target": "@menu", "method": "Play", "argument": "look"}]}]},
       {"name": "Stick", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 0]},
          {"type": "OnScreenJoystick", "movementRange": 60}]}
     ]}
  ]})",
                                        "menu.json", world().activeScene(), error))
      << error;
  wake();
  // With matchWidthOrHeight 1 only the height counts, so this screen gives a scale of 1440 / 720 =
  // 2. The expected pixels below are twice the file's units.
  Screen::setSize(2560, 1440);

  auto* image = world().find("Canvas/Level2")->getComponent<Image>();
  EXPECT_EQ(image->sprite, "button_red");
  EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  // The last two digits of "#ff000080" are the alpha: 0x80 is 128 of 255, about 0.502.
  EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6);
  expectRect(world().find("Canvas/Level2")->getComponent<RectTransform>()->screenRect(), {20, 40, 200, 80});
  auto* gold = world().find("Canvas/Gold")->getComponent<Text>();
  EXPECT_EQ(gold->text, "<b>500</b>");
  EXPECT_EQ(gold->fontSize, 32);
  EXPECT_EQ(gold->alignment, TextAnchor::MiddleRight);
  // The file gives three numbers for this colour, and the missing alpha becomes 1.
  EXPECT_EQ(gold->color, (Color{1, 1, 0, 1}));
  EXPECT_NE(world().find("Canvas/Banner")->getComponent<RawImage>(), nullptr);
  auto* scroll = world().find("Canvas/Scroll")->getComponent<Scrollbar>();
  EXPECT_FLOAT_EQ(scroll->value(), 0.75f);
  EXPECT_FLOAT_EQ(scroll->size(), 0.5f);
  EXPECT_FLOAT_EQ(world().find("Canvas/Stick")->getComponent<OnScreenJoystick>()->movementRange, 60);

  // A tap on the level button makes its bound calls; the one with no entry point logs and is skipped.
  LogCapture log;
  // The button covers x 20 to 220 and y 40 to 120, so the tap begins and ends inside it.
  tap({100, 100}, {100, 100});
  auto* menu = world().find("Menu")->getComponent<Receiver>();
  EXPECT_EQ(menu->played, (std::vector<std::string>{"2"}));
  EXPECT_TRUE(log.contains("Button \"Canvas/Level2\": no entry point \"Missing\" on \"Menu\""));
  // This is the centre of the screen, where Look lies by default. Stick comes later in the file
  // and would be on top, but its offset of -400 units moves it 800 pixels to the left.
  Input::beginTouch(3, {1280, 720});
  step();
  EXPECT_EQ(menu->played.back(), "look");
}

TEST_F(LayoutTest, ACallByNameFindsItsTargetWhenItIsMade) {
  registerComponentType<Receiver>("Receiver");
  SceneObject* button = make("Button");
  auto* b = button->addComponent<Button>();
  // The object reference is left empty and only the name is given, so the target has to be looked
  // up by name.
  b->onClickCalls.push_back({{}, "Late", "Play", "3"});
  wake();
  LogCapture log;
  b->click();
  EXPECT_TRUE(log.contains("Button \"Button\": no entry point \"Play\" on a missing object"))
      << "nothing of that name yet";
  auto* late = make("Late")->addComponent<Receiver>();
  // The same Button now finds the object, so an earlier failed lookup must not be remembered.
  b->click();
  EXPECT_EQ(late->played, (std::vector<std::string>{"3"}));
}

// Both widgets are used without a world, since the clamping happens in the setters themselves.
TEST(Widgets, ScrollbarAndFillAreClamped) {
  Scrollbar bar;
  std::vector<float> heard;
  bar.onValueChanged.add([&](float v) { heard.push_back(v); });
  bar.setValue(1.5f);
  bar.setValue(1);
  bar.setValue(-2);
  bar.setSize(3);
  // 1.5 is clamped to 1 and reported, the second 1 changes nothing and stays silent, and -2 is
  // clamped to 0 and reported. Changing the size reports no value.
  EXPECT_EQ(heard, (std::vector<float>{1, 0})) << "only changes are reported";
  EXPECT_FLOAT_EQ(bar.size(), 1);
  Image image;
  image.setFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0);
}

}  // namespace
}  // namespace nw
