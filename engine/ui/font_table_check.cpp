/*
 * Checks that the offsets and counts inside a face's tables stay within those tables, before the
 * rasteriser follows them. Checker runs its stages in a fixed order and stops at the first
 * failure, keeping the reason in why_. The order matters because later stages use what earlier
 * ones established: the located tables, then the glyph count and offset width, then each glyph's
 * extent, then its points and components. The table directory must already have been checked
 * against the file's size.
 */
#include "engine/ui/font_table_check.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace nw {
namespace {

// Composite glyphs are drawn by recursion, one level per component; fonts nest two or three.
constexpr int kMaxComponentDepth = 16;
// Outline points of one glyph with its components expanded (a 64 KB glyph has at most about 20,000).
constexpr uint64_t kMaxGlyphPoints = uint64_t{1} << 20;

/// One table of the face: where it lies in the file and how long it is. Every read is relative to it and
/// checked against its length first.
struct Table {
  const unsigned char* data = nullptr;
  uint64_t size = 0;
  bool present() const { return data != nullptr; }
  // Written with a subtraction so that no sum can wrap. With size 100, a read at 98 passes for
  // length 2 and fails for length 3.
  bool has(uint64_t at, uint64_t length) const { return at <= size && length <= size - at; }
  // The readers are big-endian and check nothing themselves; has() must cover the bytes first.
  uint32_t u16(uint64_t at) const { return (uint32_t{data[at]} << 8) | data[at + 1]; }
  int32_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }
};

/// The first table named `tag`, as the rasteriser finds it: a record whose offset is 0 reads as absent.
Table findTable(const std::vector<unsigned char>& bytes, size_t face, const char* tag) {
  // The whole file viewed as one table, to read the directory with the same helpers.
  const Table file{bytes.data(), bytes.size()};
  const uint32_t count = file.u16(face + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = face + 12 + size_t{16} * i;
    if (std::memcmp(bytes.data() + record, tag, 4) != 0) continue;
    const uint32_t offset = file.u32(record + 8);
    if (offset == 0) return {};
    // Relative to the file, not to the face. The extent needs no check here because the directory
    // check has already compared it with the file's size.
    return {bytes.data() + offset, file.u32(record + 12)};
  }
  return {};
}

// Checks one face, carrying the results of each stage to the next in its fields. It refers to the
// caller's bytes and its tables point into them, so they must outlive it.
class Checker {
 public:
  Checker(const std::vector<unsigned char>& bytes, size_t face) : bytes_(bytes), face_(face) {}

  bool run(FontTables& out, std::string& why) {
    const bool ok =
        tablesPresent() && header() && metrics() && locations() && outlines() && characterMap() && kerning();
    if (!ok) {
      why = why_;
      return false;
    }
    out.numGlyphs = static_cast<int>(numGlyphs_);
    return true;
  }

 private:
  // Returns false so that a stage can record its reason and stop in one statement.
  bool fail(std::string why) {
    why_ = std::move(why);
    return false;
  }
  bool damaged(const char* table, const std::string& what) {
    return fail(std::string("the ") + table + " table is damaged (" + what + ")");
  }

  // GPOS and kern may be absent, which kerning() handles; a font without any of the others is
  // refused.
  bool tablesPresent() {
    cmap_ = findTable(bytes_, face_, "cmap");
    head_ = findTable(bytes_, face_, "head");
    hhea_ = findTable(bytes_, face_, "hhea");
    hmtx_ = findTable(bytes_, face_, "hmtx");
    maxp_ = findTable(bytes_, face_, "maxp");
    loca_ = findTable(bytes_, face_, "loca");
    glyf_ = findTable(bytes_, face_, "glyf");
    gpos_ = findTable(bytes_, face_, "GPOS");
    kern_ = findTable(bytes_, face_, "kern");
    for (const auto& [table, tag] :
         {std::pair{&cmap_, "cmap"}, std::pair{&head_, "head"}, std::pair{&hhea_, "hhea"},
          std::pair{&hmtx_, "hmtx"}, std::pair{&maxp_, "maxp"}})
      if (!table->present()) return fail(std::string("the ") + tag + " table is missing");
    if (!glyf_.present() || !loca_.present())
      return fail("no TrueType outlines (glyf and loca); other outlines are not read");
    return true;
  }

  bool header() {
    // 54 bytes cover both fields read below: units per em at 18 and the location format at 50.
    if (!head_.has(0, 54)) return damaged("head", "too short");
    const uint32_t unitsPerEm = head_.u16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
      return damaged("head", "units per em " + std::to_string(unitsPerEm));
    longOffsets_ = head_.u16(50) == 1;
    if (head_.u16(50) > 1) return damaged("head", "unknown location format " + std::to_string(head_.u16(50)));
    if (!maxp_.has(0, 6)) return damaged("maxp", "too short");
    numGlyphs_ = maxp_.u16(4);
    if (numGlyphs_ == 0) return damaged("maxp", "no glyphs");
    return true;
  }

  bool metrics() {
    if (!hhea_.has(0, 36)) return damaged("hhea", "too short");
    const uint32_t longMetrics = hhea_.u16(34);
    if (longMetrics == 0 || longMetrics > numGlyphs_)
      return damaged("hhea", std::to_string(longMetrics) + " advance widths for " +
                                 std::to_string(numGlyphs_) + " glyphs");
    // Glyphs past the long metrics store only a 2-byte bearing: 5 glyphs with 3 long metrics need
    // 4 * 3 + 2 * 2 = 16 bytes.
    if (!hmtx_.has(0, uint64_t{4} * longMetrics + uint64_t{2} * (numGlyphs_ - longMetrics)))
      return damaged("hmtx", "shorter than its glyphs' metrics");
    return true;
  }

  bool locations() {
    const uint64_t entry = longOffsets_ ? 4 : 2;
    // One entry more than there are glyphs, because each glyph ends where the next begins and the
    // last needs an end too.
    if (!loca_.has(0, entry * (numGlyphs_ + 1))) return damaged("loca", "shorter than its glyphs");
    glyphAt_.resize(numGlyphs_ + 1);
    for (uint32_t i = 0; i <= numGlyphs_; ++i) {
      // Short entries hold half the offset: a stored 50 means byte 100.
      glyphAt_[i] = longOffsets_ ? loca_.u32(uint64_t{4} * i) : uint64_t{2} * loca_.u16(uint64_t{2} * i);
      if (glyphAt_[i] > glyf_.size)
        return damaged("loca", "glyph " + std::to_string(i) + " lies past the end of the glyf table");
      // Ascending order keeps the length that outline() gets by subtraction from wrapping below
      // zero.
      if (i > 0 && glyphAt_[i] < glyphAt_[i - 1])
        return damaged("loca", "glyph " + std::to_string(i - 1) + " ends before it begins");
    }
    return true;
  }

  // ---- glyph outlines ----------------------------------------------------------------------------------

  bool outlines() {
    // Two passes are needed, since a composite may name a glyph with a higher number: every
    // glyph's own points and components are recorded before any is expanded.
    points_.assign(numGlyphs_, 0);
    components_.assign(numGlyphs_, {});
    for (uint32_t g = 0; g < numGlyphs_; ++g)
      if (!outline(g)) return false;
    // Composites drawn by recursion: bounded depth (no loops) and a bounded number of points.
    depth_.assign(numGlyphs_, -1);
    total_.assign(numGlyphs_, 0);
    for (uint32_t g = 0; g < numGlyphs_; ++g)
      if (!expand(g, 0)) return false;
    return true;
  }

  bool badGlyph(uint32_t g, const std::string& what) {
    return damaged("glyf", "glyph " + std::to_string(g) + ": " + what);
  }

  bool outline(uint32_t g) {
    const uint64_t begin = glyphAt_[g], length = glyphAt_[g + 1] - begin;
    if (length == 0) return true;  // an empty glyph (a space)
    // A view of this glyph alone, so that its reads are held to its own extent and not just to the
    // glyf table.
    const Table glyph{glyf_.data + begin, length};
    if (!glyph.has(0, 10)) return badGlyph(g, "shorter than its header");
    // Positive means a simple outline with that many contours, negative a composite; zero adds no
    // points.
    const int32_t contours = glyph.s16(0);
    if (contours > 0) return simpleOutline(g, glyph, static_cast<uint32_t>(contours));
    if (contours < 0) return compositeOutline(g, glyph);
    return true;
  }

  bool simpleOutline(uint32_t g, const Table& glyph, uint32_t contours) {
    // After the 10-byte header come one 2-byte end per contour and the 2-byte instruction length.
    if (!glyph.has(10, uint64_t{2} * contours + 2)) return badGlyph(g, "contour ends cut short");
    // The last end is the index of the last point: two contours ending at 3 and 7 have 8 points.
    const uint32_t points = 1 + glyph.u16(10 + uint64_t{2} * contours - 2);
    const uint32_t instructions = glyph.u16(10 + uint64_t{2} * contours);
    uint64_t at = 12 + uint64_t{2} * contours + instructions;
    if (at > glyph.size) return badGlyph(g, "instructions cut short");
    flags_.resize(points);
    uint64_t xBytes = 0, yBytes = 0;
    uint32_t repeat = 0;
    unsigned char flag = 0;
    for (uint32_t i = 0; i < points; ++i) {
      if (repeat == 0) {
        if (!glyph.has(at, 1)) return badGlyph(g, "point flags cut short");
        flag = glyph.data[at++];
        // Bit 8 says the next byte is a repeat count: a flag followed by 3 stands for four points
        // in a row.
        if (flag & 8) {
          if (!glyph.has(at, 1)) return badGlyph(g, "point flags cut short");
          repeat = glyph.data[at++];
        }
      } else {
        --repeat;
      }
      flags_[i] = flag;
      // Bit 2 means a one-byte x; without it, bit 16 means x is unchanged and takes no bytes, and
      // otherwise it takes two. Bits 4 and 32 do the same for y. Flag 0x01 thus needs 4 bytes and
      // flag 0x37 needs 2.
      xBytes += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
      yBytes += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (!glyph.has(at, xBytes + yBytes)) return badGlyph(g, "point coordinates cut short");
    // Walking the contours as the rasteriser does: a contour that starts off the curve looks at the point
    // after its first, which must exist.
    uint32_t nextStart = 0, contour = 0;
    for (uint32_t i = 0; i < points; ++i) {
      // Only contour starts matter here; nextStart is one past the end of the contour last
      // entered.
      if (i != nextStart) continue;
      if (contour >= contours) return badGlyph(g, "more contours than it says");
      if (!(flags_[i] & 1)) {
        if (i + 1 >= points) return badGlyph(g, "its last contour starts off the curve at its last point");
        // An on-curve second point serves as the contour's start, so it is consumed together with
        // the first.
        if (flags_[i + 1] & 1) ++i;
      }
      nextStart = 1 + glyph.u16(10 + uint64_t{2} * contour);
      ++contour;
    }
    // Two extra per contour leave room for the vertices that open and close it: 8 points in 2
    // contours count as 12.
    points_[g] = points + uint64_t{2} * contours;
    return true;
  }

  // Walks the component records after the glyph header until one lacks the continue bit 0x20. Each
  // record advances `at` by at least 6 bytes and is checked against the glyph's size, so the walk
  // must end.
  bool compositeOutline(uint32_t g, const Table& glyph) {
    uint64_t at = 10;
    for (bool more = true; more;) {
      if (!glyph.has(at, 4)) return badGlyph(g, "component cut short");
      const uint32_t flags = glyph.u16(at), component = glyph.u16(at + 2);
      at += 4;
      if (!(flags & 2)) return badGlyph(g, "a component placed by matching points, which is not read");
      // Bit 1 selects two 16-bit offsets instead of two 8-bit ones.
      at += (flags & 1) ? 4 : 2;
      // The optional transform is one scale (2 bytes), separate x and y scales (4) or a 2 x 2
      // matrix (8); the first bit set in this order decides.
      if (flags & 8)
        at += 2;
      else if (flags & 0x40)
        at += 4;
      else if (flags & 0x80)
        at += 8;
      if (at > glyph.size) return badGlyph(g, "component cut short");
      // A component number past the last glyph is left out, so it adds neither points nor depth
      // and expand() can index by what is stored.
      if (component < numGlyphs_) components_[g].push_back(component);
      more = flags & 0x20;
    }
    return true;
  }

  /// The glyph's outline points with every component expanded, and its nesting below it.
  bool expand(uint32_t g, int depth) {
    // `depth` counts the levels above this glyph. A glyph that contains itself never gets its
    // depth_ set, so it descends until this limit refuses it.
    if (depth > kMaxComponentDepth) return badGlyph(g, "components nested too deep, or in a loop");
    // Already expanded: the stored nesting is reused, which keeps shared components from being
    // walked again and again. It still has to fit here: a glyph with 10 levels below it, reached
    // at depth 7, makes 17 and is refused.
    if (depth_[g] >= 0) {
      if (depth + depth_[g] > kMaxComponentDepth)
        return badGlyph(g, "components nested too deep, or in a loop");
      return true;
    }
    uint64_t total = points_[g];
    int below = 0;
    for (uint32_t c : components_[g]) {
      // Must succeed before the next lines, as it fills in total_[c] and depth_[c].
      if (!expand(c, depth + 1)) return false;
      total += total_[c];
      below = std::max(below, depth_[c] + 1);
      // Tested after each addition, so the running sum cannot grow far past the limit however many
      // components there are.
      if (total > kMaxGlyphPoints) return badGlyph(g, "too many points with its components");
    }
    total_[g] = total;
    depth_[g] = below;
    return true;
  }

  // ---- character map -----------------------------------------------------------------------------------

  bool characterMap() {
    if (!cmap_.has(0, 4)) return damaged("cmap", "too short");
    const uint32_t count = cmap_.u16(2);
    if (!cmap_.has(4, uint64_t{8} * count)) return damaged("cmap", "encoding records cut short");
    // The rasteriser takes the last Unicode mapping it finds.
    uint64_t sub = 0;
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t record = 4 + uint64_t{8} * i;
      const uint32_t platform = cmap_.u16(record), encoding = cmap_.u16(record + 2);
      // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the basic plane and
      // 10 the full range.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        sub = cmap_.u32(record + 4);
        found = true;
      }
    }
    if (!found) return damaged("cmap", "no Unicode mapping");
    // Only the chosen mapping is checked; the offset counts from the start of cmap.
    if (!cmap_.has(sub, 2)) return damaged("cmap", "the Unicode mapping lies past its end");
    const uint32_t format = cmap_.u16(sub);
    switch (format) {
      case 0: {
        if (!cmap_.has(sub, 6)) return damaged("cmap", "format 0 cut short");
        const uint32_t length = cmap_.u16(sub + 2);
        // The stated length includes the 6-byte header, so a smaller value is raised to 6.
        if (!cmap_.has(sub, std::max<uint32_t>(length, 6))) return damaged("cmap", "format 0 cut short");
        return true;
      }
      case 6:
        // A 10-byte header, whose count at offset 8 gives the number of 2-byte glyph numbers after
        // it.
        if (!cmap_.has(sub, 10) || !cmap_.has(sub + 10, uint64_t{2} * cmap_.u16(sub + 8)))
          return damaged("cmap", "format 6 cut short");
        return true;
      case 4:
        return segmentMap(sub);
      case 12:
      case 13:
        // Groups take 12 bytes each. The product is 64-bit: in 32 bits a count of 357913942 would
        // wrap to 8 and pass.
        if (!cmap_.has(sub, 16) || !cmap_.has(sub + 16, uint64_t{12} * cmap_.u32(sub + 12)))
          return damaged("cmap", "format " + std::to_string(format) + " groups cut short");
        return true;
      default:
        return damaged("cmap", "format " + std::to_string(format) + " is not read");
    }
  }

  bool segmentMap(uint64_t sub) {
    if (!cmap_.has(sub, 14)) return damaged("cmap", "format 4 cut short");
    // The field holds twice the number of segments.
    const uint32_t segments = cmap_.u16(sub + 6) >> 1;
    if (segments == 0) return damaged("cmap", "format 4 without segments");
    // The binary search follows the header's search fields, which must be the ones its segments give.
    uint32_t power = 1, selector = 0;
    while (power * 2 <= segments) power *= 2, ++selector;
    // For 5 segments the largest power of two is 4 and its exponent 2, so the three fields must be
    // 8, 2 and 2.
    if (cmap_.u16(sub + 8) != 2 * power || cmap_.u16(sub + 10) != selector ||
        cmap_.u16(sub + 12) != 2 * (segments - power))
      return damaged("cmap",
                     "format 4 search fields do not match its " + std::to_string(segments) + " segments");
    // Four arrays of 2-byte entries (ends, starts, deltas, range offsets), with 2 bytes of padding
    // after the ends.
    if (!cmap_.has(sub + 16, uint64_t{8} * segments)) return damaged("cmap", "format 4 segments cut short");
    const uint64_t ends = sub + 14, starts = sub + 16 + 2 * uint64_t{segments};
    const uint64_t rangeOffsets = sub + 16 + 6 * uint64_t{segments};
    for (uint32_t s = 0; s < segments; ++s) {
      const uint32_t start = cmap_.u16(starts + 2 * s), end = cmap_.u16(ends + 2 * s);
      const uint32_t offset = cmap_.u16(rangeOffsets + 2 * s);
      // A range offset of 0 means glyph numbers are computed from the delta, with no array to
      // read; a start past its end covers nothing.
      if (offset == 0 || start > end) continue;
      // The offset counts from the position of its own entry. A segment from 65 to 90 needs 26
      // glyph numbers, 52 bytes, from there.
      if (!cmap_.has(rangeOffsets + 2 * s + offset, 2 * (uint64_t{end} - start + 1)))
        return damaged("cmap", "format 4 segment " + std::to_string(s) + " maps past the table's end");
    }
    return true;
  }

  // ---- kerning -----------------------------------------------------------------------------------------

  bool kerning() {
    // GPOS takes precedence: when it is present, kern is not looked at.
    if (gpos_.present()) return positioning();
    if (!kern_.present()) return true;
    // Only the first subtable is read, and only when it is horizontal.
    if (!kern_.has(0, 4)) return damaged("kern", "too short");
    if (kern_.u16(2) == 0) return true;
    if (!kern_.has(0, 12)) return damaged("kern", "too short");
    if (kern_.u16(8) != 1) return true;
    // Pairs start at byte 18 and take 6 bytes each; their count is at byte 10.
    if (!kern_.has(18, uint64_t{6} * kern_.u16(10))) return damaged("kern", "pairs cut short");
    return true;
  }

  /// The pair adjustments of GPOS, the only part of it read (for kerning).
  bool positioning() {
    const Table& t = gpos_;
    if (!t.has(0, 4)) return damaged("GPOS", "too short");
    if (t.u16(0) != 1 || t.u16(2) != 0) return true;  // another version: not read
    if (!t.has(0, 10)) return damaged("GPOS", "too short");
    const uint64_t list = t.u16(8);
    if (!t.has(list, 2) || !t.has(list + 2, uint64_t{2} * t.u16(list)))
      return damaged("GPOS", "lookup list cut short");
    for (uint32_t i = 0, n = t.u16(list); i < n; ++i) {
      const uint64_t lookup = list + t.u16(list + 2 + 2 * uint64_t{i});
      if (!t.has(lookup, 6)) return damaged("GPOS", "lookup " + std::to_string(i) + " cut short");
      // Lookup type 2 is pair adjustment; the other types are passed over.
      if (t.u16(lookup) != 2) continue;
      const uint32_t subtables = t.u16(lookup + 4);
      if (!t.has(lookup + 6, uint64_t{2} * subtables))
        return damaged("GPOS", "lookup " + std::to_string(i) + " cut short");
      // Subtable offsets count from the start of their lookup, not from the lookup list.
      for (uint32_t s = 0; s < subtables; ++s)
        if (!pairAdjustment(lookup + t.u16(lookup + 6 + 2 * uint64_t{s})))
          return damaged("GPOS", "lookup " + std::to_string(i) + ", pair adjustment " + std::to_string(s));
    }
    return true;
  }

  // False means the subtable is damaged; one in a form that is not read gives true, so it does not
  // cost the font its acceptance.
  bool pairAdjustment(uint64_t sub) {
    const Table& t = gpos_;
    if (!t.has(sub, 4)) return false;
    const uint64_t coverage = sub + t.u16(sub + 2);
    int64_t lastIndex = -1;  // the largest coverage index a glyph can get
    if (!t.has(coverage, 4)) return false;
    const uint32_t coverageFormat = t.u16(coverage), count = t.u16(coverage + 2);
    if (coverageFormat == 1) {
      if (!t.has(coverage + 4, uint64_t{2} * count)) return false;
      lastIndex = int64_t{count} - 1;
    } else if (coverageFormat == 2) {
      if (!t.has(coverage + 4, uint64_t{6} * count)) return false;
      for (uint32_t r = 0; r < count; ++r) {
        const uint64_t range = coverage + 4 + 6 * uint64_t{r};
        const uint32_t first = t.u16(range), last = t.u16(range + 2);
        // The range's last glyph has its largest index: glyphs 10 to 14 starting at index 3 reach
        // 3 + 14 - 10 = 7.
        if (first <= last) lastIndex = std::max<int64_t>(lastIndex, int64_t{t.u16(range + 4)} + last - first);
      }
    } else {
      return true;  // another coverage format covers nothing
    }
    if (lastIndex < 0) return true;
    if (!t.has(sub, 8)) return false;
    // Value format 4 is a horizontal advance for the first glyph and 0 nothing for the second, so
    // each value takes 2 bytes, which the sizes below rely on.
    if (t.u16(sub + 4) != 4 || t.u16(sub + 6) != 0) return true;  // other value records are not read
    const uint32_t format = t.u16(sub);
    if (format == 1) {
      if (!t.has(sub, 10)) return false;
      const uint32_t pairSets = t.u16(sub + 8);
      // Each covered glyph's pair set is looked up, and its count read, before its index is checked.
      if (!t.has(sub + 10, 2 * uint64_t(lastIndex + 1))) return false;
      for (int64_t c = 0; c <= lastIndex; ++c) {
        const uint64_t set = sub + t.u16(sub + 10 + 2 * uint64_t(c));
        if (!t.has(set, 2)) return false;
        // Each pair is 4 bytes, the second glyph and its advance. Indices at or past pairSets need
        // only the count checked above.
        if (c < pairSets && !t.has(set + 2, uint64_t{4} * t.u16(set))) return false;
      }
      return true;
    }
    if (format == 2) {
      if (!t.has(sub, 16)) return false;
      if (!classDefinition(sub + t.u16(sub + 8)) || !classDefinition(sub + t.u16(sub + 10))) return false;
      // One 2-byte value for each pair of classes: 3 first classes and 4 second ones need 24 bytes
      // after the 16-byte header.
      return t.has(sub + 16, uint64_t{2} * t.u16(sub + 12) * t.u16(sub + 14));
    }
    return true;
  }

  // Format 1 lists one 2-byte class per glyph, format 2 has 6-byte glyph ranges; for another
  // format only the format number itself must be present.
  bool classDefinition(uint64_t at) const {
    const Table& t = gpos_;
    if (!t.has(at, 2)) return false;
    if (t.u16(at) == 1) return t.has(at, 6) && t.has(at + 6, uint64_t{2} * t.u16(at + 4));
    if (t.u16(at) == 2) return t.has(at, 4) && t.has(at + 4, uint64_t{6} * t.u16(at + 2));
    return true;
  }

  const std::vector<unsigned char>& bytes_;
  size_t face_;
  std::string why_;
  Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, gpos_, kern_;
  bool longOffsets_ = false;
  uint32_t numGlyphs_ = 0;
  std::vector<uint64_t> glyphAt_;  // loca, in bytes from the start of glyf
  // Scratch space for simpleOutline(), resized for each glyph and holding nothing of use between
  // calls.
  std::vector<unsigned char> flags_;
  std::vector<uint64_t> points_;  // outline points of each glyph itself, as the rasteriser counts them
  std::vector<std::vector<uint32_t>> components_;
  // Levels of components below each glyph; -1 until expand() has finished it, and total_ counts
  // only from then on.
  std::vector<int> depth_;
  std::vector<uint64_t> total_;
};

}  // namespace

bool checkFontTables(const std::vector<unsigned char>& bytes, int faceOffset, FontTables& tables,
                     std::string& why) {
  return Checker(bytes, static_cast<size_t>(faceOffset)).run(tables, why);
}

}  // namespace nw
