// The mipmap levels made for tiled textures: sizes down the chain and the averaged texels.

#include <gtest/gtest.h>

#include <vector>

#include "engine/window/gl_program.h"

namespace nw {
namespace {

/// RGBA texels with all four channels at each value.
std::vector<uint8_t> grey(std::initializer_list<uint8_t> values) {
  std::vector<uint8_t> out;
  for (uint8_t v : values) out.insert(out.end(), {v, v, v, v});
  return out;
}

TEST(Mipmap, EachTexelIsTheRoundedMeanOfItsBlock) {
  // 4x2: blocks {0, 10, 20, 31} and {100, 101, 200, 201}; every channel averaged alike, alpha included.
  const std::vector<uint8_t> picture = grey({0, 10, 100, 101, 20, 31, 200, 201});
  int w = 0, h = 0;
  const std::vector<uint8_t> half = gl::halve(4, 2, picture.data(), w, h);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 1);
  EXPECT_EQ(half, grey({15, 151}));  // 61/4 = 15.25, 602/4 = 150.5 rounds up
}

TEST(Mipmap, SizesHalveDownToOneTexel) {
  struct Case {
    int w, h, halfW, halfH;
  } cases[] = {{256, 256, 128, 128}, {5, 3, 2, 1}, {1, 4, 1, 2}, {8, 1, 4, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> picture(static_cast<size_t>(c.w * c.h * 4), 7);
    int w = 0, h = 0;
    const std::vector<uint8_t> half = gl::halve(c.w, c.h, picture.data(), w, h);
    EXPECT_EQ(w, c.halfW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.halfH) << c.w << "x" << c.h;
    EXPECT_EQ(half, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 7)) << c.w << "x" << c.h;
  }
}

TEST(Mipmap, AThinPictureAveragesAlongItsLongSide) {
  int w = 0, h = 0;
  const std::vector<uint8_t> column = grey({0, 100, 50, 51});  // 1x4
  EXPECT_EQ(gl::halve(1, 4, column.data(), w, h), grey({50, 51}));
}

}  // namespace
}  // namespace nw
