/*
 * Each failing step ends in one lambda that cleans up and throws, so the rename is reached only
 * after write, flush and close have all succeeded.
 */
#include "engine/services/AtomicFileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Engine {

void (*AtomicFileReplace::beforeRename)(const std::string&) = nullptr;

void AtomicFileReplace::Write(const std::string& target, std::string_view bytes) {
    const std::string temporary = target + ".tmp";
    auto fail = [&](const std::string& what) {
        std::error_code ignored;
        // The non-throwing overload keeps a cleanup error from replacing the message thrown below.
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("Cannot save " + target + ": " + what);
    };
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) fail(std::string("cannot create ") + temporary + " (" + std::strerror(errno) + ")");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    // Saved before fclose, which may overwrite errno.
    const int savedErrno = errno;
    // Closed even after a failed write, so that the handle is not leaked when fail throws.
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed)
        fail(std::string("writing ") + temporary + " failed (" + std::strerror(savedErrno) + ")");
    if (beforeRename) beforeRename(temporary);
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) fail("cannot rename " + temporary + " over it (" + error.message() + ")");
}

} // namespace Engine
