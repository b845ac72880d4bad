// The smallest browser program the game's download is held against: a WebGL2 context on the
// page's canvas, cleared every animation frame. Built with the game's emscripten settings, so the
// difference in size is what the engine, the library and the game add to the runtime.
#include <GLES3/gl3.h>
#include <emscripten/html5.h>

namespace {

EM_BOOL Frame(double milliseconds, void*) {
    const float shade = static_cast<float>(static_cast<long long>(milliseconds) % 1000) / 1000.0f;
    glClearColor(shade, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return EM_TRUE;
}

} // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
