#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// What is wrong with one value of a scene or asset file. `path` is the place inside the field
// (".speed", "[2]") when the fault lies in a nested value; the loader adds file, object,
// component and field names around it.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& message, std::string path = {})
        : std::runtime_error(message), _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    // The same error one level further out: "[2]" + ".speed" = "[2].speed".
    FieldError Within(const std::string& outer) const { return FieldError(what(), outer + _path); }

private:
    std::string _path;
};

} // namespace Engine
