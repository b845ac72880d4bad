/*
 * Counts light impacts and forwards them to an optional handler, all through state shared by the
 * whole process.
 */
#include "engine/services/Haptics.h"

namespace Engine {

namespace {
int g_count = 0;
bool g_enabled = true;
std::function<void()> g_handler;
} // namespace

void Haptics::LightImpact() {
    if (!g_enabled) return;
    // Counted before the handler runs, so a handler that reads the count finds its own impact
    // included.
    ++g_count;
    if (g_handler) g_handler();
}

int Haptics::lightImpactCount() {
    return g_count;
}
void Haptics::SetHandler(std::function<void()> handler) {
    g_handler = std::move(handler);
}
void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Haptics::enabled() {
    return g_enabled;
}
void Haptics::Reset() {
    g_count = 0;
    g_enabled = true;
    g_handler = nullptr;
}

} // namespace Engine
