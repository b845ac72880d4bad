#include "engine/services/Haptics.h"

namespace Engine {

namespace {
int g_count = 0;
std::function<void()> g_handler;
} // namespace

void Haptics::LightImpact() {
    ++g_count;
    if (g_handler) g_handler();
}

int Haptics::lightImpactCount() {
    return g_count;
}
void Haptics::SetHandler(std::function<void()> handler) {
    g_handler = std::move(handler);
}
void Haptics::Reset() {
    g_count = 0;
    g_handler = nullptr;
}

} // namespace Engine
