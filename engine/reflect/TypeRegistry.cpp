/*
 * Keeps one table of type descriptions, keyed by name, for the whole program. A description is
 * built by running the type's reflect function on an empty TypeInfo, then stored for good, so
 * references handed out stay valid. Lookups by name or C++ type only search the table and never
 * register anything, so a type must have been built before it can be found.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cassert>
#include <map>

namespace Engine {

namespace {
// Made on first call, so it is ready whichever registration runs first. `std::less<>` lets a
// string_view be looked up without building a string.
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
        // The caller still gets a reference to its own description, so the duplicate has to stay
        // alive, though neither Find will return it.
        static std::vector<std::unique_ptr<TypeInfo>> shadowed;
        shadowed.push_back(std::move(info));
        return *shadowed.back();
    }
    // Refers to the TypeInfo itself, which stays put when its unique_ptr moves into the map.
    const TypeInfo& added = *info;
    types.emplace(info->name, std::move(info));
    return added;
}

const TypeInfo& TypeRegistry::Build(const std::type_info& cppType, TypeInfo::Kind kind, bool isTransform,
                                    std::unique_ptr<Object> (*create)(), void (*reflect)(TypeInfo& made)) {
    auto made = std::make_unique<TypeInfo>();
    made->cppType = cppType;
    made->kind = kind;
    made->isTransform = isTransform;
    made->create = create;
    // Has to run before Add, which files the description under the name set here.
    reflect(*made);
    assert(!made->name.empty() && "Reflect must give the type a name");
    return Add(std::move(made));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& cppType) {
    for (const auto& [name, info] : Types())
        if (info->cppType == std::type_index(cppType)) return info.get();
    return nullptr;
}

namespace {
const char*& LatestRegistrationFile() {
    static const char* file = nullptr;
    return file;
}
} // namespace

void TypeRegistry::NoteRegistration(const char* file) {
    LatestRegistrationFile() = file;
}

std::string TypeRegistry::UnknownTypeMessage(std::string_view name) {
    std::string message = "unknown type \"" + std::string(name) +
                          "\"; register it with Engine::TypeRegistry::Register<" + std::string(name) +
                          ">() before the scene loads";
    // Null until the first Register; a type reached through Get alone leaves no file noted.
    if (const char* file = LatestRegistrationFile())
        message += ", beside the other registrations (" + std::string(file) + ")";
    return message;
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
