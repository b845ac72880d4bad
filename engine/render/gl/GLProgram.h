#pragma once

#include <string>

namespace Engine {

// A linked vertex + fragment shader pair. The sources start without a version line: the line
// given to Build goes first, so one source serves desktop GL 3.3 core and GLES 3.0 / WebGL2.
// Needs a current context. Free it with Destroy while the context is current: the destructor
// leaves GL alone, since the context may already be gone.
class GLProgram {
public:
    GLProgram() = default;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Compiles and links. On failure returns false and puts the compiler's log in `error`.
    bool Build(const char* name, const char* header, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Destroy();

    unsigned id() const { return _program; }
    void Use() const;
    // -1 when the program has no such uniform (or the compiler removed it).
    int Uniform(const char* name) const;

private:
    unsigned _program = 0;
};

} // namespace Engine
