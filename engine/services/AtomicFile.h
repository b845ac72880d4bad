#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Writes that either happen whole or leave the file as it was, and say which. Every file the
// game writes goes through here: a full disk, a file size limit or a failing device must never
// leave a truncated screenshot or half a line that the next append glues onto.
class AtomicFile {
public:
    // Writes the bytes to a temporary file in the target's folder, checks every write, the flush
    // to disk and the close, then renames it over the target. On failure the temporary file is
    // removed, the old target is untouched, and `error` says what failed.
    static bool Replace(const std::string& path, std::string_view bytes, std::string& error);
    // Appends the bytes at the end of the file (made if missing), checked the same way; on
    // failure the file is cut back to its old length, so it never ends in part of the bytes.
    static bool Append(const std::string& path, std::string_view bytes, std::string& error);

    // Reads a whole file the way its writes leave it: only a regular file (a FIFO would hold the
    // reader at its open, a device never ends), of at most `maxBytes` even while it grows. False
    // with `error` empty when there is no such file, false with the reason when it is refused or
    // cannot be read. Reading into `bytes` allocates nothing when it has the room already.
    static bool Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);

    // Tests only: called with the temporary file's path once it is complete, just before the
    // rename (a crash there must leave the old file loadable).
    static void (*beforeRename)(const std::string& temporaryPath);
};

} // namespace Engine
