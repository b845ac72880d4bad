/*
 * Sends every log entry through one process-wide, replaceable sink: the level calls funnel into
 * Write, which passes the text to whichever callback SetSink installed last, or to the console
 * writer by default.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace Engine {

namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (level == LogLevel::Info) {
        std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
        std::fprintf(out, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
    }
    std::fflush(out);
}

// The function-local static is built on first use, so logging during static initialisation
// elsewhere still finds a sink.
Debug::Sink& CurrentSink() {
    static Debug::Sink sink = DefaultSink;
    return sink;
}

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    CurrentSink()(level, message);
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // Calling an empty function would throw, so it is swapped for the default and Write needs no
    // check.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

} // namespace Engine
