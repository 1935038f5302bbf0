/*
 * Splits a tagged string into styled pieces in one pass from left to right. scan looks for tags
 * and Parser tracks which styles are open; an understood tag ends the plain text before it, which
 * is emitted in the style that held before the tag. parseRichText gathers the pieces into runs,
 * while stripRichText joins the same pieces and ignores their styles, so the two agree on what
 * counts as a tag.
 */
#include "engine/ui/rich_text.h"

#include <optional>

namespace nw {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};
// Names match exactly, so "Red" is not found. Values are packed as 0xRRGGBB; parseColor adds full
// alpha.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// Returns -1 for a character that is no hex digit, which parseColor uses to reject the whole
// value.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An empty result makes applyTag refuse the tag, which then stays in the text.
std::optional<Color> parseColor(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') {
    std::string_view hex = v.substr(1);
    int digits[8];
    // The index test comes before the write, so a ninth digit is rejected before it could land
    // outside the array.
    for (size_t i = 0; i < hex.size(); ++i)
      if (i >= 8 || (digits[i] = hexDigit(hex[i])) < 0) return std::nullopt;
    // Maps two digits to 0..1: f and f give 15 * 16 + 15 = 255, so 1.0.
    auto byte = [&](int hi, int lo) { return static_cast<float>(hi * 16 + lo) / 255.0f; };
    switch (hex.size()) {
      case 3:
      case 4: {
        // The short forms double each digit: #f80 reads as #ff8800.
        Color c{byte(digits[0], digits[0]), byte(digits[1], digits[1]), byte(digits[2], digits[2]), 1};
        if (hex.size() == 4) c.a = byte(digits[3], digits[3]);
        return c;
      }
      case 6:
      case 8: {
        Color c{byte(digits[0], digits[1]), byte(digits[2], digits[3]), byte(digits[4], digits[5]), 1};
        if (hex.size() == 8) c.a = byte(digits[6], digits[7]);
        return c;
      }
      default:
        return std::nullopt;
    }
  }
  for (const NamedColor& n : kNamedColors)
    if (n.name == v)
      return Color{static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
                   static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(n.rgb & 0xff) / 255.0f, 1};
  return std::nullopt;
}

std::optional<int> parseSize(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  // Four characters at most keep n at 9999 or below, so the sum cannot overflow.
  if (v.empty() || v.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// Holds the styles open at the current point of the text. Bold and italic are counters, as nested
// tags of one kind add nothing but depth; colours and sizes are stacks, so a closing tag brings
// back the value outside it. The kinds are independent: after <b><i></b> only italic is still
// open.
class Parser {
 public:
  explicit Parser(const TextStyle& base) : base_(base) {}

  // Applies the tag between '<' and '>' when it is one we understand.
  bool applyTag(std::string_view tag) {
    if (tag == "b") return ++bold_, true;
    if (tag == "i") return ++italic_, true;
    // Refusing a closer with nothing open keeps the count from going negative and leaves the tag
    // visible as text.
    if (tag == "/b") return bold_ > 0 ? (--bold_, true) : false;
    if (tag == "/i") return italic_ > 0 ? (--italic_, true) : false;
    if (tag == "/color") return pop(colors_);
    if (tag == "/size") return pop(sizes_);
    if (tag.starts_with("color=")) {
      auto c = parseColor(tag.substr(6));
      if (c) colors_.push_back(*c);
      return c.has_value();
    }
    if (tag.starts_with("size=")) {
      auto s = parseSize(tag.substr(5));
      if (s) sizes_.push_back(*s);
      return s.has_value();
    }
    return false;
  }

  // The innermost colour and size win. Tags can switch bold and italic on, but none can switch off
  // what the base style sets.
  TextStyle style() const {
    TextStyle s = base_;
    if (bold_ > 0) s.bold = true;
    if (italic_ > 0) s.italic = true;
    if (!colors_.empty()) s.color = colors_.back();
    if (!sizes_.empty()) s.size = sizes_.back();
    return s;
  }

 private:
  template <typename T>
  static bool pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }
  TextStyle base_;
  int bold_ = 0;
  int italic_ = 0;
  std::vector<Color> colors_;
  std::vector<int> sizes_;
};

template <typename Emit>
void scan(std::string_view text, const TextStyle& base, Emit emit) {
  Parser parser(base);
  size_t i = 0;
  size_t plainStart = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the next '>' means this one opens no tag: in "a < b <i>c" the first '<'
      // stays as text and the scan goes on to <i>.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        // Taken before applyTag changes the parser, because the text in front of the tag still
        // belongs to the old style.
        TextStyle before = parser.style();
        if (parser.applyTag(tag)) {
          emit(text.substr(plainStart, i - plainStart), before);
          i = close + 1;
          plainStart = i;
          continue;
        }
      }
    }
    ++i;
  }
  // The rest after the last tag; it may be empty, as may the pieces between adjacent tags.
  emit(text.substr(plainStart), parser.style());
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  scan(text, base, [&](std::string_view piece, const TextStyle& style) {
    if (piece.empty()) return;
    // Joins neighbours that tags separated without changing the style: "a<b></b>c" gives the
    // single run "ac", the empty bold piece having been dropped above.
    if (!runs.empty() && runs.back().style == style) {
      runs.back().text += piece;
    } else {
      runs.push_back({std::string(piece), style});
    }
  });
  return runs;
}

std::string stripRichText(std::string_view text) {
  std::string out;
  scan(text, TextStyle{}, [&](std::string_view piece, const TextStyle&) { out += piece; });
  return out;
}

}  // namespace nw
