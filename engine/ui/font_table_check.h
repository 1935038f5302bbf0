#pragma once
// The inner tables of a TrueType face checked as untrusted input, before the glyph rasteriser follows any
// offset in them. The rasteriser reads cmap (format 0, 4, 6, 12 or 13), head, hhea, hmtx, maxp, loca and
// glyf, and GPOS or kern for kerning, trusting every count, offset and index it finds; this check walks each
// of them as the rasteriser will (every glyph outline and composite included) and refuses the face when
// anything would lead outside its table, so that what passes can only be drawn wrongly, never read past.

#include <string>
#include <vector>

namespace nw {

/// What the check learnt of a face that passed it.
struct FontTables {
  int numGlyphs = 0;
};

/// Checks the face at `faceOffset` of `bytes`, whose table directory was already checked to lie within the
/// bytes. False with `why` naming the table and what is wrong with it.
bool checkFontTables(const std::vector<unsigned char>& bytes, int faceOffset, FontTables& tables,
                     std::string& why);

}  // namespace nw
