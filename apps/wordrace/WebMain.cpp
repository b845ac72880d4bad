// The wordrace program in the browser: the page's canvas is the screen, its touches the finger,
// and the browser's animation frames the loop. The page turns its query (?seed=N, ?autoplay=1,
// ?robot-speed=X, ?bench=1) into the command line.

#include "apps/wordrace/Autoplay.h"
#include "apps/wordrace/DebugOverlay.h"
#include "apps/wordrace/DemoOrbit.h"
#include "apps/wordrace/Launch.h"
#include "apps/wordrace/Options.h"
#include "apps/wordrace/RaceConsole.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/core/StartupMarks.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/autoplay/RaceNarrator.h"
#include "game/race/RaceSeed.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Engine;

// JavaScript bodies, which clang-format would mangle.
// clang-format off
EM_JS(void, wordrace_show_error, (const char* message), {
    var text = UTF8ToString(message);
    console.error(text);
    if (Module.showError) Module.showError(text);
});

// A fresh seed from the page's own source of randomness.
EM_JS(unsigned int, wordrace_random_seed, (), {
    var word = new Uint32Array(1);
    crypto.getRandomValues(word);
    return word[0];
});

// The page hides its loading panel once the game has drawn.
EM_JS(void, wordrace_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// The page logs the time of each stage of its start (see index.html).
EM_JS(void, wordrace_stage, (const char* name), {
    if (Module.stage) Module.stage(UTF8ToString(name));
});

// The audio context starts suspended, and browsers let it start only inside a user gesture:
// iOS only there, and touchstart is not one (touchend is), so the OpenAL layer's own resume on
// touchstart never starts sound on a touch-only phone. Every gesture resumes it while it is not
// running (iOS suspends it again on a call or the lock screen), and the console says when it
// runs. Module.audioState() tells the tests where it stands.
EM_JS(void, wordrace_start_audio_on_gesture, (), {
    var context = typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (!context) {
        Module.audioState = function () { return 'none'; };
        console.log('wordrace: no audio here: the game plays silent');
        return;
    }
    Module.audioState = function () { return context.state; };
    function told() {
        if (context.state === 'running') console.log('wordrace: audio running');
    }
    function resume() {
        if (context.state !== 'running') context.resume().catch(function () {});
    }
    context.addEventListener('statechange', told);
    ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (name) {
        document.addEventListener(name, resume, true);
    });
    told();
});
// clang-format on

namespace {

// Everything the page's loop needs between frames; it lives as long as the page.
struct Game {
    Options options;
    WebBackend* backend = nullptr;
    std::unique_ptr<Application> app;
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<RaceConsole> console;
    std::unique_ptr<RaceNarrator> narrator;
    bool firstFrameTold = false;
    bool autoplayOver = false;
};

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Races the page's bench may be asked for: at the desktop's frame cost, under a minute of work.
constexpr int kMaxBenchRaces = 100;
// Work per animation frame for the bench, so the page still draws and answers between slices.
constexpr double kBenchSliceMs = 8.0;

void BenchTick(void* state) {
    auto* bench = static_cast<FrameBench*>(state);
    if (bench->RunSlice(kBenchSliceMs)) return;
    Print(bench->Result());
    emscripten_cancel_main_loop();
    delete bench;
}

// The page's turn of the loop, one per animation frame.
void Tick(void* state) {
    static_cast<Game*>(state)->app->Step();
}

// The page's side of each frame: the robot, the console's lines, and the first frame told.
void SetFrameHooks(Game& game) {
    game.app->SetPauseChanged([](bool paused) {
        char line[80];
        std::snprintf(line, sizeof line,
                      paused ? "wordrace: paused at %.3f s (the tab is hidden)"
                             : "wordrace: resumed at %.3f s",
                      static_cast<double>(Time::time()));
        Print(line);
    });
    game.app->SetBeforeFrame([&game](float seconds) {
        if (game.autoplay && !game.autoplayOver) game.autoplay->BeforeFrame(seconds);
    });
    game.app->SetAfterFrame([&game]() {
        if (game.autoplay && !game.autoplayOver && game.autoplay->AfterFrame()) {
            // The race stays on screen with its window open; the robot's work is done.
            game.autoplayOver = true;
            game.autoplay->Summarise(Print);
        }
        if (game.console) game.console->AfterFrame();
        if (game.narrator) game.narrator->AfterFrame();
        if (!game.firstFrameTold) {
            game.firstFrameTold = true;
            char line[80];
            std::snprintf(line, sizeof line, "wordrace: first frame at %.0f ms", emscripten_get_now());
            Print(line);
            wordrace_stage("first frame");
            wordrace_first_frame();
        }
        return false; // the page's loop runs as long as the page
    });
}

} // namespace

int main(int argc, char** argv) {
    wordrace_stage("main entered");
    StartupMarks::SetListener(wordrace_stage);
    auto* game = new Game(); // never freed: the page's loop uses it until the page goes
    Options& options = game->options;
    if (auto error = Options::Parse(argc, argv, options)) {
        wordrace_show_error(("Word Race cannot start: " + *error).c_str());
        return 2;
    }
    StartupMarks::Mark("options parsed");
    RegisterEngineTypes();
    RegisterGameTypes(); // the library's types too
    TypeRegistry::Register<DemoOrbit>();
    TypeRegistry::Register<DebugOverlay>();
    StartupMarks::Mark("types registered");
    RaceSeed::SetSystemSource([] { return static_cast<std::uint32_t>(wordrace_random_seed()); });
    ChooseSeed(options);

    if (options.bench) {
        // The page has one thread: a bench of many races held it for minutes, and the browser
        // gave up on the tab. It is bounded, and runs a slice of frames per animation frame.
        if (options.races > kMaxBenchRaces) {
            wordrace_show_error(("Word Race cannot start: ?bench=1 plays at most " +
                                 std::to_string(kMaxBenchRaces) +
                                 " races (?races=" + std::to_string(options.races) + " asked)")
                                    .c_str());
            return 2;
        }
        try {
            auto* bench = new FrameBench(options); // freed by its last slice
            emscripten_set_main_loop_arg(BenchTick, bench, 0, EM_FALSE);
        } catch (const AssetError& e) {
            wordrace_show_error((std::string("Word Race cannot start: ") + e.what()).c_str());
            return 1;
        }
        return 0;
    }

    auto backend = std::make_unique<WebBackend>();
    if (!backend->Open()) {
        wordrace_show_error("Word Race cannot draw here: this browser could not start WebGL2.");
        return 1;
    }
    game->backend = backend.get();
    StartupMarks::Mark("WebGL2 opened");
    Print("wordrace: " + backend->description());
    // The application opens the sound device, which the gesture hook needs to find.
    game->app = std::make_unique<Application>(std::move(backend));
    wordrace_start_audio_on_gesture();
    StartupMarks::Mark("audio opened");
    try {
        LoadFirstScene(options);
    } catch (const AssetError& e) {
        wordrace_show_error((std::string("Word Race cannot start: ") + e.what()).c_str());
        return 1;
    }
    DebugOverlay::Install(options.debug);
    char line[160];
    std::snprintf(line, sizeof line, "wordrace: scene \"%s\" loaded (%s)",
                  SceneManager::GetActiveScene().name().c_str(), RaceSeed::Describe().c_str());
    Print(line);
    wordrace_stage("scene loaded");

    WebBackend* page = game->backend;
    game->console = std::make_unique<RaceConsole>(
        Print, [page](Vector2 p) { return page->ScreenToCss(p); }, options.autoplay);
    if (options.autoplay)
        game->autoplay = std::make_unique<Autoplay>(options, Print);
    else
        game->narrator = std::make_unique<RaceNarrator>(Print);
    SetFrameHooks(*game);
    // The browser's animation frames pace the loop; main returns and the page keeps running it.
    emscripten_set_main_loop_arg(Tick, game, 0, EM_FALSE);
    return 0;
}
