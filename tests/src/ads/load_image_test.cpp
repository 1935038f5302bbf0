/*
 * Checks how backdrop pictures get from disk into image widgets: the black wait, the cache shared
 * by components, a missing file, and the address built for each platform. Two temporary folders
 * stand in for the packaged and the generated content, each with one small picture whose size
 * tells where a loaded texture came from. Loading spreads over frames, so a test wakes the scene,
 * steps a fixed number of frames and then looks at the widgets.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ad_bridge_fixture.h"
#include "engine/content/content_root.h"
#include "engine/core/log.h"
#include "engine/platform/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "src/ads/framework/load_image.h"
#include "support/temp_dir.h"

namespace nw::game::test {
namespace {

/// A content folder whose packaged data holds a 3 x 2 "MainBG", and a generated folder holding "Loading1".
class LoadImageTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The content roots are global, so the old ones are kept before they are replaced and put back
    // in TearDown.
    previousRoot = ContentRoot::path();
    previousGenerated = ContentRoot::generatedPath();
    std::filesystem::create_directories(dir.file("content/streaming"));
    std::filesystem::create_directories(dir.file("gen/streaming"));
    ContentRoot::set(dir.file("content"));
    ContentRoot::setGenerated(dir.file("gen"));
    // Four bytes per pixel, so 24 bytes for 3 x 2. The other picture is 5 x 4, which lets a width
    // of 3 or 5 identify the file that was read.
    Texture picture{3, 2, std::vector<uint8_t>(3 * 2 * 4, 200)};
    ASSERT_TRUE(writePng(picture, dir.file("content/streaming/MainBG.png")));
    Texture generated{5, 4, std::vector<uint8_t>(5 * 4 * 4, 90)};
    ASSERT_TRUE(writePng(generated, dir.file("gen/streaming/Loading1.png")));
    // The cache outlives a test's world. A picture left in it would be shown at once and the file
    // never read, so it is emptied here and again in TearDown.
    LoadImage::textureCache().clear();
  }
  void TearDown() override {
    LoadImage::textureCache().clear();
    ContentRoot::set(previousRoot);
    ContentRoot::setGenerated(previousGenerated);
    BridgeTest::TearDown();
  }
  Image* makePicture(const std::string& name, ImageType type) {
    SceneObject* o = make(name);
    auto* image = o->addComponent<Image>();
    // Neither black nor white, so both the blackout and the later reset to white show as changes.
    // It must be set before LoadImage is added: in a running scene a cached picture is applied
    // during this method, and a later assignment would overwrite its white.
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    o->addComponent<LoadImage>()->imageType = type;
    return image;
  }
  // A fixed number of frames instead of a wait for the texture, so it also serves the tests in
  // which no picture arrives.
  void stepUntilLoaded(int frames = 30) {
    for (int i = 0; i < frames; ++i) step();
  }

  nw::test::TempDir dir;
  std::string previousRoot, previousGenerated;
};

TEST_F(LoadImageTest, APictureIsReadOnceAndALaterComponentShowsItAtOnce) {
  Image* first = makePicture("Backdrop", ImageType::MainBG);
  wake();
  EXPECT_EQ(first->color, Color(0, 0, 0, 1)) << "black until the file arrives";
  stepUntilLoaded();
  ASSERT_TRUE(first->spriteTexture);
  EXPECT_EQ(first->spriteTexture->width, 3);
  EXPECT_EQ(first->color, Color::white());
  ASSERT_EQ(LoadImage::textureCache().count("MainBG"), 1u);

  Log::resetForTests();
  // Capturing starts after the first load, so the cache message found below can only come from the
  // second component.
  LogCapture log;
  Image* second = makePicture("Backdrop2", ImageType::MainBG);
  EXPECT_EQ(second->color, Color::white()) << "a cached picture is never blacked out";
  EXPECT_EQ(second->spriteTexture, first->spriteTexture);
  EXPECT_TRUE(log.contains("MainBG图片已经存在, 从缓存中取"));
}

TEST_F(LoadImageTest, AMissingFileLogsItsErrorAndLeavesTheTargetBlack) {
  // Removed before the scene wakes, because waking starts the read.
  std::filesystem::remove(dir.file("content/streaming/MainBG.png"));
  LogCapture log;
  Image* image = makePicture("Backdrop", ImageType::MainBG);
  world().wakeActiveScene();
  stepUntilLoaded();
  EXPECT_EQ(image->color, Color(0, 0, 0, 1));
  EXPECT_FALSE(image->spriteTexture);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().level, LogLevel::Error);
  EXPECT_TRUE(LoadImage::textureCache().empty());
}

TEST_F(LoadImageTest, TheBridgesLoadingScreensAreFilledAndAGeneratedPictureWins) {
  SceneObject* root = make("AdEmpty");
  SceneObject* loading1 = make("Loading1", root);
  auto* screen1 = loading1->addComponent<Image>();
  SceneObject* loading2 = make("Loading2", root);
  auto* screen2 = loading2->addComponent<Image>();
  // Grey tells an untouched screen from one that was blacked out or reset to white.
  screen2->color = Color(0.5f, 0.5f, 0.5f, 1);
  auto* b = root->addComponent<AdEmpty>();
  b->Loading1 = loading1;
  b->Loading2 = loading2;
  SceneObject* raw = make("RawBackdrop");
  auto* rawImage = raw->addComponent<RawImage>();
  raw->addComponent<LoadImage>()->imageType = ImageType::MainBG;
  LogCapture log;
  wake();
  stepUntilLoaded();
  ASSERT_TRUE(rawImage->texture);
  EXPECT_EQ(rawImage->color, Color::white());
  ASSERT_TRUE(screen1->spriteTexture);
  EXPECT_EQ(screen1->spriteTexture->width, 5) << "the picture made at build time";
  EXPECT_FALSE(screen2->spriteTexture) << "no Loading2 file";
  EXPECT_EQ(screen2->color, Color(0.5f, 0.5f, 0.5f, 1)) << "not blacked out when refreshed";
}

TEST_F(LoadImageTest, AnObjectWithoutAPictureWidgetLogsAndLoadsNothing) {
  make("Empty")->addComponent<LoadImage>();
  LogCapture log;
  wake();
  stepUntilLoaded(3);
  EXPECT_TRUE(log.contains("加载插图脚本未正确挂载到游戏对象上"));
  EXPECT_TRUE(LoadImage::textureCache().empty());
}

TEST_F(LoadImageTest, TheAddressHasTheFilePrefixEverywhereButOnAndroid) {
  const std::string path = dir.file("content/streaming/MainBG.png");
  EXPECT_EQ(LoadImage::pictureAddress("MainBG"), "file://" + path);
  Application::setPlatform(RuntimePlatform::Editor);
  EXPECT_EQ(LoadImage::pictureAddress("MainBG"), "file://" + path);
  Application::setPlatform(RuntimePlatform::Android);
  EXPECT_EQ(LoadImage::pictureAddress("MainBG"), path);
  // The plain path on Android applies to the generated folder too.
  EXPECT_EQ(LoadImage::pictureAddress("Loading1"), dir.file("gen/streaming/Loading1.png"));
}

}  // namespace
}  // namespace nw::game::test
