#pragma once

#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BinaryObjectFile.h"
#include "engine/services/PersistentData.h"
#include "lib/utilities/TypeFullName.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Brindle::Utilities {

/// Saves objects to files of the persistent data folder and loads them back. T is any type cereal
/// can serialize (a `serialize` or `save`/`load` member or free function; name the fields with
/// CEREAL_NVP so they are stored with their names; polymorphic types registered with
/// CEREAL_REGISTER_TYPE after including engine/services/NamedBinaryArchive.h). The file holds the
/// type's full name, so a file of another type is refused on loading.
///
/// `fileName` is relative to the persistent data folder and may name a subfolder; names that would
/// leave the folder (absolute paths, "..") or name no file are refused.
class SerializationUtility {
public:
    /// Replaces the file atomically: a failure (the object cannot be serialized, the file cannot be
    /// written) throws, std::invalid_argument for a refused name and std::runtime_error otherwise,
    /// and leaves the previous file as it was.
    template <typename T>
    static void SaveToPersistentDataPath(const std::string& fileName, const T& source) {
        const std::string path = PathFor(fileName);
        const std::string bytes = Engine::BinaryObjectFile::Write(TypeFullName<T>(), source);
        std::string error;
        if (!Engine::AtomicFile::Replace(path, bytes, error))
            throw std::runtime_error("Cannot save " + path + ": " + error);
        Engine::PersistentData::NotifyWritten();
    }

    /// The saved object, or `constructor()` when there is none: silently when the file does not
    /// exist, with a warning naming the reason when it cannot be read or holds something else.
    template <typename T, typename Constructor>
    static T LoadFromPersistentDataPath(const std::string& fileName, Constructor&& constructor) {
        std::string bytes, problem;
        if (!ReadFile(fileName, bytes, problem)) {
            if (!problem.empty()) WarnNotLoaded(fileName, problem);
            return constructor();
        }
        try {
            T loaded{};
            Engine::BinaryObjectFile::Read(bytes, TypeFullName<T>(), loaded);
            return loaded;
        } catch (const std::exception& e) {
            WarnNotLoaded(fileName, e.what());
            return constructor();
        }
    }

    /// The same with a default-constructed T when the file cannot be loaded.
    template <typename T>
    static T LoadFromPersistentDataPath(const std::string& fileName) {
        return LoadFromPersistentDataPath<T>(fileName, [] { return T(); });
    }

    /// The file's path in the folder; throws std::invalid_argument for a refused name and
    /// std::runtime_error when the folder (or the name's subfolder) cannot be made.
    static std::string PathFor(const std::string& fileName);

private:
    /// False with `problem` empty when there is no such file; false with a reason when it cannot be
    /// read; true with the file's bytes otherwise.
    static bool ReadFile(const std::string& fileName, std::string& bytes, std::string& problem);
    static void WarnNotLoaded(const std::string& fileName, const std::string& reason);
};

} // namespace Brindle::Utilities
