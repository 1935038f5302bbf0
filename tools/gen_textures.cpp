// gen_textures OUT_DIR: writes the building's surface pictures as tileable 256x256 PNGs into OUT_DIR:
// tiles, plaster, metal, wood and grime; and the menu's pictures: the four booster icons and the backdrop.
// Everything is drawn from periodic noise with fixed seeds, so a build always makes the same pictures and no
// picture is downloaded.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int kSize = 256;

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float lattice(int x, int y, int period, uint32_t seed) {
  const int px = ((x % period) + period) % period;
  const int py = ((y % period) + period) % period;
  return static_cast<float>(hash(static_cast<uint32_t>(px), static_cast<uint32_t>(py), seed) & 0xffffff) /
         16777215.0f;
}

float smooth(float t) { return t * t * (3 - 2 * t); }

/// Value noise that repeats every `period` cells over the picture: u, v in 0..1.
float noise(float u, float v, int period, uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
  const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
  const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

/// Several octaves of noise, 0..1.
float fbm(float u, float v, int period, uint32_t seed, int octaves = 4) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * noise(u, v, period << i, seed + static_cast<uint32_t>(i) * 31u);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

using Shader = std::function<Rgb(float u, float v)>;

bool write(const std::filesystem::path& dir, const std::string& name, const Shader& shade) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgb c = shade((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[3] = 255;
    }
  const std::string path = (dir / (name + ".png")).string();
  if (stbi_write_png(path.c_str(), kSize, kSize, 4, pixels.data(), kSize * 4) == 0) {
    std::fprintf(stderr, "gen_textures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Worn square floor and wall tiles with dark grout.
Rgb tiles(float u, float v) {
  constexpr int kTiles = 4;
  const float tu = u * kTiles, tv = v * kTiles;
  const float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
  const float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
  const int cell = static_cast<int>(std::floor(tu)) + static_cast<int>(std::floor(tv)) * kTiles;
  const float shade = 0.85f + 0.15f * lattice(cell, 0, 64, 7);
  const float dirt = fbm(u, v, 8, 11);
  Rgb tile = scale(Rgb{0.78f, 0.80f, 0.76f}, shade * (0.8f + 0.2f * dirt));
  tile = mix(tile, Rgb{0.45f, 0.43f, 0.36f}, std::max(0.0f, dirt - 0.55f) * 1.6f);
  const Rgb grout{0.22f, 0.21f, 0.19f};
  return edge < 0.035f ? grout : mix(grout, tile, std::min(1.0f, (edge - 0.035f) * 40.0f));
}

// Old painted plaster: soft blotches and a few stains.
Rgb plaster(float u, float v) {
  const float n = fbm(u, v, 4, 21, 5);
  const float stain = std::max(0.0f, fbm(u, v, 2, 23, 3) - 0.6f) * 2.5f;
  Rgb c = scale(Rgb{0.70f, 0.68f, 0.60f}, 0.82f + 0.25f * n);
  return mix(c, Rgb{0.42f, 0.38f, 0.28f}, std::min(1.0f, stain));
}

// Brushed, rusting sheet metal with rivet rows.
Rgb metal(float u, float v) {
  const float brush = noise(u * 0.05f, v, 64, 31) * 0.5f + noise(u, v, 8, 33) * 0.5f;
  const float rust = std::max(0.0f, fbm(u, v, 4, 37, 5) - 0.58f) * 3.0f;
  Rgb c = scale(Rgb{0.55f, 0.57f, 0.60f}, 0.75f + 0.3f * brush);
  c = mix(c, Rgb{0.42f, 0.22f, 0.10f}, std::min(1.0f, rust));
  for (float ry : {0.06f, 0.94f})
    for (int i = 0; i < 8; ++i) {
      const float rx = (static_cast<float>(i) + 0.5f) / 8.0f;
      const float d = std::hypot(u - rx, v - ry);
      if (d < 0.014f) c = scale(c, 0.6f + 20.0f * d);
    }
  return c;
}

// Dark planks with grain running along u.
Rgb wood(float u, float v) {
  constexpr int kPlanks = 4;
  const float pv = v * kPlanks;
  const int plank = static_cast<int>(std::floor(pv));
  const float fv = pv - std::floor(pv);
  const float offset = lattice(plank, 0, 64, 41);
  const float grain = std::sin((fv * 9.0f + fbm(u + offset, v, 4, 43) * 6.0f) * 6.2831853f) * 0.5f + 0.5f;
  Rgb c = mix(Rgb{0.30f, 0.18f, 0.09f}, Rgb{0.45f, 0.29f, 0.15f}, grain * 0.7f + 0.3f * offset);
  const float gap = std::min(fv, 1 - fv);
  if (gap < 0.03f) c = scale(c, 0.35f);
  return c;
}

// Grime: a grey-brown layer of dirt, lighter in the middle, to multiply over other colours.
Rgb grime(float u, float v) {
  const float n = fbm(u, v, 4, 51, 5);
  const float streak = noise(u, v * 0.1f, 32, 53);
  const float g = 0.45f + 0.45f * n - 0.15f * streak;
  return scale(Rgb{0.92f, 0.88f, 0.80f}, g);
}

// The menu's pictures. u runs right, v down. A dark, grimy card with a pale sign in its middle.
Rgb iconCard(float u, float v) {
  const float d = std::hypot(u - 0.5f, v - 0.5f);
  const float n = fbm(u, v, 4, 61, 4);
  return scale(Rgb{0.20f, 0.07f, 0.06f}, (1.05f - d * 1.2f) * (0.75f + 0.35f * n));
}
constexpr Rgb kSign{0.93f, 0.86f, 0.70f};
constexpr Rgb kSlash{0.78f, 0.12f, 0.10f};
/// `inside` 0..1 coverage of the sign at this point, with a soft edge from a signed distance (negative
/// inside).
float cover(float distance) { return std::clamp(0.5f - distance * 120.0f, 0.0f, 1.0f); }
float segment(float u, float v, float ax, float ay, float bx, float by) {
  const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t);
}

// Two chevrons pointing right.
Rgb iconSpeedUp(float u, float v) {
  float d = 1;
  for (float x : {0.30f, 0.52f})
    d = std::min({d, segment(u, v, x, 0.28f, x + 0.18f, 0.5f), segment(u, v, x + 0.18f, 0.5f, x, 0.72f)});
  return mix(iconCard(u, v), kSign, cover(d - 0.045f));
}

// An eye, struck through.
Rgb iconInvisible(float u, float v) {
  const float x = (u - 0.5f) / 0.34f, y = (v - 0.5f) / 0.2f;
  const float lid = std::abs(y) - (1 - x * x);
  const float outline = std::abs(lid) * 0.2f - 0.02f;
  const float iris = std::hypot(u - 0.5f, v - 0.5f) - 0.08f;
  Rgb c = mix(iconCard(u, v), kSign, std::max(cover(outline), cover(iris)));
  return mix(c, kSlash, cover(segment(u, v, 0.22f, 0.78f, 0.78f, 0.22f) - 0.035f));
}

// A footprint, struck through.
Rgb iconSilent(float u, float v) {
  const float sole = std::hypot((u - 0.5f) / 0.13f, (v - 0.58f) / 0.22f) - 1;
  float toes = 1;
  const float tx[] = {0.40f, 0.47f, 0.54f, 0.61f}, ty[] = {0.30f, 0.26f, 0.26f, 0.30f};
  for (int i = 0; i < 4; ++i) toes = std::min(toes, std::hypot(u - tx[i], v - ty[i]) - 0.035f);
  Rgb c = mix(iconCard(u, v), kSign, std::max(cover(sole * 0.1f), cover(toes)));
  return mix(c, kSlash, cover(segment(u, v, 0.22f, 0.78f, 0.78f, 0.22f) - 0.035f));
}

// A shield: flat at the top, pointed at the bottom.
Rgb iconInvincible(float u, float v) {
  const float x = std::abs(u - 0.5f);
  const float top = 0.24f, bottom = 0.8f;
  const float half = v < 0.5f ? 0.26f : 0.26f * (bottom - v) / (bottom - 0.5f);
  const float inside = std::max({top - v, v - bottom, x - half});
  const float rim = std::abs(inside + 0.05f) - 0.015f;
  return mix(mix(iconCard(u, v), scale(kSign, 0.35f), cover(inside)), kSign, cover(rim));
}

// The menu's backdrop: a corridor's far end in the dark, a door ajar with light behind it, fog and grime.
Rgb menuBackdrop(float u, float v) {
  const float n = fbm(u, v, 4, 71, 5);
  Rgb c = scale(Rgb{0.05f, 0.05f, 0.06f}, 0.7f + 0.6f * n);
  const float door = std::max(std::abs(u - 0.5f) - 0.07f, std::abs(v - 0.52f) - 0.17f);
  const float gap = std::max(std::abs(u - 0.545f) - 0.012f, std::abs(v - 0.52f) - 0.165f);
  if (door < 0) c = scale(Rgb{0.12f, 0.10f, 0.09f}, 0.7f + 0.5f * n);
  c = mix(c, Rgb{0.95f, 0.75f, 0.45f}, cover(gap) * 0.9f);
  const float glow = std::exp(-std::pow(std::hypot((u - 0.545f) * 3, v - 0.6f) * 5, 2.0f));
  c = mix(c, Rgb{0.45f, 0.22f, 0.10f}, glow * 0.4f);
  const float floorLine = v > 0.69f ? (v - 0.69f) * 0.6f : 0;
  c = mix(c, Rgb{0.16f, 0.14f, 0.13f}, floorLine);
  const float vignette = std::clamp(1.25f - std::hypot(u - 0.5f, v - 0.5f) * 1.6f, 0.0f, 1.0f);
  return scale(c, vignette);
}

// The reward chest: a wooden chest with a domed lid, iron bands and a gold lock plate, on a dark card.
Rgb rewardChest(float u, float v) {
  Rgb c = scale(iconCard(u, v), 0.6f);
  const float x = std::abs(u - 0.5f);
  const float lidTop = 0.26f + 0.12f * (x / 0.36f) * (x / 0.36f);
  const float body = std::max({x - 0.36f, 0.48f - v, v - 0.80f});
  const float lid = std::max({x - 0.37f, lidTop - v, v - 0.48f});
  const float chest = std::min(body, lid);
  const float grain = 0.8f + 0.3f * fbm(u * 0.5f, v * 6, 4, 83, 3);
  const Rgb woodColour = scale(Rgb{0.45f, 0.26f, 0.12f}, grain * (v < 0.48f ? 1.1f : 0.9f));
  c = mix(c, woodColour, cover(chest));
  const float band = std::min({std::abs(u - 0.25f), std::abs(u - 0.75f)}) - 0.025f;
  const float seam = std::abs(v - 0.48f) - 0.015f;
  const Rgb iron{0.30f, 0.30f, 0.32f};
  c = mix(c, iron, cover(std::max(std::min(band, seam), chest)));
  const float plate = std::max(std::abs(u - 0.5f) - 0.06f, std::abs(v - 0.52f) - 0.07f);
  c = mix(c, Rgb{0.85f, 0.65f, 0.20f}, cover(plate));
  const float hole = std::hypot(u - 0.5f, v - 0.51f) - 0.015f;
  return mix(c, Rgb{0.08f, 0.05f, 0.03f}, cover(hole));
}

// The first loading screen: a stairwell seen from above, rails spiralling into the dark.
Rgb loadingStairs(float u, float v) {
  const float r = std::hypot(u - 0.5f, v - 0.5f);
  const float a = std::atan2(v - 0.5f, u - 0.5f);
  const float n = fbm(u, v, 4, 97, 4);
  const float rail = std::abs(std::sin(a * 3 + r * 28)) < 0.08f ? 1.0f : 0.0f;
  Rgb c = scale(Rgb{0.10f, 0.09f, 0.08f}, (0.6f + 0.6f * n) * std::clamp(r * 2.2f, 0.0f, 1.0f));
  c = mix(c, Rgb{0.35f, 0.30f, 0.24f}, rail * std::clamp(r * 2 - 0.1f, 0.0f, 1.0f) * 0.7f);
  return c;
}

// The second loading screen: a flickering ward lamp over a bare bed frame.
Rgb loadingWard(float u, float v) {
  const float n = fbm(u, v, 4, 113, 5);
  Rgb c = scale(Rgb{0.06f, 0.07f, 0.07f}, 0.7f + 0.6f * n);
  const float glow = std::exp(-std::pow(std::hypot(u - 0.5f, (v - 0.2f) * 1.5f) * 3.5f, 2.0f));
  c = mix(c, Rgb{0.75f, 0.80f, 0.65f}, glow * 0.6f);
  const float frame = std::min(std::abs(v - 0.72f) - 0.01f, std::max(std::abs(u - 0.5f) - 0.25f, 0.0f) + 1);
  const float legs =
      std::max(std::min(std::abs(u - 0.27f), std::abs(u - 0.73f)) - 0.01f, std::abs(v - 0.8f) - 0.08f);
  c = mix(c, Rgb{0.25f, 0.25f, 0.26f},
          std::max(cover(std::max(frame, std::abs(u - 0.5f) - 0.25f)), cover(legs)));
  return c;
}

// Cross-promotion icons: the other games' emblems on cards of their own colour.
Rgb promoCard(float u, float v, Rgb tint) {
  const float d = std::hypot(u - 0.5f, v - 0.5f);
  return scale(tint, (1.1f - d) * (0.8f + 0.3f * fbm(u, v, 4, 131, 3)));
}
// A crescent moon.
Rgb promoMoon(float u, float v) {
  const float outer = std::hypot(u - 0.5f, v - 0.5f) - 0.28f;
  const float bite = std::hypot(u - 0.62f, v - 0.42f) - 0.24f;
  return mix(promoCard(u, v, Rgb{0.10f, 0.14f, 0.32f}), Rgb{0.95f, 0.92f, 0.70f},
             cover(std::max(outer, -bite)));
}
// A ghost with two eyes.
Rgb promoGhost(float u, float v) {
  const float head = std::hypot(u - 0.5f, v - 0.42f) - 0.22f;
  const float skirt = std::max({std::abs(u - 0.5f) - 0.22f, 0.42f - v, v - 0.74f - 0.03f * std::sin(u * 40)});
  Rgb c =
      mix(promoCard(u, v, Rgb{0.12f, 0.28f, 0.16f}), Rgb{0.92f, 0.95f, 0.92f}, cover(std::min(head, skirt)));
  const float eyes = std::min(std::hypot(u - 0.42f, v - 0.42f), std::hypot(u - 0.58f, v - 0.42f)) - 0.035f;
  return mix(c, Rgb{0.05f, 0.05f, 0.08f}, cover(eyes));
}
// An old key.
Rgb promoKey(float u, float v) {
  const float bow = std::abs(std::hypot(u - 0.32f, v - 0.5f) - 0.1f) - 0.03f;
  const float shaft = segment(u, v, 0.42f, 0.5f, 0.78f, 0.5f) - 0.03f;
  const float bit = std::max(std::abs(u - 0.72f) - 0.04f, std::abs(v - 0.58f) - 0.07f);
  return mix(promoCard(u, v, Rgb{0.32f, 0.12f, 0.10f}), Rgb{0.88f, 0.70f, 0.30f},
             cover(std::min({bow, shaft, bit})));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: gen_textures OUT_DIR [PACKAGED_DIR]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = write(dir, "tiles", tiles) && write(dir, "plaster", plaster) && write(dir, "metal", metal) &&
            write(dir, "wood", wood) && write(dir, "grime", grime) &&
            write(dir, "icon_speed_up", iconSpeedUp) && write(dir, "icon_invisible", iconInvisible) &&
            write(dir, "icon_silent", iconSilent) && write(dir, "icon_invincible", iconInvincible) &&
            write(dir, "menu_backdrop", menuBackdrop) && write(dir, "reward_chest", rewardChest) &&
            write(dir, "promo_moon", promoMoon) && write(dir, "promo_ghost", promoGhost) &&
            write(dir, "promo_key", promoKey);
  if (ok && argc == 3) {
    // The pictures that ship beside the game, named as the packaged image loader asks for them.
    const std::filesystem::path packaged = argv[2];
    std::filesystem::create_directories(packaged, ec);
    ok = write(packaged, "MainBG", menuBackdrop) && write(packaged, "Loading1", loadingStairs) &&
         write(packaged, "Loading2", loadingWard);
  }
  return ok ? 0 : 1;
}
