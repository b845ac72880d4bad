#include "engine/assets/AssetDatabase.h"

#include "engine/assets/AssetReadContext.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#ifndef WORDRACE_ASSET_DIR
#define WORDRACE_ASSET_DIR "assets"
#endif

namespace Engine {

namespace {

struct State {
    std::string root;
    bool rootSet = false;
    std::map<std::string, std::string, std::less<>> virtualFiles;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;
    std::map<std::string, GameObject*, std::less<>> prefabs;
    std::vector<std::unique_ptr<Object>> runtime;
    std::vector<std::string> loading; // paths being loaded, to refuse cycles
    std::unique_ptr<Scene> container;
};

State& S() {
    static State state;
    return state;
}

// Marks a path as being loaded for the lifetime of one load, refusing re-entry (a cycle).
class LoadGuard {
public:
    explicit LoadGuard(std::string_view path) {
        auto& stack = S().loading;
        if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
            std::string chain;
            for (const auto& p : stack)
                chain += p + " -> ";
            throw AssetError(std::string(path) + ": cyclic asset reference: " + chain + std::string(path));
        }
        if (stack.size() >= static_cast<std::size_t>(AssetDatabase::MAX_NESTED_LOADS))
            throw AssetError(std::string(path) + ": assets nested more than " +
                             std::to_string(AssetDatabase::MAX_NESTED_LOADS) + " files deep (from " +
                             stack.front() + ")");
        stack.emplace_back(path);
    }
    ~LoadGuard() { S().loading.pop_back(); }
};

bool IsJson(std::string_view path) {
    return path.size() >= 5 && path.substr(path.size() - 5) == ".json";
}

std::unique_ptr<Object> BuildDataAsset(const nlohmann::json& doc, std::string_view path) {
    const std::string file(path);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw AssetError(file + ": a data asset is a JSON object with a \"type\"");
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) throw AssetError(file + ": unknown type \"" + typeName + "\"");
    if (type->kind != TypeInfo::Kind::DataAsset || !type->create)
        throw AssetError(file + ": \"" + typeName + "\" is not a data asset type");
    std::unique_ptr<Object> asset = type->create();
    asset->SetName(file.substr(file.rfind('/') + 1));
    AssetReadContext context;
    for (const auto& [key, value] : doc.items()) {
        if (key == "type") continue;
        const FieldInfo* field = type->FindField(key);
        if (!field) throw AssetError(file + ": " + typeName + ": unknown field \"" + key + "\"");
        try {
            field->ReadChecked(asset.get(), value, context);
        } catch (const FieldError& e) {
            throw AssetError(file + ": " + typeName + ", field \"" + key + e.path() + "\": " + e.what());
        }
    }
    return asset;
}

} // namespace

void AssetDatabase::SetRoot(std::string root) {
    S().root = std::move(root);
    S().rootSet = true;
}

const std::string& AssetDatabase::Root() {
    State& s = S();
    if (!s.rootSet) {
        const char* env = std::getenv("WORDRACE_ASSETS");
        s.root = env && *env ? env : WORDRACE_ASSET_DIR;
        s.rootSet = true;
    }
    return s.root;
}

void AssetDatabase::AddVirtualFile(std::string path, std::string contents) {
    S().virtualFiles[std::move(path)] = std::move(contents);
}

void AssetDatabase::ClearVirtualFiles() {
    S().virtualFiles.clear();
}

void AssetDatabase::CheckPath(std::string_view path) {
    const std::string p(path);
    if (p.empty()) throw AssetError("empty asset path");
    if (p.front() == '/' || p.find('\\') != std::string::npos || p.find(':') != std::string::npos)
        throw AssetError(p + ": asset paths are relative to the asset folder");
    std::size_t start = 0;
    while (start <= p.size()) {
        const std::size_t slash = p.find('/', start);
        const std::string part =
            p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            throw AssetError(p + ": asset paths may not contain empty, \".\" or \"..\" parts");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

std::string AssetDatabase::ReadFile(std::string_view path) {
    CheckPath(path);
    State& s = S();
    auto v = s.virtualFiles.find(path);
    if (v != s.virtualFiles.end()) return v->second;
    const std::string full = Root() + "/" + std::string(path);
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f)
        throw AssetError(std::string(path) + ": missing asset (" + std::strerror(errno) + " at " + full +
                         ")");
    std::string bytes;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw AssetError(std::string(path) + ": could not be read");
    return bytes;
}

Scene& AssetDatabase::PrefabContainer() {
    State& s = S();
    if (!s.container) s.container = std::make_unique<Scene>("prefabs");
    return *s.container;
}

GameObject* AssetDatabase::LoadPrefab(std::string_view path) {
    State& s = S();
    auto it = s.prefabs.find(path);
    if (it != s.prefabs.end()) return it->second;
    if (!IsJson(path)) throw AssetError(std::string(path) + ": a prefab is a .json file");
    LoadGuard guard(path);
    const std::string file(path);
    GameObject* root = AsAssetError(file, [&] {
        const std::string text = ReadFile(path);
        return SceneLoader::BuildPrefab(text, file, PrefabContainer());
    });
    s.prefabs.emplace(file, root);
    return root;
}

Object* AssetDatabase::LoadAsset(std::string_view path) {
    State& s = S();
    auto it = s.assets.find(path);
    if (it != s.assets.end()) return it->second.get();
    LoadGuard guard(path);
    std::unique_ptr<Object> asset = AsAssetError(std::string(path), [&] {
        std::string bytes = ReadFile(path);
        if (IsJson(path)) {
            const nlohmann::json doc = JsonDocument::Parse(bytes, std::string(path));
            if (doc.is_object() && doc.contains("objects"))
                throw AssetError(std::string(path) + ": is a prefab, not a data asset");
            std::unique_ptr<Object> made = BuildDataAsset(doc, path);
            static_cast<DataAsset*>(made.get())->OnLoaded();
            return made;
        }
        const std::string p(path);
        return std::unique_ptr<Object>(std::make_unique<TextAsset>(p.substr(p.rfind('/') + 1), std::move(bytes)));
    });
    Object* loaded = asset.get();
    s.assets.emplace(std::string(path), std::move(asset));
    return loaded;
}

Object* AssetDatabase::AddRuntimeAsset(std::unique_ptr<Object> asset) {
    S().runtime.push_back(std::move(asset));
    return S().runtime.back().get();
}

bool AssetDatabase::Release(Object& asset) {
    auto& runtime = S().runtime;
    for (auto it = runtime.begin(); it != runtime.end(); ++it) {
        if (it->get() == &asset) {
            runtime.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t AssetDatabase::RuntimeAssetCount() {
    return S().runtime.size();
}

void AssetDatabase::UnloadAll() {
    State& s = S();
    s.runtime.clear();
    s.prefabs.clear();
    s.container.reset();
    s.assets.clear();
}

std::size_t AssetDatabase::LoadedCount() {
    return S().assets.size() + S().prefabs.size();
}

} // namespace Engine
