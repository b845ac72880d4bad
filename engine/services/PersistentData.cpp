#include "engine/services/PersistentData.h"

#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundWriter.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace Engine {

namespace {
struct PersistentDataState {
    std::string path;
    std::string real; // the folder with its links resolved, once it exists
    // Where a file's full path is put together, with room made when the folder is chosen.
    std::string file;
    bool chosen = false;
    bool ready = false;
    bool reported = false;
    bool writerTold = false; // the background writer reports to ToldOfWrite
    std::function<void()> written;
};
PersistentDataState g_persistent;

std::string Choose() {
    if (const char* dir = std::getenv("WORDRACE_DATA"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wordrace";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/wordrace";
    return "wordrace-data";
}

// The full path of a file of the folder, in the buffer kept for it; empty without a folder, for
// a name the file system would cut at a NUL, or for a path that leads out of the folder (the
// refusal is logged, naming the file).
const std::string* FileOfFolder(std::string_view fileName) {
    const std::string& folder = PersistentData::Path();
    if (folder.empty()) return nullptr;
    if (fileName.find('\0') != std::string_view::npos) {
        Debug::LogError("Cannot write \"" + std::string(fileName.substr(0, fileName.find('\0'))) +
                        "...\" in the data folder: the name holds a NUL byte");
        return nullptr;
    }
    const std::string* file = &g_persistent.file.assign(folder).append("/").append(fileName);
    if (std::string refusal = PersistentData::LeavesFolder(*file); !refusal.empty()) {
        Debug::LogError("Cannot write " + *file + ": " + refusal);
        return nullptr;
    }
    return file;
}

// How every write ends, done at once or in the background: a failure is logged, a success told
// to the write listener.
void ToldOfWrite(BackgroundWriter::Kind kind, const std::string& path, const std::string& error) {
    if (error.empty()) {
        if (g_persistent.written) g_persistent.written();
    } else if (kind == BackgroundWriter::Kind::Replace) {
        Debug::LogError("Cannot write " + path + " (" + error + "); it is left as it was");
    } else {
        Debug::LogError("Cannot write to " + path + ": " + error + "; the line is not written");
    }
}

void QueueWrite(BackgroundWriter::Kind kind, std::string_view fileName, std::string_view bytes,
                PersistentData::Update update = nullptr) {
    if (const std::string* file = FileOfFolder(fileName)) {
        if (!g_persistent.writerTold) {
            BackgroundWriter::SetDone(ToldOfWrite);
            g_persistent.writerTold = true;
        }
        if (update)
            BackgroundWriter::WriteUpdated(*file, bytes, update, PersistentData::MAX_FILE_BYTES);
        else
            BackgroundWriter::Write(kind, *file, bytes);
    }
}

bool Inside(const std::string& root, const char* real) {
    const std::size_t n = root.size();
    return !root.empty() && std::strncmp(real, root.c_str(), n) == 0 &&
           (real[n] == '\0' || real[n] == '/' || root == "/");
}
} // namespace

void PersistentData::SetPath(std::string path) {
    // Writes already asked for go to the folder they were asked for, before it changes.
    FinishWrites();
    g_persistent.path = std::move(path);
    g_persistent.file.reserve(g_persistent.path.size() + 256);
    g_persistent.chosen = true;
    g_persistent.ready = false;
    g_persistent.reported = false;
    g_persistent.real.clear();
}

void PersistentData::SetWriteListener(std::function<void()> listener) {
    g_persistent.written = std::move(listener);
}

void PersistentData::NotifyWritten() {
    if (g_persistent.written) g_persistent.written();
}

const std::string& PersistentData::Path() {
    if (!g_persistent.chosen) SetPath(Choose());
    if (!g_persistent.ready) {
        std::error_code error;
        std::filesystem::create_directories(g_persistent.path, error);
        if (error && !std::filesystem::is_directory(g_persistent.path)) {
            if (!g_persistent.reported)
                Debug::LogError("Cannot create the data folder " + g_persistent.path + ": " +
                                error.message());
            g_persistent.reported = true;
            static const std::string none;
            return none;
        }
        g_persistent.ready = true;
        char resolved[PATH_MAX];
        g_persistent.real = ::realpath(g_persistent.path.c_str(), resolved) ? resolved : "";
    }
    return g_persistent.path;
}

bool PersistentData::AppendLine(const std::string& fileName, const std::string& line) {
    FinishWrites(); // after the background writes asked for before, as the order says
    const std::string* file = FileOfFolder(fileName);
    if (!file) return false;
    std::string error;
    const bool ok = AtomicFile::Append(*file, line + "\n", error);
    ToldOfWrite(BackgroundWriter::Kind::Append, *file, ok ? std::string() : error);
    return ok;
}

bool PersistentData::WriteFileAtomically(std::string_view fileName, std::string_view contents) {
    FinishWrites();
    const std::string* file = FileOfFolder(fileName);
    if (!file) return false;
    std::string error;
    const bool ok = AtomicFile::Replace(*file, contents, error);
    ToldOfWrite(BackgroundWriter::Kind::Replace, *file, ok ? std::string() : error);
    return ok;
}

void PersistentData::UpdateFileInBackground(std::string_view fileName, std::string_view bytes,
                                            Update update) {
    QueueWrite(BackgroundWriter::Kind::Replace, fileName, bytes, update);
}

std::string PersistentData::LeavesFolder(const std::string& path) {
    if (Path().empty()) return "there is no data folder";
    const std::string& root = g_persistent.real;
    if (root.empty()) return "the data folder cannot be resolved";
    // The longest part of the path that exists (the file itself when it does), resolved; made
    // in buffers of the stack, so that a save in a frame allocates nothing.
    if (path.size() >= PATH_MAX) return "its path is too long";
    char part[PATH_MAX];
    std::memcpy(part, path.c_str(), path.size() + 1);
    char resolved[PATH_MAX];
    for (;;) {
        struct stat info {};
        if (::lstat(part, &info) == 0) {
            if (!::realpath(part, resolved))
                return S_ISLNK(info.st_mode) ? "refused, it is a link that leads nowhere"
                                             : "refused, it cannot be resolved";
            if (!Inside(root, resolved))
                return std::string("refused, it leads outside the data folder (to ") + resolved + ")";
            return {};
        }
        char* slash = std::strrchr(part, '/');
        if (!slash || slash == part) return "refused, it is not inside the data folder";
        *slash = '\0';
    }
}

void PersistentData::PrepareBackgroundWrites(std::size_t bytes) {
    BackgroundWriter::Start(Path().size() + 256, bytes);
}

void PersistentData::WriteFileInBackground(std::string_view fileName, std::string_view contents) {
    QueueWrite(BackgroundWriter::Kind::Replace, fileName, contents);
}

void PersistentData::AppendLineInBackground(std::string_view fileName, std::string_view line) {
    // The line and its newline in one write, so that no other append lands between them.
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line).push_back('\n');
    QueueWrite(BackgroundWriter::Kind::Append, fileName, bytes);
}

void PersistentData::CollectWrites() {
    BackgroundWriter::Collect();
}

void PersistentData::FinishWrites() {
    BackgroundWriter::Wait();
    BackgroundWriter::Collect();
}

bool PersistentData::ReadFile(const std::string& fileName, std::size_t maxBytes, std::string& bytes,
                              std::string& problem) {
    FinishWrites(); // a file written in the background reads back as written
    bytes.clear();
    problem.clear();
    const std::string& folder = Path();
    if (folder.empty()) return false;
    if (fileName.find('\0') != std::string::npos) {
        problem = "refused, its name holds a NUL byte";
        return false;
    }
    const std::string file = folder + "/" + fileName;
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return false; // not there (nor a link)
    if (problem = LeavesFolder(file); !problem.empty()) return false;
    return AtomicFile::Read(file, maxBytes, bytes, problem);
}

std::optional<std::string> PersistentData::ReadFile(const std::string& fileName) {
    std::string bytes, problem;
    if (ReadFile(fileName, MAX_FILE_BYTES, bytes, problem)) return bytes;
    if (!problem.empty())
        Debug::LogWarning("Cannot read " + std::string(fileName.substr(0, fileName.find('\0'))) +
                          " in the data folder " + Path() + ": " + problem + "; it is not used");
    return std::nullopt;
}

} // namespace Engine
