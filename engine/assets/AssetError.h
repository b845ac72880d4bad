#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A scene, prefab or asset file that cannot be used: missing, malformed or inconsistent. The
// message names the file and, where it applies, the object, component and field.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
