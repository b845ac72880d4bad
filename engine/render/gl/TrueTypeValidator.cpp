/*
 * Replays the glyph rasteriser's reads over a font held in memory and stops at the first one that
 * would leave its table. TrueTypeValidator::Check builds one Checker per font, and its Run goes
 * through the table directory, the metrics, the character map, the glyphs and the two kerning
 * tables, in that order. The directory stage fills the table spans that later stages read, and the
 * metrics stage sets the glyph count and location format that the glyph stage needs. Composite
 * glyphs recurse through CheckGlyph, which keeps per-glyph results so that a shared component is
 * checked once.
 */
#include "engine/render/gl/TrueTypeValidator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// A table of the font: reads are checked against [begin, end) of the file. Offsets are 64-bit so
// that no sum of file values can wrap.
struct Span {
    // Start of the whole file, not of the table, so offsets passed to the methods below are
    // counted from the file's first byte.
    const unsigned char* data = nullptr;
    std::uint64_t begin = 0, end = 0;

    // The order of the tests matters: end - at is unsigned and would wrap if at were past end. A
    // count of 0 at exactly end passes, so an empty array may sit at the very end of a table.
    bool Has(std::uint64_t at, std::uint64_t count) const {
        return at >= begin && at <= end && count <= end - at;
    }
    // The readers take big-endian values and check nothing themselves; call Has for the same bytes
    // first.
    std::uint16_t U16(std::uint64_t at) const {
        return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
    }
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const {
        // The high bytes are widened before the shift, since a byte of 0x80 or more shifted left
        // by 24 would not fit a signed int.
        return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
               static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
    }
};

// When found is false the span has a null data pointer, so test found before reading an optional
// table.
struct Table {
    bool found = false;
    Span span;
};

// Holds the state of one pass over one font. It borrows the file's bytes and the caller's report,
// so both must outlive it.
class Checker {
public:
    Checker(const unsigned char* data, std::size_t size, TrueTypeValidator::Report& report)
        : _file{data, 0, size}, _report(report) {}

    bool Run();
    const std::string& error() const { return _error; }

private:
    // Keeps the first message only, so a caller further up cannot overwrite the cause. It returns
    // false so that a check can end with "return Fail(...)".
    bool Fail(std::string what) {
        if (_error.empty()) _error = std::move(what);
        return false;
    }
    Table Find(const char* tag) const;
    bool CheckDirectory();
    bool CheckCmap();
    bool CheckCmapFormat4(std::uint64_t map);
    bool CheckMetrics();
    bool CheckGlyphs();
    // Fills _vertices[glyph] and _extent[glyph]; depth counts composite nesting.
    bool CheckGlyph(int glyph, int depth);
    bool CheckSimpleGlyph(int glyph, const Span& g, int contours);
    bool CheckCompositeGlyph(int glyph, const Span& g, int depth);
    bool CheckKern();
    bool CheckGpos();
    bool CheckCoverage(const Span& gpos, std::uint64_t at, std::uint32_t& maxIndex);
    bool CheckClassDef(const Span& gpos, std::uint64_t at);

    Span _file;
    // Also working storage: composite glyphs read back the vertex counts of their components from
    // here.
    TrueTypeValidator::Report& _report;
    std::string _error;
    std::uint16_t _numTables = 0;
    Table _cmap, _head, _hhea, _hmtx, _maxp, _loca, _glyf, _kern, _gpos;
    int _locFormat = 0;
    // Per glyph: 0 not checked, 1 being checked (a component cycle if met again), 2 checked.
    std::vector<std::uint8_t> _state;
    // Per glyph: the largest |coordinate| the rasteriser produces for it, and how deep its
    // components nest (0 for a simple glyph).
    std::vector<double> _extent;
    std::vector<std::uint8_t> _height;
};

// Needs _numTables set and the directory's extent checked, because it reads the 16-byte records
// without testing them.
Table Checker::Find(const char* tag) const {
    // The rasteriser takes the first record with the tag, so this does too.
    for (std::uint32_t i = 0; i < _numTables; ++i) {
        const std::uint64_t at = 12 + 16 * static_cast<std::uint64_t>(i);
        if (std::memcmp(_file.data + at, tag, 4) == 0) {
            const std::uint64_t offset = _file.U32(at + 8), length = _file.U32(at + 12);
            return Table{true, Span{_file.data, offset, offset + length}};
        }
    }
    return Table{};
}

bool Checker::CheckDirectory() {
    if (!_file.Has(0, 12)) return Fail("too short for a font (" + std::to_string(_file.end) + " bytes)");
    const std::uint32_t version = _file.U32(0);
    if (version == 0x4F54544Fu)
        return Fail("CFF outlines (OpenType 'OTTO') are not supported, only TrueType");
    if (version == 0x74746366u) return Fail("font collections are not supported, only a single font");
    if (version != 0x00010000u && version != 0x74727565u) return Fail("not a TrueType font");
    // Stored before the extent check below, so Find must not run until that check has passed.
    _numTables = _file.U16(4);
    if (!_file.Has(12, 16 * static_cast<std::uint64_t>(_numTables)))
        return Fail("truncated: the table directory lists " + std::to_string(_numTables) +
                    " tables past the end of the file");
    for (std::uint32_t i = 0; i < _numTables; ++i) {
        const std::uint64_t at = 12 + 16 * static_cast<std::uint64_t>(i);
        const std::uint64_t offset = _file.U32(at + 8), length = _file.U32(at + 12);
        // Each record is tested, even for tables that go unused here, so Find can turn a record
        // into a span without testing it again.
        if (!_file.Has(offset, length)) {
            const std::string tag(reinterpret_cast<const char*>(_file.data + at), 4);
            return Fail("truncated or damaged: table '" + tag + "' lies past the end of the file");
        }
    }
    struct Need {
        const char* tag;
        Table* table;
        std::uint64_t minLength; // 0: optional
    };
    // The minimum lengths cover fixed fields that later stages read with no check of their own:
    // head up to byte 51, hhea up to byte 35, maxp up to byte 5 and cmap up to byte 3. Raise them
    // if a later stage reads further in.
    const Need needs[] = {{"cmap", &_cmap, 4}, {"head", &_head, 54}, {"hhea", &_hhea, 36},
                          {"hmtx", &_hmtx, 4}, {"maxp", &_maxp, 6},  {"loca", &_loca, 2},
                          {"glyf", &_glyf, 1}, {"kern", &_kern, 0},  {"GPOS", &_gpos, 0}};
    for (const Need& need : needs) {
        *need.table = Find(need.tag);
        // The rasteriser takes a table at offset 0 for a missing one.
        if (need.table->found && need.table->span.begin == 0) need.table->found = false;
        // kern and GPOS may be missing or of any length at this point; CheckKern and CheckGpos
        // test both for themselves.
        if (need.minLength == 0) continue;
        if (!need.table->found) {
            if (std::strcmp(need.tag, "glyf") == 0 && Find("CFF ").found)
                return Fail("CFF outlines are not supported, only TrueType");
            return Fail(std::string("no '") + need.tag + "' table");
        }
        if (need.table->span.end - need.table->span.begin < need.minLength)
            return Fail(std::string("table '") + need.tag + "' is too short");
    }
    return true;
}

bool Checker::CheckMetrics() {
    const Span& head = _head.span;
    _report.unitsPerEm = head.U16(head.begin + 18);
    if (_report.unitsPerEm < 16 || _report.unitsPerEm > 16384)
        return Fail("head: units per em " + std::to_string(_report.unitsPerEm) + " outside 16..16384");
    _locFormat = head.U16(head.begin + 50);
    if (_locFormat > 1) return Fail("head: unknown glyph location format " + std::to_string(_locFormat));
    _report.numGlyphs = _maxp.span.U16(_maxp.span.begin + 4);
    if (_report.numGlyphs < 1) return Fail("maxp: no glyphs");
    const std::uint64_t glyphs = static_cast<std::uint64_t>(_report.numGlyphs);
    // One entry more than there are glyphs, because a glyph's end is the next entry's start. With
    // 100 glyphs that is 202 bytes in the short format and 404 in the long one.
    const std::uint64_t locaBytes = (glyphs + 1) * (_locFormat == 0 ? 2 : 4);
    if (!_loca.span.Has(_loca.span.begin, locaBytes)) return Fail("loca: too short for the glyph count");
    const std::uint64_t longMetrics = _hhea.span.U16(_hhea.span.begin + 34);
    if (longMetrics < 1) return Fail("hhea: no horizontal metrics");
    // The first longMetrics glyphs have 4-byte records and the rest 2 bytes each. For 5 glyphs and
    // 3 long metrics that is 4 * 3 + 2 * 2 = 16 bytes. When there are more long metrics than
    // glyphs, only those that belong to a glyph are required.
    const std::uint64_t need =
        4 * std::min(longMetrics, glyphs) + (glyphs > longMetrics ? 2 * (glyphs - longMetrics) : 0);
    if (!_hmtx.span.Has(_hmtx.span.begin, need)) return Fail("hmtx: too short for the glyphs' metrics");
    return true;
}

bool Checker::CheckCmap() {
    const Span& cmap = _cmap.span;
    const std::uint32_t count = cmap.U16(cmap.begin + 2);
    if (!cmap.Has(cmap.begin + 4, 8 * static_cast<std::uint64_t>(count)))
        return Fail("cmap: encoding records past the table's end");
    // The rasteriser uses the last Unicode encoding it recognises.
    std::uint64_t map = 0;
    // There is no early exit, so that a later matching record replaces an earlier one.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = cmap.begin + 4 + 8 * static_cast<std::uint64_t>(i);
        const std::uint16_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            map = cmap.begin + cmap.U32(record + 4);
    }
    // Zero can stand for "none found" because CheckDirectory treats a table at offset 0 as
    // missing, which keeps cmap.begin above 0.
    if (map == 0) return Fail("cmap: no Unicode mapping");
    if (!cmap.Has(map, 4)) return Fail("cmap: the Unicode mapping lies outside the table");
    const std::uint16_t format = cmap.U16(map);
    switch (format) {
    case 0:
        // The map's own length field decides how much must be present, but never less than the 6
        // header bytes.
        if (!cmap.Has(map, std::max<std::uint64_t>(6, cmap.U16(map + 2))))
            return Fail("cmap: format 0 map truncated");
        return true;
    case 6:
        if (!cmap.Has(map, 10) || !cmap.Has(map, 10 + 2 * static_cast<std::uint64_t>(cmap.U16(map + 8))))
            return Fail("cmap: format 6 map truncated");
        return true;
    case 4:
        return CheckCmapFormat4(map);
    case 12:
    case 13:
        // The group count is a full 32-bit value, so it is multiplied by 12 in 64 bits. The header
        // is tested first because the count is read from it.
        if (!cmap.Has(map, 16) || !cmap.Has(map, 16 + 12 * static_cast<std::uint64_t>(cmap.U32(map + 12))))
            return Fail("cmap: format " + std::to_string(format) + " map truncated");
        return true;
    default:
        return Fail("cmap: map format " + std::to_string(format) + " is not supported");
    }
}

// The format 4 lookup steers its binary search by header fields the file is free to get wrong, so
// the search is replayed here for every code point it can be asked, each read checked.
bool Checker::CheckCmapFormat4(std::uint64_t map) {
    const Span& cmap = _cmap.span;
    if (!cmap.Has(map, 14)) return Fail("cmap: format 4 map truncated");
    // The header stores these counts doubled, as byte sizes, hence the halving; entrySelector is a
    // plain step count and is taken as it is.
    const std::uint32_t segcount = cmap.U16(map + 6) >> 1;
    const std::uint32_t searchRange0 = cmap.U16(map + 8) >> 1;
    const std::uint32_t entrySelector0 = cmap.U16(map + 10);
    const std::uint32_t rangeShift = cmap.U16(map + 12) >> 1;
    // The four arrays (end, pad, start, delta, range offset) must be there whole.
    if (!cmap.Has(map + 14, 8 * static_cast<std::uint64_t>(segcount) + 2))
        return Fail("cmap: format 4 segments truncated");
    bool ok = true;
    // A failed read gives 0 and clears ok, which ends both loops below, so the replay needs no
    // error test after each read.
    auto read = [&](std::uint64_t at) -> std::uint32_t {
        if (!cmap.Has(at, 2)) {
            ok = false;
            return 0;
        }
        return cmap.U16(at);
    };
    const std::uint64_t endCount = map + 14;
    // Segment bounds are 16-bit values, so the replay covers 0 to 0xFFFF and no more.
    for (std::uint32_t cp = 0; cp <= 0xFFFF && ok; ++cp) {
        std::uint32_t searchRange = searchRange0, entrySelector = entrySelector0;
        std::uint64_t search = endCount;
        // Example with end codes 0x5A, 0x7A, 0xFFFF, halved searchRange 2, entrySelector 1 and
        // rangeShift 1: for 0x61 the test against 0x7A fails and search steps back to endCount -
        // 2. One pass compares with 0x5A and moves search up to endCount, and the final + 2 gives
        // item 1, the segment that ends at 0x7A.
        if (cp >= read(search + rangeShift * 2)) search += rangeShift * 2;
        search -= 2;
        while (entrySelector && ok) {
            searchRange >>= 1;
            const std::uint32_t end = read(search + searchRange * 2);
            if (cp > end) search += searchRange * 2;
            --entrySelector;
            // From here on every step reads the same place and moves nowhere.
            if (searchRange == 0) break;
        }
        search += 2;
        const std::uint32_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
        // The start codes follow the end codes and a 2-byte pad. With 3 segments the starts begin
        // at map + 22, the deltas at map + 28 and the range offsets at map + 34.
        const std::uint32_t start = read(map + 14 + segcount * 2 + 2 + 2 * item);
        const std::uint32_t last = read(endCount + 2 * item);
        if (cp < start || cp > last) continue;
        const std::uint32_t offset = read(map + 14 + segcount * 6 + 2 + 2 * item);
        // A range offset of 0 means the glyph comes from the delta alone, so the delta is the last
        // read for this code point.
        if (offset == 0) {
            read(map + 14 + segcount * 4 + 2 + 2 * item);
            continue;
        }
        // A range offset counts from its own position in the file. With offset 8 and a code point
        // 3 past the segment's start, the glyph index is read 8 + 6 = 14 bytes after that
        // position. This may land beyond the four arrays, so the extent check above does not cover
        // it.
        read(offset + (cp - start) * 2 + map + 14 + segcount * 6 + 2 + 2 * item);
    }
    if (!ok) return Fail("cmap: format 4 map reads past its table");
    return true;
}

bool Checker::CheckGlyphs() {
    const int n = _report.numGlyphs;
    // The per-glyph arrays must have their full size before the first call, since a composite may
    // refer to a glyph with a higher index than its own.
    _state.assign(static_cast<std::size_t>(n), 0);
    _extent.assign(static_cast<std::size_t>(n), 0.0);
    _height.assign(static_cast<std::size_t>(n), 0);
    _report.vertices.assign(static_cast<std::size_t>(n), 0);
    for (int g = 0; g < n; ++g)
        if (!CheckGlyph(g, 0)) return false;
    return true;
}

bool Checker::CheckGlyph(int glyph, int depth) {
    const auto index = static_cast<std::size_t>(glyph);
    // A glyph already reached as a component is not walked again, so the total work grows with the
    // font's size and not with the number of ways components are shared.
    if (_state[index] == 2) return true;
    // For example, glyph 5 uses 7 and 7 uses 5: the second visit to 5 finds it still in state 1.
    if (_state[index] == 1) return Fail("glyf: glyph " + std::to_string(glyph) + " contains itself");
    if (depth > TrueTypeValidator::kMaxComponentDepth)
        return Fail("glyf: composite glyphs nested deeper than " +
                    std::to_string(TrueTypeValidator::kMaxComponentDepth));
    _state[index] = 1;
    const Span& loca = _loca.span;
    std::uint64_t from = 0, to = 0;
    if (_locFormat == 0) {
        // The short format stores half the byte offset, so a stored 150 means byte 300.
        from = 2 * static_cast<std::uint64_t>(loca.U16(loca.begin + 2 * index));
        to = 2 * static_cast<std::uint64_t>(loca.U16(loca.begin + 2 * index + 2));
    } else {
        from = loca.U32(loca.begin + 4 * index);
        to = loca.U32(loca.begin + 4 * index + 4);
    }
    const Span& glyf = _glyf.span;
    const std::uint64_t glyfLength = glyf.end - glyf.begin;
    if (from > to || to > glyfLength)
        return Fail("loca: glyph " + std::to_string(glyph) + " lies outside the glyf table");
    bool ok = true;
    // Equal offsets mean a glyph without an outline, such as a space. It is valid and keeps the
    // zero extent, height and vertex count from CheckGlyphs, as does a glyph with 0 contours.
    if (from != to) {
        // The span is narrowed to this glyph's own bytes, so a bad count cannot run on into the
        // next glyph unnoticed.
        const Span g{_file.data, glyf.begin + from, glyf.begin + to};
        if (!g.Has(g.begin, 10)) return Fail("glyf: glyph " + std::to_string(glyph) + " truncated");
        if (g.S16(g.begin + 2) > g.S16(g.begin + 6) || g.S16(g.begin + 4) > g.S16(g.begin + 8))
            return Fail("glyf: glyph " + std::to_string(glyph) + " has an inverted bounding box");
        // The count is signed; a negative value marks a composite.
        const int contours = g.S16(g.begin);
        if (contours > 0)
            ok = CheckSimpleGlyph(glyph, g, contours);
        else if (contours < 0)
            ok = CheckCompositeGlyph(glyph, g, depth);
    }
    _state[index] = 2;
    return ok;
}

bool Checker::CheckSimpleGlyph(int glyph, const Span& g, int contours) {
    const std::string name = "glyf: glyph " + std::to_string(glyph);
    const std::uint64_t ends = g.begin + 10;
    // The 2 extra bytes are the instruction length that follows the contour ends.
    if (!g.Has(ends, 2 * static_cast<std::uint64_t>(contours) + 2)) return Fail(name + " truncated");
    // Contour ends must rise; the rasteriser sizes its vertex buffer from the last one alone.
    std::vector<std::uint32_t> contourEnd(static_cast<std::size_t>(contours));
    for (int c = 0; c < contours; ++c) {
        contourEnd[static_cast<std::size_t>(c)] = g.U16(ends + 2 * static_cast<std::uint64_t>(c));
        if (c > 0 && contourEnd[static_cast<std::size_t>(c)] <= contourEnd[static_cast<std::size_t>(c - 1)])
            return Fail(name + ": contour ends do not rise");
    }
    // The ends are indices, so the point count is the last one plus 1. Ends 3 and 7 give 8 points
    // and, with 2 spare vertices per contour, a bound of 12. The limit below is applied before the
    // flags are allocated.
    const std::uint32_t points = contourEnd.back() + 1;
    const std::uint64_t vertices = points + 2 * static_cast<std::uint64_t>(contours);
    if (vertices > TrueTypeValidator::kMaxGlyphVertices) return Fail(name + " has too many points");
    const std::uint64_t instructions = g.U16(ends + 2 * static_cast<std::uint64_t>(contours));
    std::uint64_t at = ends + 2 * static_cast<std::uint64_t>(contours) + 2 + instructions;
    // A count of 0 only asks that the skipped instructions end inside the glyph; the flag loop
    // tests its own bytes.
    if (!g.Has(at, 0)) return Fail(name + ": instructions truncated");
    std::vector<std::uint8_t> flags(points);
    std::uint8_t flag = 0;
    int repeat = 0;
    for (std::uint32_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (!g.Has(at, 1)) return Fail(name + ": point flags truncated");
            flag = g.data[at++];
            // Bit 8 says that the next byte holds the number of further points sharing this flag:
            // a flag with count 3 serves 4 points. Repeats left over after the last point are
            // dropped.
            if (flag & 8) {
                if (!g.Has(at, 1)) return Fail(name + ": point flags truncated");
                repeat = g.data[at++];
            }
        } else {
            --repeat;
        }
        flags[i] = flag;
    }
    double extent = 0.0;
    // All x deltas are stored before the y deltas, so the axis is the outer loop and the read
    // position carries on from one axis to the next.
    for (int axis = 0; axis < 2; ++axis) {
        const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        std::int32_t value = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            // A short delta is one unsigned byte, with sameBit giving its sign: byte 5 is +5 when
            // set and -5 when clear. Without shortBit, a set sameBit repeats the last coordinate
            // and takes no bytes, and a clear one means a signed 16-bit delta.
            if (flags[i] & shortBit) {
                if (!g.Has(at, 1)) return Fail(name + ": coordinates truncated");
                const std::int32_t d = g.data[at++];
                value += (flags[i] & sameBit) ? d : -d;
            } else if (!(flags[i] & sameBit)) {
                if (!g.Has(at, 2)) return Fail(name + ": coordinates truncated");
                value += g.S16(at);
                at += 2;
            }
            // The running sum is cut to 16 bits before it is measured, so a sum of 40000 counts as
            // -25536.
            extent = std::max(extent, std::fabs(static_cast<double>(static_cast<std::int16_t>(value))));
        }
    }
    // A contour that starts off the curve takes its next point as the start; a contour of one
    // such point would make the rasteriser read past the glyph's points.
    std::uint32_t first = 0;
    for (const std::uint32_t end : contourEnd) {
        if (first == end && !(flags[first] & 1)) return Fail(name + ": a contour of one off-curve point");
        first = end + 1;
    }
    _extent[static_cast<std::size_t>(glyph)] = extent;
    _report.vertices[static_cast<std::size_t>(glyph)] = static_cast<int>(vertices);
    return true;
}

// Walks the component records, checks each component first and then combines its vertex count,
// nesting height and extent into this glyph's own.
bool Checker::CheckCompositeGlyph(int glyph, const Span& g, int depth) {
    const std::string name = "glyf: composite glyph " + std::to_string(glyph);
    std::uint64_t at = g.begin + 10;
    std::uint64_t vertices = 0;
    double extent = 0.0;
    bool more = true;
    while (more) {
        if (!g.Has(at, 4)) return Fail(name + " truncated");
        const std::uint16_t flags = g.U16(at);
        const int component = g.U16(at + 2);
        at += 4;
        // With this bit clear the two arguments are point numbers instead of an offset, and the
        // extent computed below would have no meaning.
        if (!(flags & 2)) return Fail(name + ": components placed by matching points are not supported");
        double dx = 0.0, dy = 0.0;
        if (flags & 1) {
            if (!g.Has(at, 4)) return Fail(name + " truncated");
            dx = g.S16(at);
            dy = g.S16(at + 2);
            at += 4;
        } else {
            if (!g.Has(at, 2)) return Fail(name + " truncated");
            // Short offsets are signed bytes, so 0xF6 is -10.
            dx = static_cast<std::int8_t>(g.data[at]);
            dy = static_cast<std::int8_t>(g.data[at + 1]);
            at += 2;
        }
        double m[4] = {1.0, 0.0, 0.0, 1.0};
        // Fixed point with 14 fraction bits: 8192 is 0.5, and the range runs from -2 to just under
        // 2.
        auto f2dot14 = [&](std::uint64_t p) { return g.S16(p) / 16384.0; };
        // At most one transform is read. If several bits are set, the first in this order wins and
        // only its bytes are skipped, which decides where the next record starts.
        if (flags & 8) {
            if (!g.Has(at, 2)) return Fail(name + " truncated");
            m[0] = m[3] = f2dot14(at);
            at += 2;
        } else if (flags & 64) {
            if (!g.Has(at, 4)) return Fail(name + " truncated");
            m[0] = f2dot14(at);
            m[3] = f2dot14(at + 2);
            at += 4;
        } else if (flags & 128) {
            if (!g.Has(at, 8)) return Fail(name + " truncated");
            for (int k = 0; k < 4; ++k)
                m[k] = f2dot14(at + 2 * static_cast<std::uint64_t>(k));
            at += 8;
        }
        more = (flags & 32) != 0;
        // Must come before the recursion, which uses the component number as an array index.
        if (component >= _report.numGlyphs)
            return Fail(name + ": component glyph " + std::to_string(component) + " does not exist");
        if (!CheckGlyph(component, depth + 1)) return false;
        const auto c = static_cast<std::size_t>(component);
        // The depth test in CheckGlyph misses components that were finished earlier, as those
        // return at once. If each glyph uses the one before it, depth stays at 1 while the nesting
        // grows, so the height is counted from the bottom as well.
        const int height = _height[c] + 1;
        if (height > TrueTypeValidator::kMaxComponentDepth)
            return Fail(name + ": components nested deeper than " +
                        std::to_string(TrueTypeValidator::kMaxComponentDepth));
        _height[static_cast<std::size_t>(glyph)] =
            static_cast<std::uint8_t>(std::max<int>(_height[static_cast<std::size_t>(glyph)], height));
        // A component used twice counts twice. Testing the limit after each addition keeps the sum
        // small enough for the int it is stored in.
        vertices += static_cast<std::uint64_t>(_report.vertices[c]);
        if (vertices > TrueTypeValidator::kMaxGlyphVertices) return Fail(name + " has too many points");
        // The rasteriser turns each transformed coordinate into a 16-bit integer; keep every
        // one in range (with room for float rounding).
        const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        const double child = _extent[c];
        // An upper bound that takes the child's largest coordinate on both axes with all signs
        // adding up; the axis scale multiplies the offset too. With a uniform scale of 0.5, child
        // extent 1000 and dx 200 it gives 0.5 * (0.5 * 1000 + 200) = 350.
        const double ex = sx * ((std::fabs(m[0]) + std::fabs(m[2])) * child + std::fabs(dx));
        const double ey = sy * ((std::fabs(m[1]) + std::fabs(m[3])) * child + std::fabs(dy));
        extent = std::max({extent, ex, ey});
        if (extent > 32000.0) return Fail(name + ": a component lands outside the coordinate range");
    }
    _extent[static_cast<std::size_t>(glyph)] = extent;
    _report.vertices[static_cast<std::size_t>(glyph)] = static_cast<int>(vertices);
    return true;
}

bool Checker::CheckKern() {
    if (!_kern.found) return true;
    const Span& kern = _kern.span;
    if (!kern.Has(kern.begin, 4)) return Fail("kern: table too short");
    if (kern.U16(kern.begin + 2) < 1) return true;
    if (!kern.Has(kern.begin, 12)) return Fail("kern: table too short");
    // Only the first subtable is looked at, and any other value here ends the check without
    // reading its pairs.
    if (kern.U16(kern.begin + 8) != 1) return true;
    // Pairs are 6 bytes each and start at byte 18. Even with a count of 0 the table must reach
    // that byte.
    if (!kern.Has(kern.begin + 18, 6 * static_cast<std::uint64_t>(kern.U16(kern.begin + 10))))
        return Fail("kern: pairs past the table's end");
    return true;
}

// Despite its name, maxIndex receives one more than the largest coverage index, so 0 tells
// CheckGpos that no glyph can match.
bool Checker::CheckCoverage(const Span& gpos, std::uint64_t at, std::uint32_t& maxIndex) {
    maxIndex = 0;
    if (!gpos.Has(at, 2)) return Fail("GPOS: coverage table outside the table");
    const std::uint16_t format = gpos.U16(at);
    if (format != 1 && format != 2) return true; // never matches
    if (!gpos.Has(at, 4)) return Fail("GPOS: coverage table truncated");
    const std::uint32_t count = gpos.U16(at + 2);
    if (format == 1) {
        if (!gpos.Has(at + 4, 2 * static_cast<std::uint64_t>(count)))
            return Fail("GPOS: coverage table truncated");
        maxIndex = count;
        return true;
    }
    if (!gpos.Has(at + 4, 6 * static_cast<std::uint64_t>(count)))
        return Fail("GPOS: coverage table truncated");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t r = at + 4 + 6 * static_cast<std::uint64_t>(i);
        const std::uint32_t start = gpos.U16(r), end = gpos.U16(r + 2), first = gpos.U16(r + 4);
        // A range from glyph 10 to 14 whose first index is 3 yields indices 3 to 7, so the bound
        // becomes 3 + 4 + 1 = 8. A reversed range matches nothing and is left out.
        if (end >= start) maxIndex = std::max(maxIndex, first + (end - start) + 1);
    }
    return true;
}

// Tests the array sizes only. A format other than 1 or 2 passes with just its format field read.
bool Checker::CheckClassDef(const Span& gpos, std::uint64_t at) {
    if (!gpos.Has(at, 2)) return Fail("GPOS: class table outside the table");
    const std::uint16_t format = gpos.U16(at);
    if (format == 1) {
        if (!gpos.Has(at, 6) || !gpos.Has(at + 6, 2 * static_cast<std::uint64_t>(gpos.U16(at + 4))))
            return Fail("GPOS: class table truncated");
    } else if (format == 2) {
        if (!gpos.Has(at, 4) || !gpos.Has(at + 4, 6 * static_cast<std::uint64_t>(gpos.U16(at + 2))))
            return Fail("GPOS: class table truncated");
    }
    return true;
}

// Pair kerning as the rasteriser reads it: lookups of type 2, pair formats 1 and 2 with x
// advances only; everything else it skips without reading further.
bool Checker::CheckGpos() {
    if (!_gpos.found) return true;
    const Span& gpos = _gpos.span;
    if (!gpos.Has(gpos.begin, 4)) return Fail("GPOS: table too short");
    if (gpos.U16(gpos.begin) != 1 || gpos.U16(gpos.begin + 2) != 0) return true;
    if (!gpos.Has(gpos.begin, 10)) return Fail("GPOS: table too short");
    // Each offset counts from the structure that holds it: the list from the table's start, a
    // lookup from the list, a pair table from its lookup, and coverage, classes and pair sets from
    // the pair table.
    const std::uint64_t list = gpos.begin + gpos.U16(gpos.begin + 8);
    if (!gpos.Has(list, 2)) return Fail("GPOS: lookup list outside the table");
    const std::uint32_t lookups = gpos.U16(list);
    if (!gpos.Has(list + 2, 2 * static_cast<std::uint64_t>(lookups)))
        return Fail("GPOS: lookup list truncated");
    for (std::uint32_t i = 0; i < lookups; ++i) {
        const std::uint64_t lookup = list + gpos.U16(list + 2 + 2 * static_cast<std::uint64_t>(i));
        if (!gpos.Has(lookup, 6)) return Fail("GPOS: lookup outside the table");
        if (gpos.U16(lookup) != 2) continue;
        const std::uint32_t subtables = gpos.U16(lookup + 4);
        if (!gpos.Has(lookup + 6, 2 * static_cast<std::uint64_t>(subtables)))
            return Fail("GPOS: lookup truncated");
        for (std::uint32_t s = 0; s < subtables; ++s) {
            const std::uint64_t table = lookup + gpos.U16(lookup + 6 + 2 * static_cast<std::uint64_t>(s));
            if (!gpos.Has(table, 4)) return Fail("GPOS: pair table outside the table");
            std::uint32_t coverageEnd = 0;
            if (!CheckCoverage(gpos, table + gpos.U16(table + 2), coverageEnd)) return false;
            // The coverage is checked before the pair format is looked at, so even a pair table
            // that is then skipped must have a readable coverage.
            if (coverageEnd == 0) continue;
            const std::uint16_t format = gpos.U16(table);
            if (format != 1 && format != 2) continue;
            if (!gpos.Has(table, 8)) return Fail("GPOS: pair table truncated");
            // The first glyph carries just an x advance and the second nothing, which fixes the
            // sizes used below: 4 bytes per pair in a set and 2 bytes per class value.
            if (gpos.U16(table + 4) != 4 || gpos.U16(table + 6) != 0) continue;
            if (format == 1) {
                if (!gpos.Has(table, 10)) return Fail("GPOS: pair table truncated");
                // The pair set's offset is read before its index is compared with the count.
                if (!gpos.Has(table + 10, 2 * static_cast<std::uint64_t>(coverageEnd)))
                    return Fail("GPOS: coverage reaches past the pair sets");
                // So is the set's pair count; its pairs only for indices below the count.
                const std::uint32_t sets = gpos.U16(table + 8);
                // With coverageEnd 5 and 3 sets, all five offsets and pair counts must be
                // readable, but only sets 0 to 2 need their pairs present.
                for (std::uint32_t p = 0; p < coverageEnd; ++p) {
                    const std::uint64_t set =
                        table + gpos.U16(table + 10 + 2 * static_cast<std::uint64_t>(p));
                    if (!gpos.Has(set, 2) ||
                        (p < sets && !gpos.Has(set + 2, 4 * static_cast<std::uint64_t>(gpos.U16(set)))))
                        return Fail("GPOS: pair set truncated");
                }
            } else {
                if (!gpos.Has(table, 16)) return Fail("GPOS: class pair table truncated");
                if (!CheckClassDef(gpos, table + gpos.U16(table + 8)) ||
                    !CheckClassDef(gpos, table + gpos.U16(table + 10)))
                    return false;
                // Two 16-bit counts can multiply to almost 2^32, and doubling that needs 64 bits.
                // A grid of 3 by 4 classes takes 24 bytes.
                const std::uint64_t classes =
                    static_cast<std::uint64_t>(gpos.U16(table + 12)) * gpos.U16(table + 14);
                if (!gpos.Has(table + 16, 2 * classes)) return Fail("GPOS: class pair values truncated");
            }
        }
    }
    return true;
}

bool Checker::Run() {
    // The order is required: each stage relies on the spans from CheckDirectory, CheckGlyphs also
    // on the results of CheckMetrics, and a failure stops the rest.
    return CheckDirectory() && CheckMetrics() && CheckCmap() && CheckGlyphs() && CheckKern() && CheckGpos();
}

} // namespace

bool TrueTypeValidator::Check(const unsigned char* data, std::size_t size, Report& report,
                              std::string& error) {
    // Cleared here and again on failure, so a caller does not see values left from an earlier font
    // or from a half-finished check. The error string is written only on failure.
    report = Report{};
    Checker checker(data, size, report);
    if (checker.Run()) return true;
    error = checker.error();
    report = Report{};
    return false;
}

} // namespace Engine
