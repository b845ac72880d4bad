#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Replaces a file's content so that a reader finds the old content or the new one, never a mix:
// the bytes go to "<target>.tmp" in the same folder, are flushed and closed, then renamed over the
// target. Throws std::runtime_error naming the file when any step fails; the target is untouched
// then and the temporary file removed.
class AtomicFileReplace {
public:
    static void Write(const std::string& target, std::string_view bytes);

    // Tests only: called with the temporary file's path once it is complete, just before the
    // rename (a crash there must leave the old file loadable).
    static void (*beforeRename)(const std::string& temporaryPath);
};

} // namespace Engine
