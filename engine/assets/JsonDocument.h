#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Engine {

// Parsing of the project's JSON files (scenes, prefabs, data assets, the build list, the data
// folder's settings).
class JsonDocument {
public:
    // Throws AssetError "<label>: malformed JSON: <what and where>" for a syntax error, a number
    // beyond double, a NUL byte anywhere in the text or a key given twice in one object.
    static nlohmann::json Parse(std::string_view text, const std::string& label);
};

} // namespace Engine
