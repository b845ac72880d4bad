/*
 * Turns paths relative to the asset folder into shared objects: prefabs, data assets, plain text,
 * and kinds that other code registers by file ending. A load tries its cache, puts the path on a
 * stack that catches cycles, builds the object from the file and caches it once the build has
 * succeeded. ReadFile prefers an in-memory file to one on disk and throws AssetError for what it
 * refuses. One state object owns what is handed out, until UnloadAll or, for runtime assets,
 * Release. The scene manager reads through the same functions, by a source installed at start-up.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/AssetReadContext.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef WORDRACE_ASSET_DIR
// Used when the build defines no folder; being relative, it is resolved against the working
// directory of the process.
#define WORDRACE_ASSET_DIR "assets"
#endif

namespace Engine {

namespace {

struct AssetDatabaseState {
    std::string root;
    bool rootSet = false;
    // The maps compare with std::less<> so that a string_view can be looked up without first
    // building a std::string.
    std::map<std::string, std::string, std::less<>> virtualFiles;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;
    // Borrowed pointers: the objects live in the container scene, so this map and prefabIds must
    // be emptied whenever that scene goes.
    std::map<std::string, GameObject*, std::less<>> prefabs;
    std::map<std::string, std::unordered_map<std::string, GameObject*>, std::less<>> prefabIds;
    std::vector<std::unique_ptr<Object>> runtime;
    // Prefabs and assets share this one stack, so a cycle that passes through both kinds is still
    // found.
    std::vector<std::string> loading; // paths being loaded, to refuse cycles
    std::unique_ptr<Scene> container;
};

// Made on first use, so code that runs during static initialisation can already call the database.
AssetDatabaseState& Assets() {
    static AssetDatabaseState state;
    return state;
}

// Marks a path as being loaded for the lifetime of one load, refusing re-entry (a cycle).
class LoadGuard {
public:
    explicit LoadGuard(std::string_view path) {
        auto& stack = Assets().loading;
        if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
            std::string chain;
            for (const auto& p : stack)
                chain += p + " -> ";
            throw AssetError(std::string(path) + ": cyclic asset reference: " + chain + std::string(path));
        }
        // The path is not on the stack yet, so a limit of N lets N loads be open at once and
        // refuses the next.
        if (stack.size() >= static_cast<std::size_t>(AssetDatabase::MAX_NESTED_LOADS))
            throw AssetError(std::string(path) + ": assets nested more than " +
                             std::to_string(AssetDatabase::MAX_NESTED_LOADS) + " files deep (from " +
                             stack.front() + ")");
        stack.emplace_back(path);
    }
    // Guards end in reverse order of creation, so the last entry is this guard's own path. A
    // constructor that throws has pushed nothing, and its destructor does not run, so the stack
    // stays balanced.
    ~LoadGuard() { Assets().loading.pop_back(); }
};

// Case-sensitive. The length test has to come first: for "a", 1 - 5 wraps to a huge offset and
// substr would throw std::out_of_range.
bool IsJson(std::string_view path) {
    return path.size() >= 5 && path.substr(path.size() - 5) == ".json";
}

// Registered from other files' static initialisers, so it lives in a function, made on first use.
std::vector<std::pair<std::string, AssetDatabase::KindLoader>>& Kinds() {
    static std::vector<std::pair<std::string, AssetDatabase::KindLoader>> kinds;
    return kinds;
}

// The first registered ending that matches wins, so where two endings overlap, the order of
// registration decides. A null result leaves the path to LoadAsset's own JSON and text handling.
AssetDatabase::KindLoader KindOf(std::string_view path) {
    for (const auto& [extension, load] : Kinds())
        if (path.ends_with(extension)) return load;
    return nullptr;
}

// One file of a data asset and its bases: the settings it writes, read after those of its base.
struct DataAssetLayer {
    std::string file;
    nlohmann::json doc;
};

// "a.json -> b.json -> next.json", from the file being loaded to the base it is about to read.
std::string ChainText(const std::vector<DataAssetLayer>& layers, const std::string& next) {
    std::string chain;
    for (const DataAssetLayer& layer : layers)
        chain += layer.file + " -> ";
    return chain + next;
}

// The file and the bases it extends, farthest base first. Each base is read as a plain document,
// not loaded as an asset of its own: a base may leave out settings its children give.
std::vector<DataAssetLayer> ReadDataAssetLayers(nlohmann::json doc, const std::string& file) {
    std::vector<DataAssetLayer> layers;
    layers.push_back({file, std::move(doc)});
    for (;;) {
        // This reference, and extends below, point into the vector and die at the push_back that
        // ends the pass. That is why the base's path is copied into a string of its own.
        const DataAssetLayer& child = layers.back();
        // A document that is not an object also ends the chain here; BuildDataAsset reports it.
        // The contains test is needed because [] on a const json must not be given a missing key.
        if (!child.doc.is_object() || !child.doc.contains("extends")) break;
        const nlohmann::json& extends = child.doc["extends"];
        if (!extends.is_string())
            throw AssetError(child.file + ": \"extends\" names the data asset file it builds on, as a path");
        const std::string base = extends.get<std::string>();
        // Compares with the whole chain, starting file included, so a file that extends itself is
        // caught as well. Bases never enter the loading stack, so LoadGuard would not see this
        // cycle.
        for (const DataAssetLayer& layer : layers) {
            if (layer.file == base)
                throw AssetError(file +
                                 ": data assets extend each other in a cycle: " + ChainText(layers, base));
        }
        // The layers include the starting file, so N + 1 of them mean N bases. With a limit of 2,
        // a file and two bases make 3 layers, and 3 > 2 refuses a third base.
        if (layers.size() > static_cast<std::size_t>(AssetDatabase::MAX_EXTENDS_DEPTH))
            throw AssetError(file + ": a chain of more than " +
                             std::to_string(AssetDatabase::MAX_EXTENDS_DEPTH) +
                             " bases: " + ChainText(layers, base));
        if (!IsJson(base))
            throw AssetError(child.file + ": extends " + base + ", which is not a .json data asset");
        nlohmann::json baseDoc;
        try {
            baseDoc = JsonDocument::Parse(AssetDatabase::ReadFile(base), base);
        } catch (const AssetError& e) {
            // Puts the extending file in front of the message, so a missing or malformed base can
            // be traced to the file that names it.
            throw AssetError(child.file + ": extends " + base + ": " + e.what());
        }
        if (baseDoc.is_object() && baseDoc.contains("objects"))
            throw AssetError(child.file + ": extends " + base + ", which is a prefab, not a data asset");
        layers.push_back({base, std::move(baseDoc)});
    }
    // Gathered child first, applied base first: BuildDataAsset relies on front() being the
    // farthest base and on later layers overriding earlier ones.
    std::reverse(layers.begin(), layers.end());
    return layers;
}

// The farthest base names the type; a file that names one too must agree with it.
std::unique_ptr<Object> BuildDataAsset(const std::vector<DataAssetLayer>& layers, std::string_view path) {
    const std::string file(path);
    const nlohmann::json& root = layers.front().doc;
    if (!root.is_object() || !root.contains("type") || !root["type"].is_string())
        throw AssetError(layers.front().file + ": a data asset is a JSON object with a \"type\"");
    const std::string typeName = root["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) throw AssetError(layers.front().file + ": " + TypeRegistry::UnknownTypeMessage(typeName));
    // LoadAsset later casts the result to DataAsset without a check, so this test of the kind is
    // what makes that cast valid.
    if (type->kind != TypeInfo::Kind::DataAsset || !type->create)
        throw AssetError(layers.front().file + ": \"" + typeName + "\" is not a data asset type");
    std::unique_ptr<Object> asset = type->create();
    asset->SetName(file.substr(file.rfind('/') + 1));
    AssetReadContext context;
    // Applies the layers to one object in order. With a base of {"_a": 1, "_b": 2} and a child of
    // {"_b": 3}, the object ends with _a 1 and _b 3; a setting no layer names keeps what create()
    // gave it.
    for (const DataAssetLayer& layer : layers) {
        if (!layer.doc.is_object()) throw AssetError(layer.file + ": a data asset is a JSON object");
        if (&layer != &layers.front() && layer.doc.contains("type") &&
            layer.doc["type"] != nlohmann::json(typeName))
            throw AssetError(layer.file + ": its \"type\" differs from " + typeName + " of its base " +
                             layers.front().file);
        // Each setting a file names replaces the one of its base whole, as the field reads it: a
        // list, a table or a nested settings object is not merged with the base's.
        for (const auto& [key, value] : layer.doc.items()) {
            // These two keys steer the loading and are not fields, so looking them up would fail
            // as unknown fields.
            if (key == "type" || key == "extends") continue;
            const FieldInfo* field = type->FindField(key);
            if (!field) throw AssetError(layer.file + ": " + typeName + ": unknown field \"" + key + "\"");
            try {
                field->ReadChecked(asset.get(), value, context);
            } catch (const FieldError& e) {
                throw AssetError(layer.file + ": " + typeName + ", field \"" + key + e.path() +
                                 "\": " + e.what());
            }
        }
    }
    return asset;
}

} // namespace

void AssetDatabase::SetRoot(std::string root) {
    Assets().root = std::move(root);
    Assets().rootSet = true;
}

// Settled once: a folder given to SetRoot, else a non-empty WORDRACE_ASSETS, else the built-in
// default. Later changes to the environment variable have no effect, while SetRoot still replaces
// the folder.
const std::string& AssetDatabase::Root() {
    AssetDatabaseState& s = Assets();
    if (!s.rootSet) {
        const char* env = std::getenv("WORDRACE_ASSETS");
        s.root = env && *env ? env : WORDRACE_ASSET_DIR;
        s.rootSet = true;
    }
    return s.root;
}

// Replaces an earlier file of the same path. An asset or prefab already loaded from that path
// stays cached with its old contents until UnloadAll.
void AssetDatabase::AddVirtualFile(std::string path, std::string contents) {
    Assets().virtualFiles[std::move(path)] = std::move(contents);
}

void AssetDatabase::ClearVirtualFiles() {
    Assets().virtualFiles.clear();
}

// Judges the text of the path alone and never touches the disk, so a path that passes may still
// name no file.
void AssetDatabase::CheckPath(std::string_view path) {
    const std::string p(path);
    if (p.empty()) throw AssetError("empty asset path");
    // The file system would end the name at the NUL: "a.json\0.txt" would open "a.json".
    if (p.find('\0') != std::string::npos)
        throw AssetError(p.substr(0, p.find('\0')) + "...: asset paths may not contain a NUL byte");
    if (p.front() == '/' || p.find('\\') != std::string::npos || p.find(':') != std::string::npos)
        throw AssetError(p + ": asset paths are relative to the asset folder");
    std::size_t start = 0;
    // The <= matters for a trailing slash: in "a/" the slash is at 1, start becomes 2, equal to
    // the size, and the empty last part is refused. With < the loop would end and accept it.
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
    AssetDatabaseState& s = Assets();
    const std::string name(path);
    // In-memory files come before the disk, so they can stand in for a file of the same path and
    // need no asset folder at all.
    auto v = s.virtualFiles.find(path);
    if (v != s.virtualFiles.end()) {
        if (v->second.size() > kMaxFileBytes) throw AssetError(name + ": larger than the asset size limit");
        return v->second;
    }
    const std::string full = Root() + "/" + name;
    // The path names a place inside the folder, but a link may lead out of it: only a file whose
    // real path lies inside the folder is read.
    char* resolved = ::realpath(full.c_str(), nullptr);
    if (!resolved) throw AssetError(name + ": missing asset (" + std::strerror(errno) + " at " + full + ")");
    const std::string real(resolved);
    std::free(resolved);
    char* rootResolved = ::realpath(Root().c_str(), nullptr);
    const std::string rootReal = rootResolved ? rootResolved : "";
    std::free(rootResolved);
    // The character after the prefix must be a slash, or a sibling folder would pass: with the
    // root /a/assets, the file /a/assets2/x shares all 9 characters, but the next one is '2'. A
    // root of "/" already ends in its slash, hence the exception. A root that cannot be resolved
    // is empty here and refuses everything on disk.
    if (rootReal.empty() || real.size() <= rootReal.size() ||
        real.compare(0, rootReal.size(), rootReal) != 0 || (rootReal != "/" && real[rootReal.size()] != '/'))
        throw AssetError(name + ": refused, it leads outside the asset folder (to " + real + ")");
    // Non-blocking, so that a FIFO cannot hold the game at its open; it is refused just below.
    const int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw AssetError(name + ": could not be opened (" + std::strerror(errno) + " at " + full + ")");
    struct stat info {};
    // Asks the open descriptor rather than the path, so the type and size belong to the very file
    // that is read below, even if the name is given to another file meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        const char* kind = S_ISFIFO(info.st_mode)   ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                           : S_ISDIR(info.st_mode)  ? "a folder"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "not a plain file";
        throw AssetError(name + ": refused, not a regular file (" + kind + ")");
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        ::close(fd);
        throw AssetError(name + ": refused, " + std::to_string(info.st_size) +
                         " bytes is above the asset size limit of " + std::to_string(kMaxFileBytes) +
                         " bytes");
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    bool failed = false;
    // Reads until end of file instead of trusting the reported size, which served just to reserve
    // memory. One read may return less than a full buffer, and one interrupted by a signal is
    // tried again.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            ::close(fd);
            throw AssetError(name + ": refused, it grew above the asset size limit while read");
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed) throw AssetError(name + ": could not be read");
    return bytes;
}

// Made on demand, so the first prefab loaded after UnloadAll gets a fresh scene.
Scene& AssetDatabase::PrefabContainer() {
    AssetDatabaseState& s = Assets();
    if (!s.container) s.container = std::make_unique<Scene>("prefabs");
    return *s.container;
}

// Returns the shared original, owned by the container scene; repeated calls give the same pointer
// until UnloadAll.
GameObject* AssetDatabase::LoadPrefab(std::string_view path) {
    AssetDatabaseState& s = Assets();
    auto it = s.prefabs.find(path);
    if (it != s.prefabs.end()) return it->second;
    if (!IsJson(path)) throw AssetError(std::string(path) + ": a prefab is a .json file");
    LoadGuard guard(path);
    const std::string file(path);
    std::unordered_map<std::string, GameObject*> ids;
    GameObject* root = AsAssetError(file, [&] {
        const std::string text = ReadFile(path);
        return SceneLoader::BuildPrefab(text, file, PrefabContainer(), &ids);
    });
    // Reached only when the build did not throw, so a failed prefab leaves no entry and the next
    // call tries again.
    s.prefabs.emplace(file, root);
    s.prefabIds.emplace(file, std::move(ids));
    return root;
}

// Does not load anything: null means that the prefab has not been loaded yet or that it has no
// object with this id.
GameObject* AssetDatabase::FindPrefabObject(std::string_view path, std::string_view id) {
    const AssetDatabaseState& s = Assets();
    auto file = s.prefabIds.find(path);
    if (file == s.prefabIds.end()) return nullptr;
    auto it = file->second.find(std::string(id));
    return it == file->second.end() ? nullptr : it->second;
}

Object* AssetDatabase::LoadAsset(std::string_view path) {
    AssetDatabaseState& s = Assets();
    auto it = s.assets.find(path);
    if (it != s.assets.end()) return it->second.get();
    LoadGuard guard(path);
    // Registered kinds are asked before the JSON test, so a kind whose ending itself finishes in
    // ".json" takes its files away from the data assets.
    if (KindLoader load = KindOf(path)) {
        std::unique_ptr<Object> made = load(path);
        Object* loaded = made.get();
        s.assets.emplace(std::string(path), std::move(made));
        return loaded;
    }
    std::unique_ptr<Object> asset = AsAssetError(std::string(path), [&] {
        std::string bytes = ReadFile(path);
        if (IsJson(path)) {
            nlohmann::json doc = JsonDocument::Parse(bytes, std::string(path));
            if (doc.is_object() && doc.contains("objects"))
                throw AssetError(std::string(path) + ": is a prefab, not a data asset");
            std::unique_ptr<Object> made =
                BuildDataAsset(ReadDataAssetLayers(std::move(doc), std::string(path)), path);
            // Runs once per load, after all layers are applied but before the asset is cached. The
            // path is still on the loading stack, so a LoadAsset of the same path from here would
            // throw as a cycle.
            static_cast<DataAsset*>(made.get())->OnLoaded();
            return made;
        }
        const std::string p(path);
        // Whatever is neither a registered kind nor JSON becomes text, named by its last part:
        // "texts/a.txt" gives "a.txt". Without a slash, npos + 1 wraps to 0 and the whole path is
        // the name.
        return std::unique_ptr<Object>(
            std::make_unique<TextAsset>(p.substr(p.rfind('/') + 1), std::move(bytes)));
    });
    Object* loaded = asset.get();
    s.assets.emplace(std::string(path), std::move(asset));
    return loaded;
}

void AssetDatabase::RegisterKind(std::string extension, KindLoader load) {
    // Registering an ending again swaps its loader but keeps its place in the search order.
    for (auto& [known, loader] : Kinds()) {
        if (known == extension) {
            loader = load;
            return;
        }
    }
    Kinds().emplace_back(std::move(extension), load);
}

// Takes ownership. The returned pointer stays good while the vector grows, since growth moves the
// unique_ptrs and not the objects.
Object* AssetDatabase::AddRuntimeAsset(std::unique_ptr<Object> asset) {
    Assets().runtime.push_back(std::move(asset));
    return Assets().runtime.back().get();
}

// Destroys a runtime asset, matched by address. Assets loaded from files and prefabs are not
// searched, so for them it returns false and changes nothing.
bool AssetDatabase::Release(Object& asset) {
    auto& runtime = Assets().runtime;
    for (auto it = runtime.begin(); it != runtime.end(); ++it) {
        if (it->get() == &asset) {
            runtime.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t AssetDatabase::RuntimeAssetCount() {
    return Assets().runtime.size();
}

// The prefab lookups go before the scene that owns their objects, and file assets go last, so they
// still exist while the prefab objects are destroyed. Pointers handed out earlier dangle
// afterwards. The root, the virtual files and the registered kinds stay.
void AssetDatabase::UnloadAll() {
    AssetDatabaseState& s = Assets();
    s.runtime.clear();
    s.prefabs.clear();
    s.prefabIds.clear();
    s.container.reset();
    s.assets.clear();
}

// Runtime assets are left out; RuntimeAssetCount has those.
std::size_t AssetDatabase::LoadedCount() {
    return Assets().assets.size() + Assets().prefabs.size();
}

namespace {

// The scene manager's files, from this database: installed when the program starts, since any
// program that loads scenes links this file (it names the asset folder or adds files to it).
class DatabaseSceneSource final : public SceneSource {
public:
    std::vector<std::string> ReadBuildList() override {
        const std::string path = "scenes/build.json";
        const std::string text = AssetDatabase::ReadFile(path);
        const nlohmann::json doc = JsonDocument::Parse(text, path);
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
            throw AssetError(path + ": expected {\"scenes\": [\"scenes/name.json\", ...]}");
        std::vector<std::string> list;
        for (const auto& item : doc["scenes"]) {
            if (!item.is_string()) throw AssetError(path + ": every entry of \"scenes\" is a path string");
            // A malformed path is refused when the list is read, not when its scene is first
            // loaded. Whether the file exists is not checked here.
            AssetDatabase::CheckPath(item.get<std::string>());
            list.push_back(item.get<std::string>());
        }
        return list;
    }
    std::string ReadFile(const std::string& path) override { return AssetDatabase::ReadFile(path); }
    std::unique_ptr<Scene> Build(const std::string& text, const std::string& label, std::string name,
                                 int buildIndex) override {
        return SceneLoader::BuildScene(text, label, std::move(name), buildIndex);
    }
    void Guard(const std::string& file, const std::function<void()>& load) override {
        AsAssetError(file, load);
    }
    [[noreturn]] void Refuse(const std::string& message) override { throw AssetError(message); }
    void CatchRefusal(const std::function<void()>& load,
                      const std::function<void(const std::exception&)>& refused) override {
        try {
            load();
        } catch (const AssetError& e) {
            refused(e);
        }
    }
    bool ReleaseAsset(Object& object) override { return AssetDatabase::Release(object); }
};

// Never freed, so that a scene unloaded while the program exits still finds it.
const bool g_sceneSourceInstalled = (SceneManager::SetSource(new DatabaseSceneSource), true);

} // namespace

} // namespace Engine
