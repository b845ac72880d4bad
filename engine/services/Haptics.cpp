/*
 * Counts each pattern played while enabled, then hands it to the handler, if one is set.
 */
#include "engine/services/Haptics.h"

#include <array>
#include <cstddef>

namespace Engine {

namespace {
// Indexed by Pattern's value, so a fourth pattern needs a larger array.
std::array<int, 3> g_counts{};
bool g_enabled = true;
std::function<void(Haptics::Pattern)> g_handler;
} // namespace

void Haptics::Play(Pattern pattern) {
    if (!g_enabled) return;
    // Counted first: a handler calling count() finds this play included.
    ++g_counts[static_cast<std::size_t>(pattern)];
    if (g_handler) g_handler(pattern);
}

int Haptics::count(Pattern pattern) {
    return g_counts[static_cast<std::size_t>(pattern)];
}
void Haptics::SetHandler(std::function<void(Pattern)> handler) {
    g_handler = std::move(handler);
}
void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Haptics::enabled() {
    return g_enabled;
}
void Haptics::Reset() {
    g_counts = {};
    g_enabled = true;
    g_handler = nullptr;
}

} // namespace Engine
