#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Shader property names as small integers, so per-frame code never compares strings.
class Shader {
public:
    // The same name always gives the same id, for the life of the process.
    static int PropertyToID(std::string_view name);
    // The name of an id from PropertyToID; empty for an unknown id.
    static const std::string& IdToName(int id);
};

} // namespace Engine
