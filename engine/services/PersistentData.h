#pragma once

#include <cstddef>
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
    // The same write done by the background writer, so that the caller does not wait for the
    // disk (a save in a frame). It is not known at return whether it will succeed: a failure is
    // logged as WriteFileAtomically logs it, once the write has finished, at the next
    // CollectWrites. Reads and writes of the folder asked for later wait for it.
    static void WriteFileInBackground(std::string_view fileName, std::string_view contents);
    // AppendLine, done the same way.
    static void AppendLineInBackground(std::string_view fileName, std::string_view line);
    // Starts the background writer ahead of the first write, with room for writes of up to
    // `bytes`, so that the first write in a frame allocates nothing.
    static void PrepareBackgroundWrites(std::size_t bytes);
    // Logs the failures of finished background writes and tells the write listener of the rest;
    // the frame calls it once per frame.
    static void CollectWrites();
    // Waits for every background write, then collects them (before reading the folder, before
    // the program ends).
    static void FinishWrites();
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
