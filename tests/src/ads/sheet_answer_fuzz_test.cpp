/*
 * Feeds thousands of damaged sheet answers through the response parser and the sheet reader to
 * show that none crashes or hangs them. Each seed goes in once as it stands and then in 200
 * mutated forms; answers that parse are stored as the current book and read back as typed rows.
 * The random generator has a fixed seed and is shared by all mutations, so a change to the seeds
 * or to the number of draws alters the mutations that follow.
 */
#include <gtest/gtest.h>

#include <random>

#include "src/ads/framework/zur_hz_init.h"

#include "engine/core/log.h"
#include "fuzz/sheet_answer_fuzz.h"
#include "src/ads/framework/zur_cloud.h"

namespace nw::game {
namespace {

using namespace std::string_literals;

// Holds good answers, error markers and edge cases, such as an age one above the 32-bit maximum, a
// health too large for a float and 1000 nested arrays. The last seed needs its `s` suffix: without
// it the string would end at the embedded zero byte.
std::vector<std::string> seeds() {
  const std::string ads = R"([{"name":"pause","rate":1,"delay":0},{"name":"win","rate":0}])";
  return {
      "TBLS_DATA;TYPE_ads_ENDTYPE\n" + ads + "TYPE_mainparams_ENDTYPE\n[{\"id\":\"m\",\"youtube\":1}]",
      "TBLS_DATA;",
      "TBLS_DATA",
      "TBLS_DATA\r\nTYPE_ads_ENDTYPE\n" + ads,
      "TBLS_DATA;TYPE_ads" + ads,
      "TBLS_DATA;TYPE__ENDTYPE\n_ENDTYPE\nTYPE_TYPE_",
      "TBLS_DATA;TYPE_characters_ENDTYPE\n[{\"name\":\"a\",\"age\":2147483648,\"health\":1e39}]",
      "TBLS_DATA;TYPE_ads_ENDTYPE\n" + std::string(1000, '[') + std::string(1000, ']'),
      "TBLS_DATA;TYPE_ads_ENDTYPE\n[{\"name\":\"\\ud800\",\"rate\":-1,\"delay\":-0.0}]",
      "PASS_ERROR",
      "MISSING_PARAM",
      "CONN_ERRORrefused",
      "OBJ_DATA;{}",
      "TBLS_DATA;TYPE_a\0b_ENDTYPE\n[]"s,
  };
}

// Flips, inserts, deletes and splices bytes, drawing from a fixed seed so every run checks the same corpus.
std::string mutate(const std::string& seed, const std::vector<std::string>& all, std::mt19937& rng) {
  std::string s = seed;
  const int steps = 1 + static_cast<int>(rng() % 4);
  static const char* kTokens[] = {"TYPE_", "_ENDTYPE\n", "TBLS_DATA", "[", "]",  "{",
                                  "}",     "\"",         ",",         ":", "\\u"};
  for (int i = 0; i < steps; ++i) {
    // The position may equal the length, which insert, erase and resize accept; only the byte
    // replacement has to exclude it. For 5 bytes it is 0 to 5, so resize can only shorten, and
    // erase stops at the end by itself.
    const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 5) {
      case 0:
        if (!s.empty() && at < s.size()) s[at] = static_cast<char>(rng());
        break;
      case 1:
        s.insert(at, kTokens[rng() % std::size(kTokens)]);
        break;
      case 2:
        s.erase(at, rng() % 16);
        break;
      case 3:
        s.resize(at);
        break;
      case 4: {
        const std::string& other = all[rng() % all.size()];
        s.insert(at, other.substr(rng() % (other.size() + 1)));
        break;
      }
    }
  }
  return s;
}

// What the sheet reader does with an answer: stores it as the current book's sheets and reads each sheet.
size_t throughTheReader(std::string_view body) {
  SheetResponse response;
  size_t rows = fuzz::runSheetAnswer(body, &response);
  if (!response.ok) return rows;
  ZURCloud::OnReadFromCloud(CloudResultKind::AllTables, response.sheetNames, response.rawData);
  // Each sheet is read as both row types whatever its name, so both field lists meet every
  // payload. A row may be counted more than once; the total only shows that something was read.
  for (const std::string& name : response.sheetNames) {
    if (auto ads = ZURCloud::ReadSheet<FieldAds>(ZURCloud::currentBookId(), name)) rows += ads->size();
    if (auto characters = ZURCloud::ReadSheet<CharInfo>(ZURCloud::currentBookId(), name))
      rows += characters->size();
  }
  return rows;
}

TEST(SheetAnswerFuzzTest, AFixedCorpusOfMutatedAnswersNeitherCrashesNorHangs) {
  LogCapture quiet;  // the reader's error lines are expected by the thousand
  const std::vector<std::string> all = seeds();
  std::mt19937 rng(20240611);
  size_t rows = 0;
  int answers = 0;
  for (const std::string& seed : all) {
    rows += throughTheReader(seed);
    ++answers;
    for (int i = 0; i < 200; ++i) {
      rows += throughTheReader(mutate(seed, all, rng));
      ++answers;
    }
  }
  // The reader's state is static, so the last stored answer would otherwise be visible to later
  // tests.
  ZURCloud::resetForTests();
  EXPECT_EQ(answers, 14 * 201);
  EXPECT_GT(rows, 0u) << "some mutated answers still read as rows";
}

}  // namespace
}  // namespace nw::game
