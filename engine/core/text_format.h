#pragma once
// Number and letter-case formatting of the texts the game shows and logs.

#include <string>
#include <string_view>

namespace nw {

/// The shortest decimal text that reads back as the same float ("3.5", "180", "0.1").
std::string formatFloat(float value);
/// At least `digits` digits, zero-padded, a minus sign in front of negative values ("07", "-05").
std::string formatPadded(long long value, int digits);
/// Upper case of a UTF-8 text: ASCII, Latin-1 letters, Greek and Cyrillic; everything else is kept.
std::string toUpper(std::string_view utf8);
/// A text from outside made safe to quote on one terminal line: control characters and bytes that are not
/// UTF-8 become "\xNN", and more than `maxBytes` bytes of it end in "...".
std::string printableText(std::string_view text, size_t maxBytes = 80);

}  // namespace nw
