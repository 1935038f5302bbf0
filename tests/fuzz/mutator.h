#pragma once
// Seeded mutants of shipped files for the parsers' corpus tests: the same inputs on every run, so a fault
// found once is found again. Each mutant is its seed with one to four edits: a byte changed, a token of the
// format inserted, a run of bytes deleted, the rest cut off, or a piece of another seed spliced in.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace nw::fuzz {

/// The whole file at `path` (empty when it cannot be read).
inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Mutator {
 public:
  Mutator(std::vector<std::string> seeds, std::vector<std::string> tokens, uint32_t seed)
      : seeds_(std::move(seeds)), tokens_(std::move(tokens)), rng_(seed) {}

  const std::vector<std::string>& seeds() const { return seeds_; }

  std::string mutant(size_t seedIndex) {
    std::string s = seeds_[seedIndex];
    const int edits = 1 + static_cast<int>(rng_() % 4);
    for (int i = 0; i < edits; ++i) edit(s);
    return s;
  }

  /// Calls `run` on every seed and then on `perSeed` mutants of each; returns how many inputs it ran.
  template <class Run>
  size_t replay(int perSeed, Run&& run) {
    size_t inputs = 0;
    for (size_t i = 0; i < seeds_.size(); ++i) {
      run(seeds_[i]);
      ++inputs;
      for (int m = 0; m < perSeed; ++m, ++inputs) run(mutant(i));
    }
    return inputs;
  }

 private:
  void edit(std::string& s) {
    const size_t at = s.empty() ? 0 : rng_() % (s.size() + 1);
    switch (rng_() % 6) {
      case 0:
        if (at < s.size()) s[at] = static_cast<char>(rng_());
        break;
      case 1:
        if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << (rng_() % 8)));
        break;
      case 2:
        if (!tokens_.empty()) s.insert(at, tokens_[rng_() % tokens_.size()]);
        break;
      case 3:
        s.erase(at, 1 + rng_() % 64);
        break;
      case 4:
        s.resize(at);
        break;
      case 5: {
        const std::string& other = seeds_[rng_() % seeds_.size()];
        const size_t from = other.empty() ? 0 : rng_() % other.size();
        s.insert(at, other.substr(from, 1 + rng_() % 256));
        break;
      }
    }
  }

  std::vector<std::string> seeds_;
  std::vector<std::string> tokens_;
  std::mt19937 rng_;
};

}  // namespace nw::fuzz
