#pragma once

#include "engine/assets/AssetError.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Object;
class Scene;

// The asset folder: prefabs, data assets and text assets by path relative to its root
// ("prefabs/stair.json"). Each file is loaded once and kept until UnloadAll. Paths are checked:
// no absolute paths, no "..", so a scene file can only name files inside the asset folder.
class AssetDatabase {
public:
    // How many files may be loading at once, each named by the one before (a prefab instance in a
    // prefab, a data asset's reference to another). Every level is a nested call, so a chain
    // longer than this is refused by name before it can exhaust the stack.
    static constexpr int MAX_NESTED_LOADS = 32;
    // A data asset file may build on another: {"extends": "themes/stairs.json", "_stairsColors": [...]}
    // takes every setting of the base and reads its own on top (the type comes from the base). A
    // chain of bases longer than this, a cycle or a missing base refuses the file, naming the files.
    static constexpr int MAX_EXTENDS_DEPTH = 8;

    // Defaults to $WORDRACE_ASSETS, else the folder compiled in, else "assets".
    static void SetRoot(std::string root);
    static const std::string& Root();

    // Files that exist only in memory and shadow the folder; for tests and tools.
    static void AddVirtualFile(std::string path, std::string contents);
    static void ClearVirtualFiles();

    // No asset file is read past this size (word lists, text assets, fonts, scenes alike); the
    // largest shipped file, the check word list, is 0.4 MB.
    static constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;

    // Throws AssetError naming the path when the file is missing or the path is not allowed.
    // Only regular files whose real path (links followed) lies inside the folder are read, up to
    // kMaxFileBytes: a link out of the folder, a FIFO, a device or a folder is refused by name,
    // and the size is checked before reading.
    static std::string ReadFile(std::string_view path);
    // A prefab file's root object (never woken; copy it with Instantiate).
    static GameObject* LoadPrefab(std::string_view path);
    // The object with that "id" in a prefab file loaded by LoadPrefab; null when it has none.
    static GameObject* FindPrefabObject(std::string_view path, std::string_view id);
    // A data asset (JSON with a "type", or an "extends" naming its base), an asset of a kind
    // registered for the file's extension, or a text asset (any other file).
    static Object* LoadAsset(std::string_view path);
    template <typename T>
    static T* Load(std::string_view path) {
        auto* asset = dynamic_cast<T*>(LoadAsset(path));
        if (!asset) throw AssetError(std::string(path) + ": not an asset of the requested type");
        return asset;
    }

    // Takes ownership of an asset made at run time (a material copy, say). It lives until
    // Release or UnloadAll; Object::Destroy on it releases it at the end of the frame.
    static Object* AddRuntimeAsset(std::unique_ptr<Object> asset);
    // Frees a runtime asset at once and returns true; loaded files are not released (false).
    static bool Release(Object& asset);
    static std::size_t RuntimeAssetCount();

    // Frees every loaded asset and prefab, and every runtime asset.
    static void UnloadAll();
    static std::size_t LoadedCount();

    // The scene that holds prefab roots; it never runs.
    static Scene& PrefabContainer();

    // Checks that a path stays inside the asset folder; throws AssetError otherwise.
    static void CheckPath(std::string_view path);

    // Files of a kind that a module above this one owns (sounds, say), by extension with its dot:
    // LoadAsset hands such a path to `load` once and keeps what it makes like any loaded asset.
    // Registered by the owning module when it is linked in, so this database names none of them.
    using KindLoader = std::unique_ptr<Object> (*)(std::string_view path);
    static void RegisterKind(std::string extension, KindLoader load);
};

} // namespace Engine
