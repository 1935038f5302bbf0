// Every reader of the game's files fed a fixed corpus of mutants of the shipped files, and of the faults
// found by hand: under the sanitizers none may crash, hang or print more than one line for a bad file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/runner/engine_setup.h"
#include "engine/content/content_root.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/scene/asset.h"
#include "engine/ui/font_metrics.h"
#include "fuzz/font_fuzz.h"
#include "fuzz/mutator.h"
#include "fuzz/scene_file_fuzz.h"
#include "fuzz/small_formats_fuzz.h"

namespace nw::fuzz {
namespace {

namespace fs = std::filesystem;

// Reads the matching files of one folder, without going into subfolders. The paths are sorted
// because a directory iterator has no specified order, and the corpus stays fixed only if its
// seeds arrive in the same order each time. A missing folder makes the iterator throw, which fails
// the test.
std::vector<std::string> filesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == extension) paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> out;
  for (const fs::path& p : paths) out.push_back(fileBytes(p.string()));
  return out;
}

// Each test starts with the engine up and an empty asset cache, and leaves neither a world nor
// cached assets to the next one.
class ParserCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    runner::startEngine();
    Assets::clearCache();
  }
  void TearDown() override {
    World::reset();
    Assets::clearCache();
  }
  LogCapture quiet;  // the readers' own lines are expected by the hundred
  // Set when the fixture is constructed, before SetUp, so seconds() includes the engine's start. A
  // steady clock does not jump when the system time is changed.
  const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
};

// Pieces for the mutator to work into JSON text. Some break the nesting, others sit at number
// limits: 1e400 is beyond a double, -1e39 fits a double but not a float, 4294967297 is 2^32 + 1
// and becomes 1 if cut to 32 bits, and 18446744073709551615 is the largest unsigned 64-bit value.
const std::vector<std::string> kJsonTokens = {"{",
                                              "}",
                                              "[",
                                              "]",
                                              "\"",
                                              ",",
                                              ":",
                                              "1e400",
                                              "-1e39",
                                              "-1",
                                              "null",
                                              "true",
                                              "4294967297",
                                              "18446744073709551615",
                                              "\"../x\"",
                                              "\"\\u0000\"",
                                              "\"@x\"",
                                              "[[[[[[[[",
                                              "\"children\":[",
                                              "{\"template\":\"player\"}",
                                              "\"layer\":99,"};

TEST_F(ParserCorpus, SceneAndTemplateFilesLoadOrGiveOneLine) {
  std::vector<std::string> seeds = filesIn(NW_SOURCE_DIR "/content/templates", ".json");
  seeds.push_back(fileBytes(NW_SOURCE_DIR "/content/scenes/menu.json"));
  // Both numbers are valid JSON that does not fit its likely target: the layer would pass for 1
  // after a cut to 32 bits, and 1e400 overflows a double.
  seeds.push_back(R"({"objects":[{"name":"A","layer":4294967297,"transform":{"position":[1e400,0,0]}}]})");
  // In a raw string the escape stays as six characters, so it is the JSON reader that turns it
  // into a NUL inside the clip name.
  seeds.push_back(R"({"objects":[{"name":"A","components":[{"type":"AudioSource","clip":"\u0000"}]}]})");
  // The 3000 nested arrays test the depth of the recursion: a reader that calls itself for each
  // bracket without a limit could run out of stack.
  seeds.push_back(R"({"objects":[{"template":"../scenes/menu"},{"name":"B","children":[)" +
                  std::string(3000, '[') + std::string(3000, ']') + "]}]}");
  Mutator mutator(seeds, kJsonTokens, 20240612);
  int loaded = 0;
  std::vector<std::string> errors;
  const size_t inputs =
      mutator.replay(40, [&](const std::string& text) { loaded += runSceneFile(text, &errors); });
  // Asking for 40 gives 41 inputs a seed, because the seed itself is run as well as its mutants;
  // 10 seeds would make 410.
  EXPECT_EQ(inputs, seeds.size() * 41);
  EXPECT_GT(loaded, 0) << "some mutants still load";
  EXPECT_FALSE(errors.empty());
  for (const std::string& e : errors) {
    ASSERT_FALSE(e.empty());
    // Equality means that nothing in the message had to be escaped. The limit is one above the
    // message's length, so shortening cannot be what makes the two differ.
    EXPECT_EQ(printableText(e, e.size() + 1), e) << "one line of plain text: " << e;
    // The nested seed alone is over 6000 bytes, so a message that quoted its input whole would
    // fail here.
    EXPECT_LT(e.size(), 2000u) << e;
  }
  EXPECT_LT(seconds(), 60) << "a few seconds for the whole corpus";
}

// The building is the largest file the game reads: a few mutants of it, the whole load each.
TEST_F(ParserCorpus, TheBuildingSceneLoadsOrGivesOneLine) {
  const std::string building = fileBytes(ContentRoot::locate("scenes/building.json"));
  ASSERT_GT(building.size(), 100000u) << "the building scene is generated";
  Mutator mutator({building}, kJsonTokens, 7);
  int loaded = 0;
  std::vector<std::string> errors;
  mutator.replay(12, [&](const std::string& text) { loaded += runSceneFile(text, &errors); });
  // One load is enough, since the undamaged scene is among the inputs; the mutants may all be
  // refused.
  EXPECT_GE(loaded, 1) << "the building itself loads";
  for (const std::string& e : errors) EXPECT_EQ(printableText(e, e.size() + 1), e) << e;
}

// The game's font with its inner tables damaged: each mutant is refused with a reason naming the table, or
// loads and draws the sample line; the sanitizers watch every read the rasteriser makes.
TEST_F(ParserCorpus, FontsLoadOrAreRefusedByTable) {
  const std::string font = fileBytes(FontMetrics::kStandardFontPath);
  ASSERT_GT(font.size(), 100000u) << "the game's font is installed";
  ASSERT_GT(runFont(font), 1000u) << "the font itself loads and draws";
  FontMutator mutator(font, 5);
  // The mutants come from this thinned font, so it has to draw before any damage; otherwise a
  // later refusal would say nothing about the edit.
  ASSERT_GT(runFont(mutator.font()), 1000u) << "thinned to the sample line's glyphs it still draws them";
  int loaded = 0, refused = 0;
  for (int i = 0; i < 200; ++i) {
    // Declared inside the loop because an empty reason is what counts as loaded; text left from an
    // earlier mutant would turn a good font into a refused one.
    std::string why;
    runFont(mutator.mutant(), &why);
    if (why.empty()) {
      ++loaded;
      continue;
    }
    ++refused;
    EXPECT_EQ(printableText(why, why.size() + 1), why) << "one line of plain text: " << why;
    EXPECT_TRUE(why.find(" table") != std::string::npos || why.find("outlines") != std::string::npos ||
                why.find("cut short") != std::string::npos || why.find("font") != std::string::npos)
        << why;
  }
  EXPECT_GT(loaded, 0) << "some edits leave a font that still loads";
  EXPECT_GT(refused, 0);
}

TEST_F(ParserCorpus, InputScriptsReadOrGiveOneLine) {
  std::vector<std::string> seeds = filesIn(NW_SOURCE_DIR "/tests/app/scripts", ".txt");
  // The byte order mark is a literal of its own because a hex escape takes in every hex digit that
  // follows: joined up, \xBF would run on into the 0 of 0.5.
  seeds.push_back(
      "\xEF\xBB\xBF"
      "0.5 axis Vertical 1\n1 drag 0 0 10 10 0.5\n2 key Escape\n");
  seeds.push_back(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0 \x1b[2J\n1 axis Nope 1\n");
  Mutator mutator(seeds,
                  {" ", "\n", "\r", "\t", "#", "nan", "1e400", "-1", "click", "axis", "drag", "key", "\xff",
                   "\x1b", "\xEF\xBB\xBF"},
                  11);
  size_t actions = 0;
  mutator.replay(2000, [&](const std::string& text) {
    std::string error;
    auto script = runner::parseInputScript(text, "s.txt", error);
    // Both outcomes are fine for a mutant, but a refusal has to keep to one line. The actions are
    // added up so that the test cannot pass with every script refused.
    if (script) {
      actions += script->actions.size();
    } else {
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      EXPECT_EQ(error.find('\x1b'), std::string::npos) << "no terminal control reaches the line";
    }
  });
  EXPECT_GT(actions, 0u);
}

TEST_F(ParserCorpus, SoundsPicturesAndStandInFilesReadOrAreRefused) {
  const std::string gen = ContentRoot::generatedPath();
  ASSERT_FALSE(gen.empty());
  // One row for each format, so that a single loop can drive them all. Each reader returns a
  // count, and zero means that it got nothing out of the bytes. Tokens with NUL bytes are built
  // with an explicit length, as a plain literal would end at the first NUL.
  const struct {
    const char* name;
    std::vector<std::string> seeds;
    std::vector<std::string> tokens;
    size_t (*run)(std::string_view);
    int perSeed;
  } kReaders[] = {
      {"wav",
       {fileBytes(gen + "/sounds/booster_end.wav"), fileBytes(gen + "/sounds/booster_silent.wav")},
       {"RIFF", "WAVE", "fmt ", "data", "LIST", std::string("\xff\xff\xff\x7f", 4),
        std::string("\0\0\0\0", 4)},
       &runWav,
       600},
      {"png",
       {fileBytes(gen + "/maps/floor0.png"), fileBytes(gen + "/maps/floor2.png")},
       {"IHDR", "IDAT", "IEND", "PLTE", std::string("\x7f\xff\xff\xff", 4), std::string("\0\0\0\0", 4)},
       &runPng,
       600},
      {"stand-in json",
       {R"({"platformName":"MI","EnableAD":true,"rewardOutcome":"Reward","rewardDelay":1.5})",
        R"({"ready":true,"adverts":[]})", R"({"companyName":"Night Shift Studio"})"},
       kJsonTokens,
       &runStandInJson,
       1000},
  };
  for (const auto& r : kReaders) {
    SCOPED_TRACE(r.name);
    // Checked before the mutator is built, because mutants of an empty file would test next to
    // nothing.
    for (const std::string& s : r.seeds) ASSERT_FALSE(s.empty()) << "a shipped file is missing";
    Mutator mutator(r.seeds, r.tokens, 3);
    size_t read = 0;
    mutator.replay(r.perSeed, [&](const std::string& bytes) { read += r.run(bytes); });
    // The sum includes the unmutated seeds, so zero means that even those gave nothing.
    EXPECT_GT(read, 0u) << "the shipped files themselves read";
  }
}

}  // namespace
}  // namespace nw::fuzz
