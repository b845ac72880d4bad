#pragma once

#include "engine/core/Debug.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Records every log entry while alive and keeps them from the default output; restores the
// previous sink when it goes away. Captures nest.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    // With `echo`, entries are also written to stderr (handy while debugging a test).
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    void Clear() { _entries.clear(); }

    // Number of entries at a level, or with exactly this text at that level.
    int Count(LogLevel level) const;
    int Count(LogLevel level, std::string_view message) const;
    bool Contains(std::string_view fragment) const;
    // All entries as "level: text" lines, for assertion messages.
    std::string Dump() const;

private:
    std::vector<Entry> _entries;
    Debug::Sink _previous;
};

} // namespace Engine
