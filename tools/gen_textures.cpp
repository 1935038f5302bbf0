// gen_textures OUT_DIR: writes the building's surface pictures as tileable 256x256 PNGs into OUT_DIR:
// tiles, plaster, metal, wood and grime. Everything is drawn from periodic noise with fixed seeds, so a
// build always makes the same pictures and no picture is downloaded.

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_textures OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = write(dir, "tiles", tiles) && write(dir, "plaster", plaster) && write(dir, "metal", metal) &&
            write(dir, "wood", wood) && write(dir, "grime", grime);
  return ok ? 0 : 1;
}
