#include "engine/assets/JsonDocument.h"

#include "engine/assets/AssetError.h"

namespace Engine {

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& label) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // A parse_error, or out_of_range for a number beyond double. The library's text carries
        // line and column; its "[json.exception...]" prefix is dropped.
        std::string message = e.what();
        const auto cut = message.find("] ");
        if (cut != std::string::npos) message = message.substr(cut + 2);
        throw AssetError(label + ": malformed JSON: " + message);
    }
}

} // namespace Engine
