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
    // For files whose reader repairs them itself: what Parse refuses reads as a discarded value
    // (`is_discarded()`), except a key given twice, which keeps its last value. The same parser
    // as Parse: a second one costs the browser download 3.5 KB gzipped.
    static nlohmann::json ParseOrDiscard(std::string_view text);
};

} // namespace Engine
