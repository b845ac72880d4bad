/*
 * Compiles a vertex and a fragment shader, links them and keeps the program's id only when all of
 * it worked. Build passes through Compile for each stage and gathers the driver's messages with
 * InfoLog. After a failed Build the id is 0, so Use then binds no program.
 */
#include "engine/render/gl/GLProgram.h"

#include "engine/render/gl/GL.h"

namespace Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and may be 0; one character is kept at least,
    // and the zeros and line ends are trimmed below.
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// Returns 0 on failure with the stage and its log in error, having deleted the shader itself, so
// the caller owns only a nonzero result.
GLuint Compile(GLenum stage, const char* header, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {header, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool GLProgram::Build(const char* name, const char* header, const char* vertexSource,
                      const char* fragmentSource, std::string& error) {
    // Lets Build be called again without leaking the earlier program.
    Destroy();
    std::string stageError;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexSource, stageError);
    // The fragment stage is skipped when the vertex stage fails, so stageError holds the first
    // failure.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, fragmentSource, stageError) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " " + stageError;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " program: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

void GLProgram::Destroy() {
    if (_program) glDeleteProgram(_program);
    _program = 0;
}

void GLProgram::Use() const {
    glUseProgram(_program);
}

int GLProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_program, name);
}

} // namespace Engine
