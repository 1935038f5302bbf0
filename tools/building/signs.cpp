#include "tools/building/signs.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/font_file.h"
#include "engine/ui/font_metrics.h"

namespace nw::building {
namespace {

/// Pixels of a plate's picture per metre: the renderer lays a picture once per metre over a face.
constexpr int kTile = 256;
constexpr float kPlateDepth = 0.03f;
/// The height of a door's opening under its head, m: the leaves' height, so a shut door leaves no slit.
constexpr float kDoorHead = 2.1f;

struct Rgb {
  unsigned char r, g, b;
};

struct Plate {
  std::string text;
  int arrow = 0;  // -1 to the plate's left, +1 to its right, 0 none
  Rgb back, ink;
  float width, height;  // m
};

/// Draws `plate` into a picture of one metre, centred on the picture's corner: a face shows the middle of
/// one metre of the picture around its own centre, so the plate's middle is there, and it wraps.
std::vector<unsigned char> drawPlate(const FontFace& font, const Plate& plate) {
  std::vector<float> ink(static_cast<size_t>(kTile * kTile), 0.0f);
  const int pw = static_cast<int>(plate.width * kTile), ph = static_cast<int>(plate.height * kTile);
  const int x0 = (kTile - pw) / 2, y0 = (kTile - ph) / 2;
  // A thin frame inside the plate's edge.
  for (int y = y0 + 3; y < y0 + ph - 3; ++y)
    for (int x = x0 + 3; x < x0 + pw - 3; ++x)
      if (y < y0 + 6 || y >= y0 + ph - 6 || x < x0 + 6 || x >= x0 + pw - 6)
        ink[static_cast<size_t>(y * kTile + x)] = 0.8f;
  const stbtt_fontinfo* info = font.info();
  const float arrowWidth = plate.arrow != 0 ? ph * 0.75f : 0.0f;
  int size = static_cast<int>(ph * 0.62f);
  auto measure = [&](int px) {
    float w = 0;
    const float s = font.scale(px);
    for (size_t i = 0; i < plate.text.size(); ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(info, static_cast<unsigned char>(plate.text[i]), &advance, &bearing);
      w += advance * s;
      if (i + 1 < plate.text.size())
        w += stbtt_GetCodepointKernAdvance(info, static_cast<unsigned char>(plate.text[i]),
                                           static_cast<unsigned char>(plate.text[i + 1])) *
             s;
    }
    return w;
  };
  const float room = pw * 0.84f - arrowWidth;
  if (const float w = measure(size); w > room) size = static_cast<int>(size * room / w);
  const float scale = font.scale(size);
  const float textWidth = measure(size);
  const float total = textWidth + arrowWidth;
  float pen = x0 + (pw - total) * 0.5f + (plate.arrow < 0 ? arrowWidth : 0.0f);
  const int baseline = y0 + ph / 2 + static_cast<int>((font.ascent + font.descent) * scale * 0.5f);
  for (size_t i = 0; i < plate.text.size(); ++i) {
    const int cp = static_cast<unsigned char>(plate.text[i]);
    int advance = 0, bearing = 0, gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
    stbtt_GetCodepointBitmapBox(info, cp, scale, scale, &gx0, &gy0, &gx1, &gy1);
    const int gw = gx1 - gx0, gh = gy1 - gy0;
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<size_t>(gw * gh));
      stbtt_MakeCodepointBitmap(info, glyph.data(), gw, gh, gw, scale, scale, cp);
      const int left = static_cast<int>(std::lround(pen)) + gx0, top = baseline + gy0;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          const int px = left + x, py = top + y;
          if (px < 0 || py < 0 || px >= kTile || py >= kTile) continue;
          float& v = ink[static_cast<size_t>(py * kTile + px)];
          v = std::max(v, glyph[static_cast<size_t>(y * gw + x)] / 255.0f);
        }
    }
    pen += advance * scale;
    if (i + 1 < plate.text.size())
      pen += stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(plate.text[i + 1])) * scale;
  }
  if (plate.arrow != 0) {
    // A shaft and a head, pointing along the plate.
    const float cy = y0 + ph * 0.5f, len = arrowWidth * 0.8f, half = ph * 0.22f;
    const float start = plate.arrow > 0 ? x0 + (pw + total) * 0.5f - len : x0 + (pw - total) * 0.5f;
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        const float t = plate.arrow > 0 ? (x - start) / len : (start + len - x) / len;  // 0 tail, 1 tip
        if (t < 0 || t > 1) continue;
        const float dy = std::fabs(y - cy);
        const bool shaft = t < 0.55f && dy < half * 0.35f;
        const bool head = t >= 0.5f && dy < half * (1 - t) / 0.5f * 1.0f;
        if (shaft || head) ink[static_cast<size_t>(y * kTile + x)] = 1.0f;
      }
  }
  // Into colours, rolled half a picture so the plate's middle sits on the picture's corner, and turned
  // upside down: the renderer reads picture rows from the bottom of a face up.
  std::vector<unsigned char> rgba(static_cast<size_t>(kTile * kTile * 4));
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const float a = ink[static_cast<size_t>(y * kTile + x)];
      const int ox = (x + kTile / 2) % kTile, oy = kTile - 1 - (y + kTile / 2) % kTile;
      unsigned char* p = &rgba[static_cast<size_t>((oy * kTile + ox) * 4)];
      p[0] = static_cast<unsigned char>(plate.back.r + (plate.ink.r - plate.back.r) * a);
      p[1] = static_cast<unsigned char>(plate.back.g + (plate.ink.g - plate.back.g) * a);
      p[2] = static_cast<unsigned char>(plate.back.b + (plate.ink.b - plate.back.b) * a);
      p[3] = 255;
    }
  return rgba;
}

/// The yaw that turns a plate's back (its +z, into the wall) along `step`; its face then looks back.
float yawInto(Cell step) {
  return step.row < 0 ? 180.0f : step.row > 0 ? 0.0f : step.col > 0 ? 90.0f : 270.0f;
}

constexpr Rgb kRoomBack{200, 196, 178}, kRoomInk{28, 28, 26};
constexpr Rgb kExitBack{24, 112, 58}, kExitInk{236, 246, 236};

}  // namespace

bool signs(const Building& b, int floor, const std::string& textureDir, Json& out, std::string& error) {
  static FontFace font;
  if (!font.loaded() && !loadFontFace(FontMetrics::kStandardFontPath, font, error)) return false;
  const Floor& f = b.floors[static_cast<size_t>(floor)];
  out = Json::array();
  int count = 0;
  auto place = [&](const Plate& plate, float x, float y, float z, Cell into, bool glow) {
    const std::string name = "sign_" + std::to_string(floor) + "_" + std::to_string(count++);
    const std::vector<unsigned char> picture = drawPlate(font, plate);
    const std::string path = textureDir + "/" + name + ".png";
    if (stbi_write_png(path.c_str(), kTile, kTile, 4, picture.data(), kTile * 4) == 0) {
      error = path + ": cannot be written";
      return false;
    }
    Json mat = {{"color", "#ffffff"}, {"texture", name}};
    if (glow) mat["emissionColor"] = "#06160c";
    out.push_back(
        {{"name", "Sign_" + plate.text.substr(0, plate.text.find(' ')) + "_" + std::to_string(count)},
         {"transform", {{"position", vec(x, y, z)}, {"rotation", vec(0, yawInto(into), 0)}}},
         {"components", Json::array({{{"type", "MeshRenderer"},
                                      {"material", mat},
                                      {"size", vec(plate.width, plate.height, kPlateDepth)}}})}});
    return true;
  };
  for (const Door& d : b.doors) {
    if (d.floor != floor) continue;
    const Point a = cellCentre(f, d.cells.front()), z = cellCentre(f, d.cells.back());
    const float cx = (a.x + z.x) * 0.5f, cz = (a.z + z.z) * 0.5f, width = static_cast<float>(d.cells.size());
    const float top = f.elevation + f.height - kSlab;
    // The head over the opening, as thick as the wall.
    out.push_back(
        {{"name", "DoorHead_" + d.id},
         {"transform", {{"position", vec(cx, (f.elevation + kDoorHead + top) * 0.5f, cz)}}},
         {"components",
          Json::array({{{"type", "MeshRenderer"},
                        {"material", material("#6b6a62", "plaster")},
                        {"size", d.passageAlongZ ? vec(width, top - f.elevation - kDoorHead, 1)
                                                 : vec(1, top - f.elevation - kDoorHead, width)}}})}});
    const bool exit = d.props.floorDoor || d.props.gameDoor;
    if (!exit && d.props.label.empty()) continue;
    // On the head's corridor face, looking into the corridor.
    const Cell into = d.passageAlongZ ? Cell{0, d.roomSide} : Cell{d.roomSide, 0};
    const float out_ = 0.5f + kPlateDepth * 0.5f + 0.005f;
    Plate plate{exit ? "EXIT" : d.props.label,
                0,
                exit ? kExitBack : kRoomBack,
                exit ? kExitInk : kRoomInk,
                exit ? 0.6f : 0.9f,
                exit ? 0.24f : 0.2f};
    if (!place(plate, cx - into.col * out_, f.elevation + 2.4f, cz - into.row * out_, into, exit))
      return false;
  }
  for (const WallSign& s : f.signs) {
    const Point c = cellCentre(f, s.cell);
    const float yaw = yawInto(s.wall) * 3.14159265f / 180.0f;
    // The plate's right, as its reader sees it, is its own +x.
    const float rightX = std::cos(yaw), rightZ = -std::sin(yaw);
    const float along = s.arrow.col * rightX + s.arrow.row * rightZ;
    Plate plate{s.text, along > 0.5f ? 1 : along < -0.5f ? -1 : 0, kRoomBack, kRoomInk, 0.8f, 0.2f};
    const float off = 0.5f - kPlateDepth * 0.5f - 0.005f;
    if (!place(plate, c.x + s.wall.col * off, f.elevation + 1.95f, c.z + s.wall.row * off, s.wall, false))
      return false;
  }
  return true;
}

}  // namespace nw::building
