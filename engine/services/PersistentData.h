#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The folder where the program keeps what must outlive a run (saves, analytics). Chosen once:
// $WORDRACE_DATA, else $XDG_DATA_HOME/wordrace, else $HOME/.local/share/wordrace, else
// ./wordrace-data. Created on first use.
class PersistentData {
public:
    // The folder, created if missing; empty (with an error logged once) when it cannot be made.
    static const std::string& Path();
    // Overrides the choice (tests, tools); the folder is created on the next Path().
    static void SetPath(std::string path);
    // Appends one line (a newline is added) to a file in the folder; false, with an error
    // logged, when it cannot.
    static bool AppendLine(const std::string& fileName, const std::string& line);
    // Replaces a file of the folder whole: the contents go to "<fileName>.tmp" first, which is
    // then renamed over the file, so a reader finds the old contents or the new, never half of
    // them. False, with an error logged and the old file untouched, when it cannot. A write that
    // succeeds allocates nothing once the folder is chosen (a save in a frame).
    static bool WriteFileAtomically(std::string_view fileName, std::string_view contents);
    // A file of the folder; empty when it does not exist or cannot be read (an error is logged
    // for a file that exists but cannot be read).
    static std::optional<std::string> ReadFile(const std::string& fileName);
    // Called after each successful write: where the folder is a copy of storage kept elsewhere
    // (the browser's), the platform writes it back from here. Empty: nothing is called.
    static void SetWriteListener(std::function<void()> listener);
    // Tells that listener a file of the folder was written by other means than AppendLine.
    static void NotifyWritten();
};

} // namespace Engine
