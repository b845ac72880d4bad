// Any bytes as the game's font. Two checks: the atlas is built from them the way the renderer
// builds it (at a small size, so that each run stays quick), and, when the font checker takes
// them, every glyph of the font goes through the rasteriser's readers (outline, box, metrics,
// kerning with its neighbours) and code points across Unicode through its character map: the
// checker's promise is that none of these reads leaves the file.
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TrueTypeValidator.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_font: %s\n", what);
    std::abort();
}

void WalkGlyphs(const std::vector<unsigned char>& bytes, const Engine::TrueTypeValidator::Report& report) {
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, bytes.data(), 0)) return;
    const int glyphs = std::min(report.numGlyphs, 4096);
    for (int g = 0; g < glyphs; ++g) {
        stbtt_vertex* vertices = nullptr;
        const int n = stbtt_GetGlyphShape(&info, g, &vertices);
        if (n > report.vertices[static_cast<std::size_t>(g)])
            Fail("an outline has more vertices than checked");
        stbtt_FreeShape(&info, vertices);
        int a = 0, b = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&info, g, &a, &b);
        stbtt_GetGlyphBox(&info, g, &x0, &y0, &x1, &y1);
        stbtt_GetGlyphKernAdvance(&info, g, (g + 1) % glyphs);
        stbtt_GetGlyphKernAdvance(&info, (g + 1) % glyphs, g);
    }
    for (std::uint32_t cp = 0; cp < 0x110000; cp += cp < 0x300 ? 1 : 0x1F1)
        stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An owned copy: the sanitizer then sees a read one byte past the file.
    const std::vector<unsigned char> bytes(data, data + size);
    Engine::TrueTypeValidator::Report report;
    std::string error;
    if (Engine::TrueTypeValidator::Check(bytes.data(), bytes.size(), report, error)) {
        if (report.vertices.size() != static_cast<std::size_t>(report.numGlyphs))
            Fail("report of the wrong size");
        WalkGlyphs(bytes, report);
    } else if (error.empty()) {
        Fail("a refusal without a reason");
    }

    Engine::FontAtlas atlas(8.0f);
    std::string atlasError;
    const bool built = atlas.Build(std::string(reinterpret_cast<const char*>(data), size), atlasError);
    if (built && !error.empty()) Fail("the atlas took a font the checker refused");
    if (!built) {
        if (atlasError.empty()) Fail("the atlas refused without a reason");
        return 0;
    }
    for (std::uint32_t cp : {0x41u, 0x3Fu, 0xE9u, 0x3A9u, 0x20ACu, 0xFFFDu, 0xFFFFu, 0x1F600u, 0x10FFFFu}) {
        const Engine::FontAtlas::Glyph& g = atlas.Find(cp);
        if (g.visible && (g.u0 < 0.0f || g.u1 > 1.0f || g.v0 < 0.0f || g.v1 > 1.0f))
            Fail("a glyph outside the atlas");
    }
    atlas.Kerning('A', 'V');
    int first = 0, end = 0;
    if (atlas.TakeChangedRows(first, end) && (first < 0 || end > atlas.height() || first >= end))
        Fail("changed rows outside the atlas");
    return 0;
}
