#pragma once

// The OpenGL API for the renderer and the backends. The desktop build calls the entry points
// exported by the system's OpenGL library directly (no loader); the browser build uses WebGL2
// through its GLES 3.0 header. Only functions GLES 3.0 also has are used.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
