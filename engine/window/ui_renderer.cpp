/*
 * Draws the UI and the debug labels over the window. draw() first gathers triangles on the CPU:
 * the labels, then the graphics in draw order, pass through quad() or triangle(), which test them
 * against clip_ and append to vertices_ and batches_. The vertices are then uploaded once and the
 * batches drawn in order, later ones over earlier ones. Positions are window pixels with y
 * pointing up. init() must succeed before draw(), and the texture cache given to it must outlive
 * the drawing.
 */
#include "engine/window/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_order.h"
#include "engine/window/gl_program.h"
#include "engine/window/texture_cache.h"

namespace nw {
namespace {

// Maps pixels to clip space with the origin at the bottom left: in a window 800 wide, x = 600
// becomes 600 / 800 * 2 - 1 = 0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Plain rectangles (panels, dimmers, bars) skip the texture: a full-window dimmer costs the software
// renderer half as much without one.
const char* kFragmentSolid = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// Where a ray from `c` along angle `a` (radians) leaves the rectangle `r` (c inside or on its edge).
Vec2 rayToEdge(const Rect& r, Vec2 c, float a) {
  // Each axis the ray moves along gives a distance to the side ahead, and the smallest belongs to
  // the side met first. Components within 1e-6 of zero are left out, as dividing by them would
  // blow up. From the centre (50, 25) of a 100 x 50 rectangle at the origin, angle 0 gives t = 50
  // and the point (100, 25).
  const float dx = std::cos(a), dy = std::sin(a);
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
  return {c.x + dx * t, c.y + dy * t};
}

// Alpha is kept, so this darkens or brightens without changing how see-through the colour is.
Color times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// Deletes what init() made; textures that came from the cache stay with the cache.
UiRenderer::~UiRenderer() {
  if (program_) glDeleteProgram(program_);
  if (solid_) glDeleteProgram(solid_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (white_) glDeleteTextures(1, &white_);
  if (disc_) glDeleteTextures(1, &disc_);
}

// False means a shader did not build. A font that fails to load is logged and the rest of the UI
// still works.
bool UiRenderer::init(TextureCache& textures, const std::string& fontPath, std::string& error) {
  textures_ = &textures;
  program_ = gl::linkProgram(kVertex, kFragment, error);
  if (!program_) return false;
  solid_ = gl::linkProgram(kVertex, kFragmentSolid, error);
  if (!solid_) return false;
  uSolidScreen_ = glGetUniformLocation(solid_, "uScreen");
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uTexture_ = glGetUniformLocation(program_, "uTexture");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The three attributes follow the order of Vertex: position at float 0, texture coordinates at
  // float 2, colour at float 4. Changing that struct means changing these offsets.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  // This id also marks plain rectangles: draw() gives batches that carry it to the program without
  // a texture.
  white_ = gl::makeTexture(1, 1, white, false);
  constexpr int kDisc = 128;
  std::vector<uint8_t> disc(static_cast<size_t>(kDisc) * kDisc * 4, 255);
  for (int y = 0; y < kDisc; ++y)
    for (int x = 0; x < kDisc; ++x) {
      // The distance is taken from the pixel's centre, hence the half, so that the disc comes out
      // symmetrical.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - kDisc / 2.0f,
                                 static_cast<float>(y) + 0.5f - kDisc / 2.0f);
      // Only alpha varies. It is full up to 62 pixels from the middle and falls to 0 at 63, which
      // smooths the rim: d = 62.5 gives 0.5 * 255, stored as 127.
      disc[(static_cast<size_t>(y) * kDisc + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::clamp(kDisc / 2.0f - 1 - d, 0.0f, 1.0f) * 255);
    }
  disc_ = gl::makeTexture(kDisc, kDisc, disc.data(), false);

  if (std::string why; !font_.load(fontPath, why)) Log::error("text: " + why + "; texts are not drawn");
  return true;
}

// Only neighbours share a batch, which keeps the drawing order: textures A, A, B, A make three
// batches. Call it before appending vertices, since a new batch starts at the current end of the
// list.
void UiRenderer::use(unsigned texture) {
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, vertices_.size(), 0});
}

void UiRenderer::quad(unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, const Color& c, float skew) {
  if (clip_) {
    // Cut the quad to the mask, moving its texture coordinates with its edges (the slant of italics aside).
    const float cx0 = std::max(x0, clip_->x), cx1 = std::min(x1, clip_->xMax());
    const float cy0 = std::max(y0, clip_->y), cy1 = std::min(y1, clip_->yMax());
    // Nothing is left of a quad outside the mask or merely touching its edge, so no batch is
    // opened for it.
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // Finds the texture coordinate at a cut edge by linear interpolation. A quad from x = 0 to 100
    // with u from 0 to 1, cut at x = 25, starts at u = 0.25. It works for falling coordinates too,
    // which the flipped pictures need.
    auto along = [](float a, float b, float t0, float t1, float v) {
      return b == a ? t0 : t0 + (t1 - t0) * (v - a) / (b - a);
    };
    const float nu0 = along(x0, x1, u0, u1, cx0), nu1 = along(x0, x1, u0, u1, cx1);
    const float nv0 = along(y0, y1, v0, v1, cy0), nv1 = along(y0, y1, v0, v1, cy1);
    x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1, u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
  }
  use(texture);
  // a and b are the bottom corners, d and e the top ones. Skew moves just the top pair, so the
  // glyph leans while its foot stays put.
  const Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
  const Vertex d{x0 + skew, y1, u0, v1, c.r, c.g, c.b, c.a}, e{x1 + skew, y1, u1, v1, c.r, c.g, c.b, c.a};
  vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
  batches_.back().count += 6;
}

void UiRenderer::triangle(unsigned texture, const Vertex& a, const Vertex& b, const Vertex& c) {
  // Fill wedges under a mask are kept or dropped whole.
  if (clip_ && (std::max({a.x, b.x, c.x}) < clip_->x || std::min({a.x, b.x, c.x}) > clip_->xMax() ||
                std::max({a.y, b.y, c.y}) < clip_->y || std::min({a.y, b.y, c.y}) > clip_->yMax()))
    return;
  use(texture);
  vertices_.insert(vertices_.end(), {a, b, c});
  batches_.back().count += 3;
}

void UiRenderer::drawDisc(const Rect& r, const Color& c) {
  quad(disc_, r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, c);
}

// The button state tints the colour first, then a texture is chosen, the filled part is drawn, and
// a joystick's knob goes on top.
void UiRenderer::drawImage(const Image& image, const Rect& r, Color c) {
  if (const Button* b = image.getComponent<Button>()) {
    if (!b->interactable) {
      // times() leaves alpha alone, so a disabled button has its alpha lowered separately.
      c = times(c, 0.45f);
      c.a *= 0.6f;
    } else if (b->pressed()) {
      c = times(c, 0.65f);
    }
  }
  unsigned tex = 0;
  // A picture set from code wins over a sprite name.
  if (image.spriteTexture) {
    tex = textures_->picture(image.spriteTexture);
  } else if (!image.sprite.empty()) {
    tex = textures_->named("sprites", image.sprite, false);
  }
  const bool joystick = image.getComponent<OnScreenJoystick>() != nullptr;
  // An id of 0 covers both no picture and one that could not be loaded; the image then shows as a
  // plain rectangle, or a disc for a joystick.
  if (!tex) tex = joystick ? disc_ : white_;

  if (image.type != ImageType::Filled || image.fillAmount() >= 1) {
    // v falls from 1 at the bottom to 0 at the top, because v = 0 is the picture's first row.
    quad(tex, r.x, r.y, r.xMax(), r.yMax(), 0, 1, 1, 0, c);
  } else if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
    // Origin 1 fills from the right or the top, other values from the left or the bottom. With f =
    // 0.3 and origin 1, horizontally, x0 = 0.7 and x1 = 1. The texture coordinates use the same
    // shares, so the picture is cropped, not squeezed.
    const float f = image.fillAmount();
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    if (image.fillMethod == FillMethod::Horizontal) {
      (image.fillOrigin == 1 ? x0 : x1) = image.fillOrigin == 1 ? 1 - f : f;
    } else {
      (image.fillOrigin == 1 ? y0 : y1) = image.fillOrigin == 1 ? 1 - f : f;
    }
    quad(tex, r.x + x0 * r.width, r.y + y0 * r.height, r.x + x1 * r.width, r.y + y1 * r.height, x0, 1 - y0,
         x1, 1 - y1, c);
  } else if (image.fillAmount() > 0) {
    // A pie: the centre, the angle the sweep starts from (clockwise fills turn towards smaller angles).
    Vec2 center = r.center();
    float start = 0, range = 360;
    // Wraps any origin into 0..3, negatives included: -1 becomes 3.
    const int o = ((image.fillOrigin % 4) + 4) % 4;
    if (image.fillMethod == FillMethod::Radial90) {
      // Corners run bottom left, top left, top right, bottom right. Each low is the angle, in
      // degrees anticlockwise from the right, where the quarter turn inside the rectangle begins:
      // at the top left it spans -90 to 0.
      const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
      const float lows[4] = {0, -90, 180, 90};
      center = corners[o];
      range = 90;
      // A clockwise fill starts at the high end of the range and sweeps down: 90 towards 0 at the
      // bottom left.
      start = image.fillClockwise ? lows[o] + 90 : lows[o];
    } else if (image.fillMethod == FillMethod::Radial180) {
      // The middles of the bottom, left, top and right sides; from each, the half turn starting at
      // its low faces into the rectangle.
      const Vec2 edges[4] = {
          {r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
      const float lows[4] = {0, -90, 180, 90};
      center = edges[o];
      range = 180;
      start = image.fillClockwise ? lows[o] + 180 : lows[o];
    } else {
      const float origins[4] = {-90, 180, 90, 0};  // bottom, left, top, right
      start = origins[o];
    }
    // Clockwise from the top with a fill of 0.25, start is 90 and sweep -90, so the pie ends at 0,
    // pointing right.
    const float sweep = range * image.fillAmount() * (image.fillClockwise ? -1.0f : 1.0f);
    // Wedges span at most 3 degrees. One that passes a corner of the rectangle joins its two edge
    // points with a straight line, so narrow wedges keep the piece cut off small.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 3.0f)));
    auto vertexAt = [&](Vec2 p) {
      // Texture coordinates come from the position in the rectangle, so the picture stays still
      // while the fill uncovers it. A side of zero length gives 0 instead of a division by zero.
      const float u = r.width > 0 ? (p.x - r.x) / r.width : 0, v = r.height > 0 ? (p.y - r.y) / r.height : 0;
      return Vertex{p.x, p.y, u, 1 - v, c.r, c.g, c.b, c.a};
    };
    const Vertex mid = vertexAt(center);
    Vertex prev = vertexAt(rayToEdge(r, center, start * kPi / 180));
    for (int i = 1; i <= steps; ++i) {
      const float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
      const Vertex next = vertexAt(rayToEdge(r, center, a));
      triangle(tex, mid, prev, next);
      prev = next;
    }
  }
  if (const OnScreenJoystick* stick = image.getComponent<OnScreenJoystick>()) {
    const RectTransform* rt = image.getComponent<RectTransform>();
    const float s = rt ? rt->scale() : 1;
    const float knob = std::min(r.width, r.height) * 0.42f;
    // The offset is multiplied by the element's scale to match the screen rectangle it is added
    // to.
    const Vec2 at = r.center() + stick->knobOffset() * s;
    // The knob takes the image's colour, lifted so that it stands out from the base: a channel of
    // 0.25 becomes 0.6, and the results are capped at 1.
    Color k{std::min(1.0f, c.r * 1.6f + 0.2f), std::min(1.0f, c.g * 1.6f + 0.2f),
            std::min(1.0f, c.b * 1.6f + 0.2f), std::min(1.0f, c.a * 1.5f + 0.2f)};
    if (stick->held()) k = times(k, 1.15f);
    drawDisc({at.x - knob / 2, at.y - knob / 2, knob, knob}, k);
  }
}

void UiRenderer::drawRaw(const RawImage& image, const Rect& r) {
  const unsigned tex = textures_->picture(image.texture);
  if (!tex) return;
  const Rect& uv = image.uvRect;
  // uvRect counts v from the bottom, so it is turned over here: y = 0.25 with height 0.5 samples
  // from 0.75 at the bottom edge to 0.25 at the top.
  quad(tex, r.x, r.y, r.xMax(), r.yMax(), uv.x, 1 - uv.y, uv.xMax(), 1 - uv.yMax(), image.color);
}

void UiRenderer::drawText(const Text& text, const Rect& r, float scale) {
  if (!font_.loaded()) return;
  const std::vector<LaidGlyph> items = layoutGlyphs(text, scale, font_);
  if (items.empty()) return;
  const std::vector<LaidLine> lines = breakLines(items, r.width);
  const float total = linesHeight(lines, font_);
  // The alignment values go row by row, three to a row: 5 gives row 1 and column 2, the middle
  // right.
  const int a = static_cast<int>(text.alignment);
  const int row = a / 3, column = a % 3;  // row 0 upper .. 2 lower; column 0 left .. 2 right
  // The top edge of the whole block. For the lower row it sits one block height above the
  // rectangle's bottom, so the last line ends there.
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total / 2 : r.y + total;
  const unsigned atlas = font_.texture();
  for (const LaidLine& l : lines) {
    const float baseline = top - font_.ascent(l.px);
    float pen = column == 0 ? r.x : column == 1 ? r.center().x - l.width / 2 : r.xMax() - l.width;
    // Starting on a whole pixel keeps the glyphs from being blurred by sampling between texels.
    pen = std::round(pen);
    for (size_t k = l.begin; k < l.end; ++k) {
      const LaidGlyph& it = items[k];
      const GlyphQuad& g = font_.glyph(it.cp, it.px);
      if (g.visible) {
        const float bx = pen + g.x0, by = std::round(baseline) + g.y0;
        const float w = g.x1 - g.x0, h = g.y1 - g.y0;
        // Italics are slanted here: the top moves right by a fifth of the glyph's height, 4 pixels
        // for one 20 high.
        const float skew = it.italic ? h * 0.2f : 0;
        // The shadow grows with the text but never drops below one pixel: size 48 gives 2. It is
        // drawn before the glyph so that it lies underneath.
        const float shadow = std::max(1.0f, static_cast<float>(it.px) / 24.0f);
        const Color dark{0, 0, 0, it.color.a * 0.6f};
        quad(atlas, bx + shadow, by - shadow, bx + w + shadow, by + h - shadow, g.u0, g.v0, g.u1, g.v1, dark,
             skew);
        quad(atlas, bx, by, bx + w, by + h, g.u0, g.v0, g.u1, g.v1, it.color, skew);
        if (it.bold) {
          // Bold is the same glyph drawn again slightly to the right, by 2 pixels at size 36.
          const float extra = std::max(1.0f, static_cast<float>(it.px) / 18.0f);
          quad(atlas, bx + extra, by, bx + w + extra, by + h, g.u0, g.v0, g.u1, g.v1, it.color, skew);
        }
      }
      pen += it.advance;
      // Kerning applies between two glyphs of the same line, so the last one is left out.
      if (k + 1 < l.end) pen += font_.kerning(it.cp, items[k + 1].cp, it.px);
    }
    // Each line moves down by its own height, so lines of different sizes can follow one another.
    top -= font_.lineHeight(l.px);
  }
}

void UiRenderer::drawDebugLabels(int width, int height) {
  const auto labels = DebugDraw::get().labels();
  const Camera* camera = Camera::main();
  if (labels.empty() || !camera || !font_.loaded() || width <= 0 || height <= 0) return;
  const Mat4 view = camera->worldToCameraMatrix();
  const Mat4 projection = camera->projectionMatrix();
  // The size follows the window: a height of 1080 gives 22.5, rounded to 23, and windows below 552
  // pixels or so stay at 12.
  const int px = std::max(12, static_cast<int>(std::lround(static_cast<float>(height) / 48.0f)));
  const float lineHeight = font_.lineHeight(px);
  const float ascent = font_.ascent(px);
  const float pad = std::round(static_cast<float>(px) * 0.25f);
  const unsigned atlas = font_.texture();
  for (const DebugDraw::Label& label : labels) {
    const Vec3 c = view.multiplyPoint(label.at);
    // Points at or before the near plane are dropped; those behind the camera would otherwise
    // project to a mirrored place on the screen.
    if (c.z <= camera->nearClipPlane) continue;
    const auto& p = projection.m;
    // The matrix is indexed column first, so this is its fourth row times the point. The screen
    // position below divides by it, hence the check that it is clearly positive.
    const float w = p[0][3] * c.x + p[1][3] * c.y + p[2][3] * c.z + p[3][3];
    if (w <= 1e-4f) continue;
    // Turns -1..1 into pixels: 0.5 lands at 0.75 of the width.
    const float sx = ((p[0][0] * c.x + p[1][0] * c.y + p[2][0] * c.z + p[3][0]) / w * 0.5f + 0.5f) *
                     static_cast<float>(width);
    const float sy = ((p[0][1] * c.x + p[1][1] * c.y + p[2][1] * c.z + p[3][1]) / w * 0.5f + 0.5f) *
                     static_cast<float>(height);
    const std::string_view text = label.text();
    // The widest of its lines and how many there are.
    float widest = 0, lineWidth = 0;
    int lines = 1;
    for (char ch : text) {
      if (ch == '\n') {
        ++lines;
        lineWidth = 0;
        continue;
      }
      // Each byte is looked up as one character. The cast keeps bytes above 127 from turning into
      // negative values.
      lineWidth += font_.advance(static_cast<unsigned char>(ch), px);
      widest = std::max(widest, lineWidth);
    }
    const float boxHeight = lineHeight * static_cast<float>(lines);
    // Centres the block on the projected point, in whole pixels.
    const float x0 = std::round(sx - widest / 2), top = std::round(sy + boxHeight / 2);
    if (x0 + widest < 0 || x0 > static_cast<float>(width) || top < 0 ||
        top - boxHeight > static_cast<float>(height))
      continue;
    // The dark backing goes in before the glyphs, so they are drawn over it.
    quad(white_, x0 - pad, top - boxHeight - pad, x0 + widest + pad, top + pad, 0, 0, 1, 1, {0, 0, 0, 0.6f});
    float pen = x0, baseline = top - ascent;
    for (char ch : text) {
      if (ch == '\n') {
        pen = x0;
        baseline -= lineHeight;
        continue;
      }
      const GlyphQuad& g = font_.glyph(static_cast<unsigned char>(ch), px);
      if (g.visible)
        quad(atlas, pen + g.x0, std::round(baseline) + g.y0, pen + g.x1, std::round(baseline) + g.y1, g.u0,
             g.v0, g.u1, g.v1, label.color);
      pen += g.advance;
    }
  }
}

void UiRenderer::draw(int width, int height) {
  vertices_.clear();
  batches_.clear();
  // Labels come first, so the UI covers them. clip_ is still empty here, so no mask cuts them.
  drawDebugLabels(width, height);
  for (Graphic* g : graphicsInDrawOrder()) {
    const RectTransform* rt = g->getComponent<RectTransform>();
    const Rect r = rt->screenRect();
    if (g->color.a <= 0 || r.width < 0 || r.height < 0) continue;
    clip_ = uiClipRect(g->gameObject());
    // Remembers where this element's vertices begin, so that the turn below leaves earlier
    // elements alone.
    const size_t first = vertices_.size();
    if (auto* image = dynamic_cast<const Image*>(g)) {
      drawImage(*image, r, g->color);
    } else if (auto* raw = dynamic_cast<const RawImage*>(g)) {
      drawRaw(*raw, r);
    } else if (auto* text = dynamic_cast<const Text*>(g)) {
      drawText(*text, r, rt->scale());
    }
    // An element turned or mirrored by its transforms (a map arrow) is, about its pivot on the screen.
    if (const ScreenAxes axes = rt->screenAxes(); !(axes == ScreenAxes{}) && vertices_.size() > first) {
      const Vec2 pivot{r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
      for (size_t i = first; i < vertices_.size(); ++i) {
        Vertex& v = vertices_[i];
        // The offset from the pivot is turned and added back, so the pivot itself does not move.
        const Vec2 p = pivot + axes.apply(Vec2{v.x, v.y} - pivot);
        v.x = p.x;
        v.y = p.y;
      }
    }
  }
  // Drops the last element's mask, which would otherwise cut the debug labels of the next frame.
  clip_.reset();
  if (vertices_.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha gets factors of its own so that an opaque target stays opaque: drawing 0.5 over 1 gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so both are given the window size before the batches switch
  // between them.
  glUseProgram(solid_);
  glUniform2f(uSolidScreen_, static_cast<float>(width), static_cast<float>(height));
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTexture_, 0);
  unsigned inUse = program_;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    // The solid program samples nothing, so its batches need no texture bound.
    const unsigned program = b.texture == white_ ? solid_ : program_;
    if (program != inUse) glUseProgram(inUse = program);
    if (program == program_) glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace nw
