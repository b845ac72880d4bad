#include "engine/assets/JsonDocument.h"

#include "engine/assets/AssetError.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Engine {

namespace {

// The library's document builder, with every object's keys checked for repeats in time of the
// order of its key count (a sort when it closes; a few keys are compared directly).
class KeyCheckingBuilder {
public:
    using Json = nlohmann::json;
    explicit KeyCheckingBuilder(Json& doc) : _dom(doc) {}

    bool null() { return _dom.null(); }
    bool boolean(bool v) { return _dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return _dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return _dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return _dom.number_float(v, s); }
    bool string(Json::string_t& v) { return _dom.string(v); }
    bool binary(Json::binary_t& v) { return _dom.binary(v); }
    bool start_object(std::size_t n) {
        // The lists of closed objects are kept for the next at their depth: no allocation per object.
        if (_depth == _keys.size()) _keys.emplace_back();
        _keys[_depth++].clear();
        return _dom.start_object(n);
    }
    bool key(Json::string_t& k) {
        if (_depth > 0 && duplicate.empty()) _keys[_depth - 1].push_back(k);
        return _dom.key(k);
    }
    bool end_object() {
        if (_depth > 0) {
            std::vector<std::string>& keys = _keys[--_depth];
            if (duplicate.empty()) CheckRepeats(keys);
        }
        return _dom.end_object();
    }
    bool start_array(std::size_t n) { return _dom.start_array(n); }
    bool end_array() { return _dom.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return _dom.parse_error(at, token, e);
    }

    std::string duplicate; // the first key found twice in an object

private:
    void CheckRepeats(std::vector<std::string>& keys) {
        if (keys.size() <= 8) {
            for (std::size_t i = 0; i < keys.size() && duplicate.empty(); ++i)
                for (std::size_t j = i + 1; j < keys.size(); ++j)
                    if (keys[i] == keys[j]) {
                        duplicate = keys[i];
                        break;
                    }
            return;
        }
        std::sort(keys.begin(), keys.end());
        const auto repeat = std::adjacent_find(keys.begin(), keys.end());
        if (repeat != keys.end()) duplicate = *repeat;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    std::vector<std::vector<std::string>> _keys;
    std::size_t _depth = 0;
};

} // namespace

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
    // the file is refused. The document is built by the library's own builder, with the keys of
    // each open object noted beside it and checked when the object closes: a parser callback
    // would do, but the library then searches the parent for discarded values at every object's
    // end, which makes a long array of objects quadratic.
    nlohmann::json doc;
    KeyCheckingBuilder builder(doc);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
        if (!builder.duplicate.empty())
            throw AssetError(label + ": malformed JSON: the key \"" + builder.duplicate +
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

nlohmann::json JsonDocument::ParseOrDiscard(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json doc;
    KeyCheckingBuilder builder(doc);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
        return doc;
    } catch (const nlohmann::json::exception&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

} // namespace Engine
