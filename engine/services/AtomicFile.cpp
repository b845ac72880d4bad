#include "engine/services/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

std::string Reason(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

// Writes all bytes, retrying short writes; false with errno set on the first failure.
bool WriteAll(int fd, std::string_view bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Flush(int fd) {
    return ::fsync(fd) == 0;
}

// A device or a FIFO in the target's place is refused: renaming over it would remove the node
// (with the rights to), and writing into it is not a file that can be kept whole.
bool RegularOrMissing(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || (error = Reason("cannot look at it"), false);
    if (S_ISREG(info.st_mode)) return true;
    error = "refused, it is not a regular file";
    return false;
}

} // namespace

bool AtomicFile::Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    error.clear();
    // Non-blocking, so that a FIFO cannot hold the reader at its open; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        error = Reason("cannot open it");
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = S_ISFIFO(info.st_mode)   ? "refused, it is a FIFO, not a regular file"
                : S_ISCHR(info.st_mode)  ? "refused, it is a character device, not a regular file"
                : S_ISBLK(info.st_mode)  ? "refused, it is a block device, not a regular file"
                : S_ISDIR(info.st_mode)  ? "refused, it is a folder, not a regular file"
                : S_ISSOCK(info.st_mode) ? "refused, it is a socket, not a regular file"
                                         : "refused, it is not a regular file";
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        error = "refused, its " + std::to_string(info.st_size) + " bytes are more than the " +
                std::to_string(maxBytes) + " such a file may hold";
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("reading it failed");
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            bytes.clear();
            error = "refused, it grew past the " + std::to_string(maxBytes) + " bytes such a file may hold";
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

void (*AtomicFile::beforeRename)(const std::string&) = nullptr;

bool AtomicFile::Replace(const std::string& path, std::string_view bytes, std::string& error) {
    if (!RegularOrMissing(path, error)) return false;
    static std::atomic<unsigned> counter{0};
    // Named in a buffer of the stack: a save in a frame allocates nothing when it succeeds.
    char temp[PATH_MAX];
    const int length = std::snprintf(temp, sizeof temp, "%s.tmp-%ld-%u", path.c_str(),
                                     static_cast<long>(::getpid()), counter++);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temp) {
        error = "the path is too long for a temporary file beside it";
        return false;
    }
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot make a temporary file beside it");
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Reason("writing failed");
    if (ok && !Flush(fd)) {
        ok = false;
        error = Reason("flushing to disk failed");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason("closing failed");
    }
    if (ok && beforeRename) beforeRename(std::string(temp));
    if (ok && ::rename(temp, path.c_str()) != 0) {
        ok = false;
        error = Reason("cannot replace the file");
    }
    if (!ok) ::unlink(temp);
    return ok;
}

bool AtomicFile::Append(const std::string& path, std::string_view bytes, std::string& error) {
    // Non-blocking, so that a FIFO put in the file's place cannot hold the game at its open.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = Reason("cannot open it for writing");
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        ::close(fd);
        error = "refused, it is not a regular file";
        return false;
    }
    const off_t oldLength = info.st_size;
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Reason("writing failed");
    if (ok && !Flush(fd)) {
        ok = false;
        error = Reason("flushing to disk failed");
    }
    // Whatever part of the bytes reached the file goes again.
    if (!ok && ::ftruncate(fd, oldLength) != 0) error += "; " + Reason("cutting it back failed");
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason("closing failed");
    }
    return ok;
}

} // namespace Engine
