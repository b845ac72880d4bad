#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace Engine {

// A scene, prefab or asset file that cannot be used: missing, malformed or inconsistent. The
// message names the file and, where it applies, the object, component and field.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

// Runs `load`, turning any other exception out of it (an allocation that failed, a component's
// own error) into an AssetError naming `file`, so that a loader's callers catch one type.
template <typename Load>
auto AsAssetError(const std::string& file, Load&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const AssetError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw AssetError(file + ": out of memory while loading it");
    } catch (const std::exception& e) {
        throw AssetError(file + ": " + e.what());
    }
}

} // namespace Engine
