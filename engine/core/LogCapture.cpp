/*
 * Puts itself in place of the log's sink, stores a copy of each entry in arrival order for the
 * query methods to scan, and gives the displaced sink back on destruction.
 */
#include "engine/core/LogCapture.h"

#include <cstdio>

namespace Engine {

LogCapture::LogCapture(bool echo) {
    _previous = Debug::SetSink([this, echo](LogLevel level, std::string_view message) {
        _entries.push_back(Entry{level, std::string(message)});
        // Written straight to stderr, since going through Debug would re-enter this sink.
        if (echo)
            std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                         message.data());
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order of creation, since each puts back the sink it
    // displaced.
    Debug::SetSink(std::move(_previous));
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Entry& e : _entries)
        n += e.level == level;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view message) const {
    int n = 0;
    for (const Entry& e : _entries)
        n += e.level == level && e.message == message;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Entry& e : _entries) {
        if (e.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const Entry& e : _entries) {
        out += ToString(e.level);
        out += ": ";
        out += e.message;
        out += '\n';
    }
    return out;
}

} // namespace Engine
