/*
 * Keeps the quit request as a flag that Quit only raises: nothing stops here, and it stays set
 * until ClearQuit.
 */
#include "engine/services/AppLifecycle.h"

namespace Engine {

namespace {
bool g_quitAsked = false;
bool g_canQuit = true;
} // namespace

Event<bool>& AppLifecycle::OnApplicationPause() {
    // Made on first use, so subscribing works even during static initialisation.
    static Event<bool> event;
    return event;
}

void AppLifecycle::NotifyApplicationPause(bool paused) {
    OnApplicationPause().Invoke(paused);
}

void AppLifecycle::Quit() {
    g_quitAsked = true;
}

bool AppLifecycle::quitAsked() {
    return g_quitAsked;
}

void AppLifecycle::ClearQuit() {
    g_quitAsked = false;
}

bool AppLifecycle::canQuit() {
    return g_canQuit;
}

void AppLifecycle::SetCanQuit(bool canQuit) {
    g_canQuit = canQuit;
}

} // namespace Engine
