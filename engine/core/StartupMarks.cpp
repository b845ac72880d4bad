/*
 * Holds one listener for the whole program and passes each mark straight to it.
 */
#include "engine/core/StartupMarks.h"

namespace Engine {

namespace {
StartupMarks::Listener listening = nullptr;
}

void StartupMarks::SetListener(Listener listener) {
    listening = listener;
}

void StartupMarks::Mark(const char* name) {
    if (listening) listening(name);
}

} // namespace Engine
