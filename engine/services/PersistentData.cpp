#include "engine/services/PersistentData.h"

#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {
struct PersistentDataState {
    std::string path;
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

// The full path of a file of the folder, in the buffer kept for it; empty without a folder.
const std::string* FileOfFolder(std::string_view fileName) {
    const std::string& folder = PersistentData::Path();
    if (folder.empty()) return nullptr;
    return &g_persistent.file.assign(folder).append("/").append(fileName);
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

void QueueWrite(BackgroundWriter::Kind kind, std::string_view fileName, std::string_view bytes) {
    if (const std::string* file = FileOfFolder(fileName)) {
        if (!g_persistent.writerTold) {
            BackgroundWriter::SetDone(ToldOfWrite);
            g_persistent.writerTold = true;
        }
        BackgroundWriter::Write(kind, *file, bytes);
    }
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

std::optional<std::string> PersistentData::ReadFile(const std::string& fileName) {
    FinishWrites(); // a file written in the background reads back as written
    const std::string& folder = Path();
    if (folder.empty()) return std::nullopt;
    const std::string file = folder + "/" + fileName;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        Debug::LogError("Cannot open " + file + " for reading");
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        contents.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        Debug::LogError("Cannot read " + file);
        return std::nullopt;
    }
    return contents;
}

} // namespace Engine
