/*
 * Formats numbers and handles UTF-8 text for upper-casing and for printing. Both text functions
 * walk the input with decode, which marks malformed bytes with 0xFFFFFFFF, a value no code point
 * has, so that callers can treat the raw bytes themselves.
 */
#include "engine/core/text_format.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace nw {
namespace {

/// Decodes one code point at `i` (advancing it); malformed bytes come back as themselves.
char32_t decode(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the sequence length; 0 marks a stray continuation byte or
  // an invalid lead.
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 0x2) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh.
      ++i;
      return 0xFFFFFFFF;
    }
    // Each further byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return cp;
}

void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xF7 is the division sign, which has no capital.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;  // Latin-1 letters
  if (c == 0xFF) return 0x178;
  // 0x3C2 is the final sigma; 32 below it there is no letter.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic а..я
  if (c >= 0x450 && c <= 0x45F) return c - 80;                // ѐ..џ
  return c;
}

}  // namespace

std::string formatFloat(float value) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // whatever the locale.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string formatPadded(long long value, int digits) {
  std::string body = std::to_string(value < 0 ? -value : value);
  // The sign does not count towards digits: -5 with 3 digits gives "-005".
  if (static_cast<int>(body.size()) < digits) body.insert(0, digits - body.size(), '0');
  return value < 0 ? "-" + body : body;
}

std::string toUpper(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    char32_t cp = decode(utf8, i);
    if (cp == 0xFFFFFFFF)
      out.append(utf8.substr(start, i - start));
    else
      encode(upper(cp), out);
  }
  return out;
}

std::string printableText(std::string_view text, size_t maxBytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // Checked before each code point, so the result can pass maxBytes by one item plus the dots.
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    const size_t start = i;
    const char32_t cp = decode(text, i);
    // Control characters (C0, DEL, C1) and the byte-order mark would act on the terminal or hide.
    const bool quoted = cp == 0xFFFFFFFF || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFEFF ||
                        (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF;
    if (!quoted) {
      out.append(text.substr(start, i - start));
      continue;
    }
    // Quoting goes byte by byte, so a newline becomes \x0a and a longer sequence gives several
    // escapes.
    for (size_t k = start; k < i; ++k) {
      const auto b = static_cast<unsigned char>(text[k]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

}  // namespace nw
