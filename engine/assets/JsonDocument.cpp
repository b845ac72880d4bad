#include "engine/assets/JsonDocument.h"

#include "engine/assets/AssetError.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Engine {

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& label) {
    // The parser takes a NUL byte for the end of the text and would load what comes before it.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < nul; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw AssetError(label + ": malformed JSON: a NUL byte at line " + std::to_string(line) +
                         ", column " + std::to_string(column));
    }
    // The parser keeps the last of two equal keys; which one the author meant is unknowable, so
    // the file is refused. The keys of each open object are kept while it is parsed.
    std::vector<std::vector<std::string>> keys;
    std::string duplicate;
    const nlohmann::json::parser_callback_t check = [&](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) {
            keys.emplace_back();
        } else if (event == E::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == E::key && !keys.empty() && duplicate.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            std::vector<std::string>& open = keys.back();
            if (std::find(open.begin(), open.end(), key) != open.end())
                duplicate = key;
            else
                open.push_back(key);
        }
        return true;
    };
    try {
        nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), check);
        if (!duplicate.empty())
            throw AssetError(label + ": malformed JSON: the key \"" + duplicate +
                             "\" appears twice in one object");
        return doc;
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
