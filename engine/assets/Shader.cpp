/*
 * Interns names as integers: a map finds the id of a known name, and a vector indexed by id gives
 * the name back.
 */
#include "engine/assets/Shader.h"

#include <map>
#include <vector>

namespace Engine {

namespace {
struct Names {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
Names& N() {
    static Names names;
    return names;
}
} // namespace

int Shader::PropertyToID(std::string_view name) {
    Names& n = N();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    // The new id is the next vector index, so the first name gets 0 and the second 1.
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IdToName(int id) {
    static const std::string empty;
    const Names& n = N();
    return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[static_cast<std::size_t>(id)] : empty;
}

} // namespace Engine
