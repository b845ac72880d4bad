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
//
// The folder is read as carefully as the asset folder: only regular files (a FIFO would hang the
// reader, a device never ends), no larger than MAX_FILE_BYTES unless a caller says otherwise, and
// only where a path, its links resolved, stays inside the folder; the same holds for writes.
class PersistentData {
public:
    // Settings, best times and the other small records; far larger is not one of ours.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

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
    // Rewrites a file from what it holds when the write is done, in the background: `update` is
    // called on the writer's thread with the file's bytes (empty when it is missing or refused)
    // and the bytes asked for, which it turns into the bytes written. So two programs sharing the
    // folder each merge their record into the other's instead of writing over it. `update` must
    // not allocate when `bytes` has the room already (a record in a frame).
    using Update = void (*)(std::string_view current, std::string& bytes);
    static void UpdateFileInBackground(std::string_view fileName, std::string_view bytes, Update update);
    // A file of the folder; empty when it does not exist or cannot be read (a warning naming the
    // file and the reason is logged for one that exists but is refused or cannot be read).
    static std::optional<std::string> ReadFile(const std::string& fileName);
    // The same read with its own size limit and without logging: false with `problem` empty when
    // the file does not exist, false with the reason when it is refused or cannot be read.
    static bool ReadFile(const std::string& fileName, std::size_t maxBytes, std::string& bytes,
                         std::string& problem);
    // Empty when `path`, a path inside the folder, stays inside it once its links are resolved
    // (for a file not made yet, the part of the path that exists); else the reason it does not.
    static std::string LeavesFolder(const std::string& path);
    // Called after each successful write: where the folder is a copy of storage kept elsewhere
    // (the browser's), the platform writes it back from here. Empty: nothing is called.
    static void SetWriteListener(std::function<void()> listener);
    // Tells that listener a file of the folder was written by other means than AppendLine.
    static void NotifyWritten();
};

} // namespace Engine
