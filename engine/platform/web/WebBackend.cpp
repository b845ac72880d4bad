/*
 * Runs the game on a page's canvas through Emscripten and WebGL2. Open makes the context, sizes
 * the canvas, starts the renderer and registers browser callbacks that turn touches, mouse and
 * keys into Input events. Those arrive between frames, so PollEvents only follows the canvas size,
 * and the browser itself presents what Render drew. The CSS size and the buffer size kept by
 * UpdateSize are shared by drawing, captures and pointer mapping. The EM_JS functions at the top
 * are the JavaScript halves of the services TakeServices hands out.
 */
#include "engine/platform/web/WebBackend.h"

#include "engine/audio/openal/OpenALAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Screen.h"
#include "engine/render/gl/GL.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/Sharing.h"

#include <emscripten/console.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// The page side of the services. The data folder's mount and its first read from the browser's
// storage happen before main (see WebDataFolder.js); writing back is asked for here.
// The bodies are JavaScript, which clang-format would mangle ("!==" becomes "!= =").
// clang-format off
// A pattern is on, off, on milliseconds (off and the second on 0 for a single pulse). A new
// vibration cuts the one playing short, so a stair's tap waits out a verdict's pattern.
EM_JS(void, wordrace_vibrate, (int on, int off, int again, int tap), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    var now = performance.now();
    if (tap && now < (Module.wordraceVibratingUntil || 0)) return;
    Module.wordraceVibratingUntil = now + on + off + again;
    try { navigator.vibrate(again > 0 ? [on, off, again] : on); } catch (e) {}
});
// The line and a link to the same race on this page's own address: the share sheet where the
// browser has one, else the clipboard. 1: shared, 2: copied, 3: neither is offered.
EM_JS(int, wordrace_share, (const char* text, const char* query), {
    var line = UTF8ToString(text);
    var link = location.origin + location.pathname + '?' + UTF8ToString(query);
    if (navigator.share) {
        // The promise settles long after this function has returned, so a refused or dismissed
        // sheet shows up only as a console warning.
        navigator.share({ text: line, url: link }).catch(function (e) {
            console.warn('[warning] Share: ' + e);
        });
        // Means that the sheet was asked for, not that the player finished sharing.
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        // Writing to the clipboard is asynchronous as well: 2 is returned before the outcome is
        // known, and a refusal reaches only the console.
        navigator.clipboard.writeText(line + ' ' + link).then(function () {
            console.log('share: copied');
        }, function (e) { console.warn('[warning] Share: the clipboard refused the line: ' + e); });
        return 2;
    }
    return 3;
});
// The page puts the function on Module; where it did not, the request does nothing.
EM_JS(void, wordrace_sync_data, (), {
    if (Module.wordraceSyncData) Module.wordraceSyncData();
});
// The page's ?pixel-ratio=, or -1 when it gives none.
EM_JS(double, wordrace_page_pixel_ratio, (), {
    var ratio = Module.maxPixelRatio;
    return typeof ratio === 'number' && isFinite(ratio) && ratio >= 0 ? ratio : -1;
});
// clang-format on

namespace Engine {

namespace {

// About 16.67 ms, the length given to a frame that has no usable predecessor: the first one and
// the first after the page was hidden.
constexpr double kNominalFrameMs = 1000.0 / 60.0;

// Log entries on the console at their own level, so the browser's tools can filter them.
void ConsoleSink(LogLevel level, std::string_view message) {
    // The message is a string_view and need not end in a null, while the console calls take C
    // strings, so the line is built in a std::string.
    std::string line(ToString(level));
    line = "[" + line + "] ";
    line.append(message);
    switch (level) {
    case LogLevel::Info:
        emscripten_console_log(line.c_str());
        break;
    case LogLevel::Warning:
        emscripten_console_warn(line.c_str());
        break;
    case LogLevel::Error:
        emscripten_console_error(line.c_str());
        break;
    }
}

} // namespace

// The browser callbacks, nested so that they may reach the backend's private members. The user
// pointer is the WebBackend that registered them. Returning EM_TRUE stops the browser's own
// handling of the event, and EM_FALSE leaves it to the page.
struct WebBackend::Events {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        InputEvent::Type kind = InputEvent::Type::TouchMove;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            kind = InputEvent::Type::TouchDown;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            kind = InputEvent::Type::TouchUp;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            kind = InputEvent::Type::TouchCancel;
            break;
        default:
            break;
        }
        // The list holds the touches still on the screen as well as those this event is about.
        // With two fingers down and one lifted, only the lifted one is marked as changed, so one
        // TouchUp is queued and the resting finger gets none.
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            InputEvent event{
                kind, self->CssToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY))};
            // The browser keeps a touch's identifier from start to end, which ties its down, move
            // and up events together.
            event.fingerId = static_cast<int>(t.identifier);
            Input::Queue(event);
        }
        // Handled here: no scrolling, zooming or emulated mouse events follow.
        return EM_TRUE;
    }

    // Presses are heard on the canvas, moves and releases on the whole window. _mouseHeld links
    // them, so that a release counts only when its press began on the canvas.
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        const Vector2 at =
            self->CssToScreen(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Other buttons are swallowed without becoming input.
            if (e->button != 0) return EM_TRUE;
            self->_mouseHeld = true;
            // The move goes in ahead of the press at the same point, so the pointer is already
            // there when the press is read.
            Input::Queue({InputEvent::Type::PointerMove, at});
            Input::Queue({InputEvent::Type::PointerDown, at});
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A click elsewhere on the page also ends in a mouseup here; without a held press it
            // is passed over.
            if (e->button != 0 || !self->_mouseHeld) return EM_FALSE;
            self->_mouseHeld = false;
            Input::Queue({InputEvent::Type::PointerUp, at});
            return EM_FALSE;
        default:
            Input::Queue({InputEvent::Type::PointerMove, at});
            return EM_FALSE;
        }
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* /*user*/) {
        // Shortcuts of the browser (reload, tabs, zoom) stay the browser's.
        if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
        // The code names the physical key, so the mapping does not change with the keyboard
        // layout.
        const KeyCode key = KeyFromCode(e->code);
        if (key == KeyCode::None) return EM_FALSE;
        // A repeat is not queued but is still claimed; otherwise holding Space would scroll the
        // page.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
        Input::Queue({type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                      {},
                      key});
        // Space, Tab and the arrows would otherwise scroll or move the focus.
        return EM_TRUE;
    }

    // Only the step from hidden to visible sets _resumed. NextFrameSeconds uses it up once, so the
    // time away does not become one huge frame.
    static EM_BOOL Visibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        const bool hidden = e->hidden != 0;
        if (self->_hidden && !hidden) self->_resumed = true;
        self->_hidden = hidden;
        return EM_FALSE;
    }
};

// Maps the browser's key names: "KeyQ" becomes KeyCode::A + 16 and "Digit7" becomes Alpha0 + 7,
// which needs letters and digits to be unbroken runs in KeyCode. The test for the ending null
// rejects longer names with the same start. A null or unknown name, such as "Numpad7", gives None.
KeyCode WebBackend::KeyFromCode(const char* code) {
    if (!code) return KeyCode::None;
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    static const struct {
        const char* code;
        KeyCode key;
    } named[] = {
        {"Space", KeyCode::Space},
        {"Tab", KeyCode::Tab},
        {"Escape", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::KeypadEnter},
        {"Backspace", KeyCode::Backspace},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
    };
    for (const auto& n : named) {
        if (std::strcmp(code, n.code) == 0) return n.key;
    }
    return KeyCode::None;
}

WebBackend::WebBackend() : WebBackend(Settings{}) {}

// The page's own pixel ratio wins over the setting. A page value of 0 lifts the cap, since
// UpdateSize applies only a positive one, and -1 leaves the setting alone. The buffer side is kept
// at 1 or more because UpdateSize scales by it.
WebBackend::WebBackend(Settings settings) : _settings(std::move(settings)) {
    _settings.maxBufferSide = std::max(1, _settings.maxBufferSide);
    const double page = wordrace_page_pixel_ratio();
    if (page >= 0.0) _settings.maxPixelRatio = page;
}

WebBackend::~WebBackend() {
    Close();
}

// Returns false when there is no WebGL2 context or the renderer does not start. The event handlers
// go on last, so no input arrives for a backend that failed to open.
bool WebBackend::Open() {
    Close();
    // Comes before the context is made, so that a failure below is already logged to the console.
    Debug::SetSink(ConsoleSink);

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE; // the page never shows through the game
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(_settings.canvas.c_str(), &attributes);
    // Emscripten hands out positive handles; zero or a negative value is an error.
    if (context <= 0) {
        Debug::LogError("Page: this browser cannot make a WebGL2 context on " + _settings.canvas);
        return false;
    }
    _context = context;
    emscripten_webgl_make_context_current(context);
    // The canvas gets its pixel size before the renderer starts, and both need the context made
    // current above.
    UpdateSize();
    if (!_renderer.Initialize()) {
        Close();
        return false;
    }
    _description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER));

    // Each handler gets this object as its user pointer, so Close has to take every one of them
    // off before the object goes.
    const char* canvas = _settings.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, Events::Touch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, Events::Touch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, Events::Touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, Events::Touch);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, Events::Mouse);
    // A drag that leaves the canvas still moves and still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Key);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, Events::Visibility);
    // A page opened in a background tab sends no event for being hidden. Reading the state here
    // lets the first showing count as a return from hidden.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        _hidden = visibility.hidden != 0;

    // Negative means that no frame has been timed yet.
    _lastFrameMs = -1.0;
    return true;
}

// None of the closures captures anything, so they do not depend on this object's lifetime.
PlatformServices WebBackend::TakeServices() {
    PlatformServices services;
    services.haptics = [](Haptics::Pattern pattern) {
        switch (pattern) {
        case Haptics::Pattern::LightImpact:
            // The last argument marks a tap, which is dropped while an earlier pattern is still
            // playing.
            wordrace_vibrate(10, 0, 0, 1);
            break;
        case Haptics::Pattern::Success:
            wordrace_vibrate(25, 0, 0, 0);
            break;
        case Haptics::Pattern::Failure:
            // 40 ms on, 60 off and 40 on make 140 ms. A light tap 100 ms into it is dropped, while
            // a Success pulse would cut it short.
            wordrace_vibrate(40, 60, 40, 0);
            break;
        }
    };
    services.sharing = [](const Sharing::Item& item) {
        switch (wordrace_share(item.text.c_str(), item.query.c_str())) {
        case 1:
            return Sharing::Outcome::Shared;
        case 2:
            return Sharing::Outcome::Copied;
        // Takes in the 3 that means neither a share sheet nor a clipboard is offered.
        default:
            return Sharing::Outcome::Failed;
        }
    };
    services.analytics = [](const Analytics::Call& call) {
        // One JSON line for each call, flushed at once so that it does not wait in the output
        // buffer.
        std::printf("%s\n", Analytics::ToJsonLine(call).c_str());
        std::fflush(stdout);
    };
    services.dataPath = "/data";
    services.dataWritten = [] { wordrace_sync_data(); };
    // The page's audio context starts suspended; the OpenAL layer resumes it on the first tap.
    services.audio = OpenALAudioDevice::Open();
    return services;
}

// Without a context there is nothing to undo, since Open stores the handle before it registers a
// handler. Passing a null callback removes a handler; all go before the renderer, so no event
// reaches a backend that is half taken down.
void WebBackend::Close() {
    if (!_context) return;
    const char* canvas = _settings.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    Debug::SetSink(nullptr);
    // The renderer shuts down through the current context, so this one is made current first and
    // destroyed only afterwards.
    emscripten_webgl_make_context_current(_context);
    _renderer.Shutdown();
    emscripten_webgl_destroy_context(_context);
    // Zero makes a second Close do nothing and keeps Render, PollEvents and EndFrame idle.
    _context = 0;
}

// Works out the drawing buffer from the canvas's CSS size and the device pixel ratio, under two
// caps. A 400 x 800 canvas at ratio 3 with a ratio cap of 2 would be 800 x 1600; a side cap of
// 1200 then lowers the ratio to 2 * 1200 / 1600 = 1.5, giving 600 x 1200 and a DPI of 144.
void WebBackend::UpdateSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    // The sizes are tested as "not at least 1" so that a NaN is turned away too.
    if (emscripten_get_element_css_size(_settings.canvas.c_str(), &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        !(cssWidth >= 1.0) || !(cssHeight >= 1.0)) {
        return; // not laid out yet (or collapsed): keep the last size
    }
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0.0) || !std::isfinite(ratio)) ratio = 1.0;
    if (_settings.maxPixelRatio > 0.0) ratio = std::min(ratio, _settings.maxPixelRatio);
    // Both sides shrink by the same ratio, so the picture keeps its shape when the longer one
    // meets the cap.
    const double longer = std::max(cssWidth, cssHeight) * ratio;
    if (longer > _settings.maxBufferSide) ratio *= _settings.maxBufferSide / longer;
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Stored even when the buffer stays the same. Under a side cap of 1200, canvases of 400 x 800
    // and 500 x 1000 can both get 600 x 1200, yet pointer positions scale differently.
    _cssWidth = cssWidth;
    _cssHeight = cssHeight;
    // Setting a canvas's size clears it, even to the same numbers, so this is done only on a real
    // change.
    if (width != _bufferWidth || height != _bufferHeight) {
        emscripten_set_canvas_element_size(_settings.canvas.c_str(), width, height);
        _bufferWidth = width;
        _bufferHeight = height;
        Screen::SetResolution(width, height);
        Screen::SetDpi(static_cast<float>(96.0 * ratio));
    }
}

// Scales CSS units to buffer pixels and flips y, as screen points count from the bottom. With a
// 400 x 800 canvas and an 800 x 1600 buffer, (100, 200) becomes (200, 1600 - 400) = (200, 1200). A
// CSS side of zero uses a scale of 1.
Vector2 WebBackend::CssToScreen(double x, double y) const {
    const double sx = _cssWidth > 0.0 ? _bufferWidth / _cssWidth : 1.0;
    const double sy = _cssHeight > 0.0 ? _bufferHeight / _cssHeight : 1.0;
    return Vector2(static_cast<float>(x * sx), static_cast<float>(_bufferHeight - y * sy));
}

// The inverse of CssToScreen. It flips y before scaling, because the height it subtracts from is
// in buffer pixels: (200, 1200) goes back to (100, (1600 - 1200) / 2) = (100, 200).
Vector2 WebBackend::ScreenToCss(Vector2 screen) const {
    const double sx = _bufferWidth > 0 ? _cssWidth / _bufferWidth : 1.0;
    const double sy = _bufferHeight > 0 ? _cssHeight / _bufferHeight : 1.0;
    return Vector2(static_cast<float>(screen.x * sx), static_cast<float>((_bufferHeight - screen.y) * sy));
}

void WebBackend::PollEvents() {
    // The browser delivers events between animation frames; only the size is read here, so a
    // resize or a turn of the phone shows in the next frame.
    if (_context) UpdateSize();
}

float WebBackend::NextFrameSeconds() {
    const double now = emscripten_get_now();
    // After five minutes in a hidden tab the frame lasts 16.67 ms, not 300 seconds. The clock is
    // restarted below in this case as well, so the frame after it is measured normally.
    double ms = _lastFrameMs < 0.0 || _resumed ? kNominalFrameMs : now - _lastFrameMs;
    _resumed = false;
    _lastFrameMs = now;
    return static_cast<float>(std::max(0.0, ms) / 1000.0);
}

void WebBackend::Render() {
    // Without a context or a usable size the frame is skipped rather than drawn.
    if (!_context || _bufferWidth <= 0 || _bufferHeight <= 0) return;
    emscripten_webgl_make_context_current(_context);
    _renderer.Render(_bufferWidth, _bufferHeight, 0);
}

void WebBackend::EndFrame() {
    // The browser presents the frame when the animation-frame callback returns; captures must be
    // read before that, while the drawing buffer still holds it.
    if (!_context || !ScreenCapture::hasPending() || _bufferWidth <= 0 || _bufferHeight <= 0) return;
    // Four bytes a pixel: 800 x 1600 needs 5,120,000. The vector is kept between captures, so one
    // of the same size allocates nothing new.
    _capture.resize(static_cast<std::size_t>(_bufferWidth) * static_cast<std::size_t>(_bufferHeight) * 4);
    // Framebuffer 0 is the canvas's own drawing buffer, and the renderer may have left another one
    // bound for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Keeps rows free of padding, so the read fills exactly the size given to _capture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _bufferWidth, _bufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, _capture.data());
    ScreenCapture::WritePending(_bufferWidth, _bufferHeight, _capture.data());
}

} // namespace Engine
