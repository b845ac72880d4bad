/*
 * Turns a save's name into a path inside the persistent data folder and reads such a file whole;
 * the header's templates do the serializing around it. Saving goes through PathFor, which throws
 * on failure and creates missing subfolders, while loading goes through ReadFile, which reports by
 * return value and creates nothing. Both put the name through RefusalOf first, so they refuse the
 * same names.
 */
#include "lib/utilities/SerializationUtility.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Brindle::Utilities {

namespace fs = std::filesystem;

namespace {

// Saves are small; anything far larger is not one of ours, and reading it whole would only cost.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

// Empty when the name is usable, else why not.
std::string RefusalOf(const std::string& fileName) {
    const fs::path name(fileName);
    // A name ending in a separator, such as "slots/", has no filename part and is refused here.
    if (fileName.empty() || !name.has_filename() || name.filename() == "." || name.filename() == "..")
        return "\"" + fileName + "\" names no file";
    // Joining paths with / drops the left side when the right one is absolute, so a rooted name
    // would replace the folder instead of extending it.
    if (name.has_root_path()) return "\"" + fileName + "\" is not a name inside the persistent data folder";
    // The parts are checked as written, before normalising: "a/../b" is refused although it would
    // reduce to "b".
    for (const fs::path& part : name) {
        if (part == "..") return "\"" + fileName + "\" leaves the persistent data folder";
    }
    return {};
}

} // namespace

std::string SerializationUtility::PathFor(const std::string& fileName) {
    if (std::string refusal = RefusalOf(fileName); !refusal.empty()) throw std::invalid_argument(refusal);
    const std::string& folder = Engine::PersistentData::Path();
    if (folder.empty())
        throw std::runtime_error("Cannot save \"" + fileName + "\": there is no persistent data folder");
    const fs::path path = fs::path(folder) / fs::path(fileName).lexically_normal();
    if (path.has_parent_path()) {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        // An error counts only if the folder is still not there afterwards.
        if (error && !fs::is_directory(path.parent_path()))
            throw std::runtime_error("Cannot save \"" + fileName + "\": cannot make its folder (" +
                                     error.message() + ")");
    }
    return path.string();
}

bool SerializationUtility::ReadFile(const std::string& fileName, std::string& bytes, std::string& problem) {
    problem.clear();
    if (std::string refusal = RefusalOf(fileName); !refusal.empty()) {
        problem = refusal;
        return false;
    }
    const std::string& folder = Engine::PersistentData::Path();
    if (folder.empty()) {
        problem = "there is no persistent data folder";
        return false;
    }
    const fs::path path = fs::path(folder) / fs::path(fileName).lexically_normal();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return false;
    if (!fs::is_regular_file(status)) {
        problem = "it is not a file";
        return false;
    }
    // The size is checked before the buffer is allocated; a file of exactly 64 MiB (67108864
    // bytes) still passes.
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > MAX_FILE_BYTES) {
        problem = error ? "cannot read its size (" + error.message() + ")" : "it is larger than any save";
        return false;
    }
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file) {
        problem = "cannot open it";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    // The file may change between the size query and the read. If it shrank, fread comes up short;
    // if it grew, fgetc finds one more byte; both count as failures. fgetc also returns EOF on a
    // read error, hence the ferror test. An empty file passes with empty bytes.
    const bool atEnd = read == bytes.size() && std::fgetc(file) == EOF && !std::ferror(file);
    std::fclose(file);
    if (!atEnd) {
        problem = "reading it failed";
        return false;
    }
    return true;
}

void SerializationUtility::WarnNotLoaded(const std::string& fileName, const std::string& reason) {
    Engine::Debug::LogWarning("Could not load \"" + fileName + "\" from the persistent data folder (" +
                              reason + "); using a new object");
}

} // namespace Brindle::Utilities
