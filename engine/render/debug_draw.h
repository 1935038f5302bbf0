#pragma once
// Development drawing over the 3D view: a list of world-space line segments and text labels that anything
// may add to during a frame. The window draws the lines after the scene (bright where they are in view,
// dim where the scene hides them) and the labels as screen text at their points; headless runs only fill
// the lists. The lists are emptied when the next frame begins. They keep their storage, so once they have
// grown to a frame's size adding costs no allocation; past kMaxLines or kMaxLabels more is dropped and
// counted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace nw {

class DebugDraw {
 public:
  static constexpr size_t kMaxLines = 1 << 16;
  static constexpr size_t kMaxLabels = 256;
  /// Bytes of a label's text kept (longer ones are cut).
  static constexpr size_t kLabelBytes = 63;

  struct Line {
    Vec3 from, to;
    Color color;
  };
  struct Label {
    /// The point the text is centred over, world space.
    Vec3 at;
    Color color;
    std::array<char, kLabelBytes> bytes{};
    uint8_t length = 0;
    std::string_view text() const { return {bytes.data(), length}; }
  };

  /// The one list; its first use makes the world empty it at the start of every frame.
  static DebugDraw& get();

  void line(const Vec3& from, const Vec3& to, const Color& color);
  /// A circle of `segments` lines about `center` in the horizontal plane, `radius` metres.
  void circle(const Vec3& center, float radius, const Color& color, int segments = 48);
  /// ASCII text; bytes outside it are drawn as '?'. A newline starts a second line under the first.
  void label(const Vec3& at, std::string_view text, const Color& color);
  void clear();

  std::span<const Line> lines() const { return lines_; }
  std::span<const Label> labels() const { return labels_; }
  /// Lines and labels refused since the last clear for want of room.
  size_t dropped() const { return dropped_; }

 private:
  DebugDraw();
  std::vector<Line> lines_;
  std::vector<Label> labels_;
  size_t dropped_ = 0;
};

}  // namespace nw
