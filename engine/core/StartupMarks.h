#pragma once

namespace Engine {

// Named points of the program's start (options read, scene parsed, components awake, ...), told to
// whoever listens: the page logs each with its time, so a slow start in one browser shows where
// it went. With no listener a mark costs a test of one pointer.
class StartupMarks {
public:
    using Listener = void (*)(const char* name);
    static void SetListener(Listener listener);
    static void Mark(const char* name);
};

} // namespace Engine
