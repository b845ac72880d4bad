#pragma once

#include <functional>
#include <string>

namespace Engine {

// Hands a line of text to whatever the platform offers for passing it on: the page's share sheet
// or its clipboard, the desktop's clipboard. The platform installs the handler; without one
// (headless runs, tests) nothing leaves the program and the caller prints the line. Nothing here
// makes a network request.
class Sharing {
public:
    enum class Outcome {
        None,   // no handler: only printed
        Shared, // a share sheet was opened
        Copied, // the text went to the clipboard
        Failed, // the platform could not take it
    };

    struct Item {
        std::string text;      // the line itself
        std::string query;     // where the page opens the same thing: "seed=7" (the page adds its address)
        std::string arguments; // how the program does: "--seed 7"
    };

    using Handler = std::function<Outcome(const Item&)>;

    static Outcome Share(const Item& item);
    // An empty handler goes back to none.
    static void SetHandler(Handler handler);
    // The item last given to Share (tests, and where no platform took it).
    static const Item& last();
    static int shareCount();
    static void Reset();
};

} // namespace Engine
