/*
 * Turns the command line into an Options object, or into a message that says what is wrong with
 * it. Parse walks the arguments once from left to right, and an option that takes a value also
 * consumes the argument after it. Numbers go through small strict parsers that accept the whole
 * text or nothing, and the range checks sit with each option. Conflicts between options are
 * checked after the walk, so their order does not matter. On an error the object may already be
 * partly filled, so a caller should use it only when Parse returns nothing.
 */
#include "apps/wordrace/Options.h"

#include "game/race/CalendarDay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Game time a fixed-step run may be given: about 11.6 days, 60 million frames at the fixed step.
constexpr float kMaxSeconds = 1e6f;

// strtol and strtof skip leading spaces and take a sign; a number here starts with a digit (or a
// minus, for the range check to refuse).
bool StartsLikeANumber(const char* text) {
    // The dot lets ".5" through for the float options. An empty text, "+5", " 5", "inf" and "nan"
    // are all refused here.
    return (*text >= '0' && *text <= '9') || *text == '-' || *text == '.';
}

// Reads a whole decimal number and leaves `out` untouched on failure. "12" gives 12; "12x" fails
// because text is left over, and "-" or ".5" because no digits were read.
bool ParseLong(const char* text, long& out) {
    if (!StartsLikeANumber(text)) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number look bad.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return false;
    out = v;
    return true;
}

// 64 bits everywhere: long is 32 bits in the browser build, where it refused half the seeds.
bool ParseInt64(const char* text, long long& out) {
    if (!StartsLikeANumber(text)) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return false;
    out = v;
    return true;
}

// Follows the same rules as ParseLong, but a text such as "-nan" or "-inf" can still come through
// as a float, so callers must write range checks that refuse those too.
bool ParseFloat(const char* text, float& out) {
    if (!StartsLikeANumber(text)) return false;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    if (errno != 0 || end == text || *end != '\0') return false;
    out = v;
    return true;
}

} // namespace

// The defaults and limits in this text are written by hand. They repeat the initial values in
// Options, the checks in Parse and kMaxSeconds, so a change to one of those needs a change here.
const char* Options::Usage() {
    return "usage: wordrace [--offscreen | --headless] [--autoplay [--robot-speed X] [--robot-mistakes P] "
           "[--races N]]\n"
           "                [--difficulty easy|normal|hard] [--seed N | --daily [DATE]] [--frames N] "
           "[--seconds S] [--bench]\n"
           "                [--width W --height H] [--screenshot PATH] [--scene NAME] [--assets DIR] "
           "[--debug]\n"
           "                [--fps N] [--show settings|stats|pause|help] [--large-text]\n"
           "  (default)        a window when there is a display, else a headless run\n"
           "  --offscreen      render without a display (EGL), at a fixed frame step\n"
           "  --headless       run without a window or drawing\n"
           "  --autoplay       let the robot player play the race through the touch input\n"
           "  --robot-speed X  the robot's pace (default 1, an average new player; 2 is twice as fast)\n"
           "  --robot-mistakes P  chance from 0 to 1 that a try is a slip (default 0.2)\n"
           "  --races N        autoplay: play N races back to back, restarting from the window (default 1)\n"
           "  --difficulty D   easy, normal or hard: how fast the bots guess (default normal)\n"
           "  --seed N         play the race of seed N, every race (default: a fresh seed each race)\n"
           "  --daily [DATE]   play the daily race of DATE (YYYY-MM-DD, UTC), today when no date\n"
           "  --bench          play the seeded autoplay race without drawing, as fast as possible,\n"
           "                   and print the mean cost of a frame (with --frames, of exactly N frames)\n"
           "  --frames N       stop after N frames\n"
           "  --seconds S      stop a headless or offscreen run after S seconds of game time\n"
           "                   (default 10; with --autoplay 400 per race; at most 1000000;\n"
           "                   not with --frames)\n"
           "  --width W        screen width in pixels (default 540; headless 1080)\n"
           "  --height H       screen height in pixels (default 960; headless 1920)\n"
           "  --screenshot P   write the last frame to the PNG file P (window or offscreen)\n"
           "  --fps N          window: at most N frames per second (default: the display's rate,\n"
           "                   or 60; 0: no limit)\n"
           "  --show PANEL     open the settings, stats or how-to-play panel at the start, or pause the\n"
           "                   race once it runs (with --autoplay), so a screenshot shows it\n"
           "  --scene NAME     scene of the build list by name, or a scene file path under the asset folder\n"
           "  --assets DIR     asset folder (default: $WORDRACE_ASSETS or the source tree's assets/)\n"
           "  --large-text     draw every text at the large text size (as the Settings panel's\n"
           "                   choice does; autoplay runs too)\n"
           "  --debug          show the frame rate and debug shapes (F3 switches them at any time)\n";
}

std::optional<std::string> Options::Parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Moves `i` on to the next argument and returns it, or returns null when there is none.
        // Another option is taken as a value as well: in "--frames --debug" the number parser gets
        // "--debug" and refuses it.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (!std::strcmp(a, "--headless")) {
            out.display = Display::Headless;
        } else if (!std::strcmp(a, "--offscreen")) {
            out.display = Display::Offscreen;
        } else if (!std::strcmp(a, "--autoplay")) {
            out.autoplay = true;
        } else if (!std::strcmp(a, "--bench")) {
            out.bench = true;
        } else if (!std::strcmp(a, "--debug")) {
            out.debug = true;
        } else if (!std::strcmp(a, "--large-text")) {
            out.largeText = true;
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            // Parsing goes on after this, so a bad option later in the line still returns its
            // error.
            out.help = true;
        } else if (!std::strcmp(a, "--seed")) {
            const char* v = value(a);
            long long seed = 0;
            // The range is checked before the cast to 32 bits, where 4294967296 would wrap around
            // to seed 0.
            if (!v || !ParseInt64(v, seed) || seed < 0 || seed > 0xFFFFFFFFLL)
                return std::string("--seed needs a number from 0 to 4294967295");
            out.seed = static_cast<std::uint32_t>(seed);
            out.seedGiven = true;
        } else if (!std::strcmp(a, "--daily")) {
            out.daily = true;
            // The date is optional, so the next argument is looked at before it is consumed. In
            // "--daily --races 3" the dash marks a new option, which is left for the next turn of
            // the loop, and the empty date then means today.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                std::string problem;
                if (!CalendarDay::Parse(argv[i + 1], problem))
                    return "--daily needs a date written YYYY-MM-DD, or nothing for today: " + problem;
                // Only the text is kept; ChooseSeed parses it again, which is why it has to pass
                // the check here first.
                out.dailyDate = argv[++i];
            }
        } else if (!std::strcmp(a, "--frames")) {
            const char* v = value(a);
            // 0 is refused because in `frames` it stands for no frame limit.
            if (!v || !ParseLong(v, out.frames) || out.frames < 1)
                return std::string("--frames needs a positive number");
        } else if (!std::strcmp(a, "--seconds")) {
            const char* v = value(a);
            // Written as !(x > 0) rather than x <= 0, because each comparison with NaN is false
            // and x <= 0 would let NaN pass. The other float options use the same form.
            if (!v || !ParseFloat(v, out.maxSeconds) || !(out.maxSeconds > 0) || out.maxSeconds > kMaxSeconds)
                return std::string("--seconds needs a number above 0 (and at most 1000000)");
            // maxSeconds starts at 10, so its value alone cannot show whether the option was
            // given; the conflict check at the end needs to know.
            out.secondsGiven = true;
        } else if (!std::strcmp(a, "--robot-speed")) {
            const char* v = value(a);
            if (!v || !ParseFloat(v, out.robotSpeed) || !(out.robotSpeed > 0) || out.robotSpeed > 100)
                return std::string("--robot-speed needs a number above 0 (and at most 100)");
        } else if (!std::strcmp(a, "--robot-mistakes")) {
            const char* v = value(a);
            if (!v || !ParseFloat(v, out.robotMistakes) || !(out.robotMistakes >= 0) || out.robotMistakes > 1)
                return std::string("--robot-mistakes needs a number from 0 to 1");
        } else if (!std::strcmp(a, "--races")) {
            const char* v = value(a);
            // Read as a long and narrowed only after the range check, so the cast to int cannot
            // lose anything. The pixel sizes and --fps do the same.
            long races;
            if (!v || !ParseLong(v, races) || races < 1 || races > 1000000)
                return std::string("--races needs a positive number");
            out.races = static_cast<int>(races);
        } else if (!std::strcmp(a, "--difficulty")) {
            const char* v = value(a);
            // A missing value and an unknown name both end up as an empty level, so one message
            // serves for the two.
            const std::optional<Difficulty::Level> level = v ? Difficulty::Parse(v) : std::nullopt;
            if (!level) return std::string("--difficulty needs easy, normal or hard");
            out.difficulty = *level;
            out.difficultyGiven = true;
        } else if (!std::strcmp(a, "--width") || !std::strcmp(a, "--height")) {
            const char* v = value(a);
            long pixels;
            if (!v || !ParseLong(v, pixels) || pixels < 1 || pixels > 16384)
                return std::string(a) + " needs a number of pixels from 1 to 16384";
            // Both options share the parsing, and the reference picks the member to write. Giving
            // only one of them leaves the other at 0, the backend's default.
            int& size = !std::strcmp(a, "--width") ? out.width : out.height;
            size = static_cast<int>(pixels);
        } else if (!std::strcmp(a, "--screenshot")) {
            const char* v = value(a);
            // An empty path is refused because an empty member means that no screenshot was asked
            // for. The scene and the asset folder follow the same rule, with empty meaning their
            // default.
            if (!v || !*v) return std::string("--screenshot needs a file name");
            out.screenshot = v;
        } else if (!std::strcmp(a, "--fps")) {
            const char* v = value(a);
            long fps;
            // 0 is a real choice here, no limit, so "not given" is kept apart as -1, a value the
            // command line cannot set.
            if (!v || !ParseLong(v, fps) || fps < 0 || fps > 1000)
                return std::string("--fps needs a number of frames per second from 0 (no limit) to 1000");
            out.fps = static_cast<int>(fps);
        } else if (!std::strcmp(a, "--show")) {
            const char* v = value(a);
            // strcmp returns 0 on a match, so the value is refused only when all four comparisons
            // differ.
            if (!v || (std::strcmp(v, "settings") && std::strcmp(v, "pause") && std::strcmp(v, "help") &&
                       std::strcmp(v, "stats")))
                return std::string("--show needs settings, stats, pause or help");
            out.show = v;
        } else if (!std::strcmp(a, "--scene")) {
            const char* v = value(a);
            if (!v || !*v) return std::string("--scene needs a scene name");
            out.scene = v;
        } else if (!std::strcmp(a, "--assets")) {
            const char* v = value(a);
            if (!v || !*v) return std::string("--assets needs a folder");
            out.assets = v;
        } else {
            return std::string("unknown option \"") + a + "\"";
        }
    }
    // Both decide the seed, and ChooseSeed looks at the daily option first, so a given seed would
    // be ignored.
    if (out.seedGiven && out.daily) return std::string("--seed and --daily cannot be given together");
    // Each sets when the run stops; with both, one would be dropped without a word.
    if (out.frames > 0 && out.secondsGiven)
        return std::string("--frames and --seconds cannot be given together");
    return std::nullopt;
}
