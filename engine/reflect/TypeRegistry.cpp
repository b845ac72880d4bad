/*
 * Keeps one table of type descriptions, keyed and sorted by name, which Add fills and the lookups
 * read. Entries are never removed, so references handed out stay good until static destruction.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {
// Built on first use, so a registration during static initialisation finds it ready. The
// transparent comparator lets Find search by string_view.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}
} // namespace

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    auto& types = Types();
    auto it = types.find(info->name);
    if (it != types.end()) {
        // Two C++ types under one name would make scene files ambiguous: a programming error.
        Debug::LogError("Two types are registered as \"" + info->name + "\"; the first one is kept");
        // The caller keeps a reference to its description, so the rejected one must stay alive
        // too, though Find never returns it.
        static std::vector<std::unique_ptr<TypeInfo>> shadowed;
        shadowed.push_back(std::move(info));
        return *shadowed.back();
    }
    const TypeInfo& added = *info;
    types.emplace(info->name, std::move(info));
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

std::string TypeRegistry::KnownNames(TypeInfo::Kind kind) {
    std::string out;
    for (const auto& [name, info] : Types()) {
        if (info->kind != kind) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

} // namespace Engine
