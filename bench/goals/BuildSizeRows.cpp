// The browser download: wordrace.wasm and wordrace.js as gzip -9 sends them, held against a
// minimal WebGL2 program (bench/web) built with the same emscripten settings, and the data file
// against a limit of its own. Without the browser
// build (no emscripten, or `make web` not run) the rows say so and are not counted.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace Goals {
namespace {

constexpr double kLimitBytes = 350'000.0;
constexpr double kDataLimitBytes = 250'000.0;

// The gzip -9 size of a file, or -1 when it cannot be read.
double GzipBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return -1.0;
    std::string quoted = "'";
    for (const char c : file.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    // -n leaves the name and time out of the header, as a web server's gzip does.
    FILE* pipe = popen(("gzip -9 -n -c " + quoted).c_str(), "r");
    if (!pipe) return -1.0;
    char buffer[65536];
    double bytes = 0.0;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes += static_cast<double>(n);
    return pclose(pipe) == 0 ? bytes : -1.0;
}

// wasm + js of one build, or -1 when either is missing.
double Download(const std::filesystem::path& folder, const std::string& name) {
    const double wasm = GzipBytes(folder / (name + ".wasm"));
    const double js = GzipBytes(folder / (name + ".js"));
    return wasm < 0.0 || js < 0.0 ? -1.0 : wasm + js;
}

} // namespace

void BuildSizeRows() {
    const std::string figure = "browser download, wordrace.wasm + .js, gzip -9";
    const double game = Download(WORDRACE_WEB_DIR, "wordrace");
    const double peer = Download(WORDRACE_WEB_PEER_DIR, "minimal_webgl");
    const std::string against = peer < 0.0 ? "minimal WebGL2 loop not built" : "minimal WebGL2 loop";
    if (game < 0.0) {
        AddSkipped({figure, against, 0.0, 0.0, "B", "<= 350 KB", false},
                   std::string("not built (make web writes ") + WORDRACE_WEB_DIR + ")");
        return;
    }
    Add({figure, against, game, peer < 0.0 ? 0.0 : peer, "B", "<= 350 KB", game <= kLimitBytes});

    // The assets (word lists, scene, font) come as a file of their own, fetched beside the code.
    const std::string dataFigure = "browser download, wordrace.data, gzip -9";
    const double data = GzipBytes(std::filesystem::path(WORDRACE_WEB_DIR) / "wordrace.data");
    if (data < 0.0)
        AddSkipped({dataFigure, "limit 250 KB", 0.0, 0.0, "B", "<= 250 KB", false},
                   std::string("not built (make web writes ") + WORDRACE_WEB_DIR + ")");
    else
        Add({dataFigure, "limit 250 KB", data, 0.0, "B", "<= 250 KB", data <= kDataLimitBytes});
}

} // namespace Goals
