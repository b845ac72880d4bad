// Fonts as hostile files: the shipped font and fonts made here, damaged in the ways that made the
// rasteriser read out of bounds or recurse. Each damaged font is refused with one reason, or, where
// only one glyph is unusable, drawn with '?' in its place. No GL here.
#include "engine/assets/AssetDatabase.h"
#include "engine/render/gl/FontAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {

void Put16(std::string& s, int v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<int>(v >> 16));
    Put16(s, static_cast<int>(v & 0xFFFF));
}
void Set16(std::string& s, std::size_t at, int v) {
    s[at] = static_cast<char>((v >> 8) & 0xFF);
    s[at + 1] = static_cast<char>(v & 0xFF);
}

// A closed square outline of on-curve points, `contours` times, as a simple glyph.
std::string Square(int size = 600, int contours = 1) {
    std::string g;
    Put16(g, contours);
    for (int v : {0, 0, size, size})
        Put16(g, v);
    for (int c = 0; c < contours; ++c)
        Put16(g, 4 * c + 3);
    Put16(g, 0); // no instructions
    for (int i = 0; i < 4 * contours; ++i)
        g += '\x01'; // on the curve, 16-bit x and y
    for (int c = 0; c < contours; ++c)
        for (int dx : {c == 0 ? 0 : -size, size, 0, -size})
            Put16(g, dx);
    for (int c = 0; c < contours; ++c)
        for (int dy : {0, 0, size, 0})
            Put16(g, dy);
    return g;
}

// A composite glyph of one component, placed by an offset.
std::string Composite(int component, int flags = 1 | 2, int dx = 10, int dy = 10) {
    std::string g;
    Put16(g, -1);
    for (int v : {0, 0, 600, 600})
        Put16(g, v);
    Put16(g, flags);
    Put16(g, component);
    Put16(g, dx);
    Put16(g, dy);
    return g;
}

// The smallest font the atlas takes: '?' is glyph 1, 'A' glyph 2, the rest of printable ASCII
// maps to glyph 0 (empty). The fields are there to be damaged.
struct TinyFont {
    std::vector<std::string> glyphs{std::string(), Square(), Composite(1)};
    int unitsPerEm = 1000;
    int numGlyphs = -1; // -1: the glyph count
    int longMetrics = -1;
    int cmapFormat = 6;

    std::string Bytes() const {
        const int glyphCount = static_cast<int>(glyphs.size());
        std::string glyf, loca, hmtx, cmap, head(54, '\0'), hhea(36, '\0'), maxp;
        for (const std::string& g : glyphs) {
            Put32(loca, static_cast<std::uint32_t>(glyf.size()));
            glyf += g;
            Put16(hmtx, 700);
            Put16(hmtx, 0);
        }
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        Put16(cmap, 0);
        Put16(cmap, 1);
        Put16(cmap, 3);
        Put16(cmap, 1);
        Put32(cmap, 12);
        Put16(cmap, cmapFormat);
        Put16(cmap, 10 + 2 * 95);
        Put16(cmap, 0);
        Put16(cmap, 32);
        Put16(cmap, 95);
        for (int c = 32; c < 127; ++c)
            Put16(cmap, c == '?' ? 1 : c == 'A' ? 2 : 0);
        Set16(head, 18, unitsPerEm);
        Set16(head, 50, 1); // 32-bit glyph locations
        Set16(hhea, 4, 800);
        Set16(hhea, 6, -200);
        Set16(hhea, 34, longMetrics < 0 ? glyphCount : longMetrics);
        Put32(maxp, 0x00005000);
        Put16(maxp, numGlyphs < 0 ? glyphCount : numGlyphs);

        const std::pair<const char*, const std::string*> tables[] = {
            {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
            {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}};
        const int n = static_cast<int>(std::size(tables));
        std::string out;
        Put32(out, 0x00010000);
        Put16(out, n);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        std::uint32_t offset = 12 + 16 * n;
        std::string body;
        for (const auto& [tag, table] : tables) {
            out += tag;
            Put32(out, 0);
            Put32(out, offset + static_cast<std::uint32_t>(body.size()));
            Put32(out, static_cast<std::uint32_t>(table->size()));
            body += *table;
            while (body.size() % 4)
                body += '\0';
        }
        return out + body;
    }
};

std::string ShippedFont() {
    return AssetDatabase::ReadFile("fonts/DejaVuSans-Bold.ttf");
}

// The shipped font cut to printable ASCII the way the browser build cuts it (a fuzz seed).
std::string BrowserSubset() {
    std::ifstream in("tests/fuzz/corpus/font/web_ascii.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where a table of the font starts, from its directory.
std::size_t TableOffset(const std::string& font, const char* tag) {
    const auto u8 = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(font[i]));
    };
    const std::size_t count = u8(4) << 8 | u8(5);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * i;
        if (font.compare(at, 4, tag) == 0)
            return u8(at + 8) << 24 | u8(at + 9) << 16 | u8(at + 10) << 8 | u8(at + 11);
    }
    return 0;
}

} // namespace

TEST(FontAtlasTest, TheShippedFontItsBrowserSubsetAndTheTinyFontAreTaken) {
    const std::string subset = BrowserSubset();
    ASSERT_GT(subset.size(), 1000u);
    for (const std::string& bytes : {ShippedFont(), subset, TinyFont{}.Bytes()}) {
        FontAtlas atlas;
        std::string error;
        ASSERT_TRUE(atlas.Build(bytes, error)) << error;
        EXPECT_TRUE(atlas.Find('?').visible);
        EXPECT_TRUE(atlas.Find('A').visible); // a composite glyph in the tiny font
        EXPECT_GT(atlas.Find('A').advance, 0.0f);
    }
}

TEST(FontAtlasTest, DamagedTinyFontsAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        void (*damage)(TinyFont&);
        const char* reason;
    };
    const Case cases[] = {
        {"composite containing itself", [](TinyFont& f) { f.glyphs[2] = Composite(2); }, "contains itself"},
        {"components nested 12 deep, deepest first",
         [](TinyFont& f) {
             for (int i = 0; i < 12; ++i)
                 f.glyphs.push_back(Composite(static_cast<int>(f.glyphs.size()) - 1));
         },
         "nested deeper"},
        {"component past the glyph count", [](TinyFont& f) { f.glyphs[2] = Composite(400); },
         "does not exist"},
        {"component placed by matching points", [](TinyFont& f) { f.glyphs[2] = Composite(1, 1); },
         "matching points"},
        {"component scaled out of the coordinate range",
         [](TinyFont& f) { f.glyphs[2] = Composite(1, 1 | 2 | 8, 32000, 0) + std::string("\x7f\xff", 2); },
         "coordinate range"},
        {"component record cut short", [](TinyFont& f) { f.glyphs[2].resize(f.glyphs[2].size() - 3); },
         "truncated"},
        {"contour ends that fall",
         [](TinyFont& f) {
             f.glyphs[1] = Square(600, 2);
             Set16(f.glyphs[1], 10, 6);
             Set16(f.glyphs[1], 12, 5);
         },
         "do not rise"},
        {"a contour of one off-curve point",
         [](TinyFont& f) {
             std::string g;
             Put16(g, 1);
             for (int v : {0, 0, 10, 10})
                 Put16(g, v);
             Put16(g, 0);
             Put16(g, 0);
             g += '\x00';
             Put16(g, 5);
             Put16(g, 5);
             f.glyphs[1] = g;
         },
         "one off-curve point"},
        {"coordinates cut short", [](TinyFont& f) { f.glyphs[1].resize(f.glyphs[1].size() - 2); },
         "truncated"},
        {"point flags repeating past the glyph",
         [](TinyFont& f) {
             f.glyphs[1] = Square();
             f.glyphs[1][14] = '\x09'; // repeat, and the count is the next byte
             f.glyphs[1].resize(15);
         },
         "truncated"},
        {"an inverted bounding box", [](TinyFont& f) { Set16(f.glyphs[1], 2, 900); }, "inverted"},
        {"too many points", [](TinyFont& f) { Set16(f.glyphs[1], 10, 60000); }, "too many points"},
        {"units per em of 1", [](TinyFont& f) { f.unitsPerEm = 1; }, "units per em"},
        {"more glyphs than locations", [](TinyFont& f) { f.numGlyphs = 60000; }, "loca"},
        {"no horizontal metrics", [](TinyFont& f) { f.longMetrics = 0; }, "hhea"},
        {"an unsupported cmap format", [](TinyFont& f) { f.cmapFormat = 2; }, "not supported"},
    };
    for (const Case& c : cases) {
        TinyFont font;
        c.damage(font);
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Build(font.Bytes(), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(atlas.ready()) << c.name;
    }
}

TEST(FontAtlasTest, AGlyphTooLargeToBakeIsDrawnAsTheFallback) {
    TinyFont font;
    font.glyphs[2] = Square(30000); // 1200 atlas pixels a side at this size
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Build(font.Bytes(), error)) << error;
    const FontAtlas::Glyph& a = atlas.Find('A');
    const FontAtlas::Glyph& q = atlas.Find('?');
    EXPECT_EQ(a.u0, q.u0);
    EXPECT_EQ(a.v0, q.v0);

    font.glyphs[1] = Square(30000); // and the fallback itself: refused whole
    EXPECT_FALSE(atlas.Build(font.Bytes(), error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(FontAtlasTest, EveryTruncationOfTheShippedFontIsRefused) {
    const std::string font = ShippedFont();
    std::vector<std::size_t> lengths = {0, 1, 11, 12, 100, 300};
    for (int i = 1; i < 64; ++i)
        lengths.push_back(font.size() * static_cast<std::size_t>(i) / 64);
    lengths.push_back(font.size() - 2); // the last byte is padding
    for (const std::size_t length : lengths) {
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Build(font.substr(0, length), error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

TEST(FontAtlasTest, DamagedLookupTablesOfTheShippedFontAreRefused) {
    const std::string font = ShippedFont();
    struct Case {
        const char* table;
        std::size_t field;
        int value;
        const char* reason;
    };
    // The shipped font maps Unicode twice, by format 12 (which the rasteriser prefers, being
    // listed last) and format 4 (what the browser's subset keeps). Its records other than the
    // Windows BMP one are turned into Mac records, which are not read, to reach format 4.
    std::string bmpOnly = font;
    const std::size_t cmap = TableOffset(font, "cmap");
    ASSERT_NE(cmap, 0u);
    const auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(font[at]) << 8 |
                                static_cast<unsigned char>(font[at + 1]));
    };
    std::size_t map = 0;
    for (int r = 0; r < u16(cmap + 2); ++r) {
        const std::size_t rec = cmap + 4 + 8 * static_cast<std::size_t>(r);
        if (u16(rec) == 3 && u16(rec + 2) == 1)
            map = static_cast<std::size_t>(u16(rec + 6)) | static_cast<std::size_t>(u16(rec + 4)) << 16;
        else
            Set16(bmpOnly, rec, 1);
    }
    ASSERT_NE(map, 0u);
    ASSERT_EQ(u16(cmap + map), 4);
    {
        FontAtlas atlas;
        std::string error;
        ASSERT_TRUE(atlas.Build(bmpOnly, error)) << error;
        EXPECT_TRUE(atlas.Find(0x20ACu).visible); // the euro sign, through format 4
    }
    const Case cases[] = {
        {"cmap", map + 12, 0xFFFE, "format 4"}, // rangeShift sends the search past the map
        {"cmap", map + 8, 0xFFFE, "format 4"},  // a search range past the map
        {"cmap", map + 6, 0xFFFE, "format 4"},  // 32767 segments
        {"hhea", 34, 0, "hhea"},                // no metrics at all
        {"maxp", 4, 0xFFFF, "loca"},            // more glyphs than locations
        {"head", 50, 7, "location format"},
        {"GPOS", 8, 0xFFF0, "GPOS"}, // the lookup list off the table
    };
    for (const Case& c : cases) {
        std::string damaged = bmpOnly;
        const std::size_t table = TableOffset(font, c.table);
        ASSERT_NE(table, 0u) << c.table;
        Set16(damaged, table + c.field, c.value);
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Build(damaged, error)) << c.table << " " << c.field;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.table << " " << c.field << ": " << error;
    }
}

// Random damage cannot be told what to expect, only that it is read safely (the sanitizer build
// fails at the first stray read) and that a refusal says why.
TEST(FontAtlasTest, FlippedBytesAreReadSafely) {
    const std::string font = ShippedFont();
    std::mt19937 random(12);
    int refused = 0;
    for (int trial = 0; trial < 24; ++trial) {
        std::string damaged = font;
        // Most of the file is glyph outlines; aim half the flips at the first 4 KB, where the
        // directory and the lookup tables are.
        for (int k = 0; k < 4; ++k) {
            const std::size_t span = k % 2 ? damaged.size() : std::min<std::size_t>(4096, damaged.size());
            damaged[random() % span] ^= static_cast<char>(1 + random() % 255);
        }
        FontAtlas atlas;
        std::string error;
        if (!atlas.Build(damaged, error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
            continue;
        }
        for (std::uint32_t c : {0x41u, 0xE9u, 0x3A9u, 0x20ACu, 0x1F600u})
            atlas.Find(c);
    }
    EXPECT_GT(refused, 0);
}
