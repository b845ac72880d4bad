#include "lib/utilities/SerializationUtility.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Brindle::Utilities {

namespace fs = std::filesystem;

namespace {

// Saves are small; anything far larger is not one of ours, and reading it whole would only cost.
constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

// Empty when the name is usable, else why not.
std::string RefusalOf(const std::string& fileName) {
    const fs::path name(fileName);
    // The file system would end the name at the NUL and save under the part before it.
    if (fileName.find('\0') != std::string::npos)
        return "\"" + fileName.substr(0, fileName.find('\0')) + "...\" holds a NUL byte";
    if (fileName.empty() || !name.has_filename() || name.filename() == "." || name.filename() == "..")
        return "\"" + fileName + "\" names no file";
    if (name.has_root_path()) return "\"" + fileName + "\" is not a name inside the persistent data folder";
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
    // A link inside the folder, to a folder or a file, must not carry the save out of it.
    if (std::string refusal = Engine::PersistentData::LeavesFolder(path.string()); !refusal.empty())
        throw std::invalid_argument("\"" + fileName + "\": " + refusal);
    if (path.has_parent_path()) {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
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
    if (problem = Engine::PersistentData::LeavesFolder(path.string()); !problem.empty()) return false;
    if (!fs::exists(fs::symlink_status(path, error))) return false;
    return Engine::AtomicFile::Read(path.string(), MAX_FILE_BYTES, bytes, problem);
}

void SerializationUtility::WarnNotLoaded(const std::string& fileName, const std::string& reason) {
    Engine::Debug::LogWarning("Could not load \"" + fileName + "\" from the persistent data folder (" +
                              reason + "); using a new object");
}

} // namespace Brindle::Utilities
