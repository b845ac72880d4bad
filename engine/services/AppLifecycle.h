#pragma once

#include "engine/core/Event.h"

namespace Engine {

// The running program as a game sees it: going to the background and back, being asked to end,
// and whether it can end itself at all. The platform's Application fills it; game code reaches it
// without depending on the platform layer.
class AppLifecycle {
public:
    // The platform sent the game to the background (a minimised window, a hidden tab: true) or
    // brought it back (false). A game pauses its play on true; frames may stop while it lasts.
    static Event<bool>& OnApplicationPause();
    static void NotifyApplicationPause(bool paused);

    // Asks the running loop to stop after the current frame.
    static void Quit();
    static bool quitAsked();
    // Cleared when a new run starts.
    static void ClearQuit();

    // Whether the program can end itself: a browser tab cannot, so a quit button has no place
    // there. True when no platform has said otherwise.
    static bool canQuit();
    static void SetCanQuit(bool canQuit);
};

} // namespace Engine
