/*
 * Keeps the one active scene, the persistent scene beside it and any load waiting for the end of
 * the frame, all in a single state object behind Scenes(). A load by index or name is checked
 * against the build list and queued; ProcessPendingLoad later runs it through LoadSceneNow. The
 * immediate loads read and build a scene through the installed SceneSource and hand it to
 * Activate, which swaps it in, unloads the old scene and wakes the new one. Inside a lifecycle
 * callback Activate only parks the built scene, and ProcessPendingLoad finishes the swap.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/StartupMarks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Ref.h"

#include <stdexcept>

namespace Engine {

namespace {

// GetActiveScene and PersistentScene dereference active and persistent unchecked, so neither may
// be left null. At most one of pendingLoad (-1 for none) and pendingScene is set: whichever
// request comes later clears the other.
struct SceneManagerState {
    std::vector<std::string> buildList;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int pendingLoad = -1;
    // An at-once load asked for from a lifecycle method: built, waiting for the end of the frame.
    std::unique_ptr<Scene> pendingScene;
};

// Built on the first call. MakeRunningScene runs inside this initialiser, so it must not call
// Scenes() itself: re-entering the initialisation of a local static is undefined.
SceneManagerState& Scenes() {
    static SceneManagerState state = [] {
        SceneManagerState s;
        s.active = SceneManager::MakeRunningScene("Untitled");
        s.persistent = SceneManager::MakeRunningScene("DontDestroyOnLoad");
        return s;
    }();
    return state;
}

SceneSource* g_source = nullptr;

SceneSource& Source() {
    if (!g_source) throw std::logic_error("no scene source: the asset layer is not linked into this program");
    return *g_source;
}

// The file name without folder and last extension: "scenes/race.json" gives "race", "a.b.json"
// gives "a.b". With no slash, rfind returns npos and the + 1 wraps to 0, which keeps the whole
// string.
std::string SceneNameOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::unique_ptr<Scene> SceneManager::MakeRunningScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name));
    scene->_running = true;
    return scene;
}

void SceneManager::SetSource(SceneSource* source) {
    g_source = source;
}

SceneSource* SceneManager::source() {
    return g_source;
}

// A queued load holds only an index, which is looked up when the load runs. Replacing the list in
// between changes the scene it stands for, and LoadSceneNow checks the range again in case the
// list got shorter.
void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
    Scenes().buildList = std::move(scenePaths);
}

void SceneManager::LoadBuildList() {
    SetBuildList(Source().ReadBuildList());
    StartupMarks::Mark("build list read");
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Scenes().buildList.size());
}
const std::vector<std::string>& SceneManager::buildList() {
    return Scenes().buildList;
}

// The reference is good only until the next swap, because Activate frees the old scene.
Scene& SceneManager::GetActiveScene() {
    return *Scenes().active;
}
Scene& SceneManager::SceneForNewObjects() {
    SceneManagerState& s = Scenes();
    return s.pendingScene ? *s.pendingScene : *s.active;
}

Scene& SceneManager::PersistentScene() {
    return *Scenes().persistent;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " is not in the build list (" + std::to_string(sceneCountInBuildSettings()) +
                        " scenes)");
        return;
    }
    // The last request of a frame wins: this overwrites an earlier index, and the next line drops
    // a scene that was already built and waiting.
    Scenes().pendingLoad = buildIndex;
    Scenes().pendingScene.reset();
}

void SceneManager::LoadScene(const std::string& sceneName) {
    const auto& list = Scenes().buildList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The first match wins. If "a/race.json" and "b/race.json" are both listed, "race" finds
        // the first, and the second is reached by its full path.
        if (SceneNameOf(list[i]) == sceneName || list[i] == sceneName) {
            LoadScene(static_cast<int>(i));
            return;
        }
    }
    Debug::LogError("Scene \"" + sceneName + "\" is not in the build list");
}

void SceneManager::ReloadActiveScene() {
    const Scene& active = GetActiveScene();
    // Scenes loaded from text, or from a file outside the list, are built with index -1 and so end
    // in the error below.
    if (active.buildIndex() >= 0) {
        LoadScene(active.buildIndex());
    } else {
        Debug::LogError("The active scene \"" + active.name() +
                        "\" is not in the build list and cannot be reloaded");
    }
}

bool SceneManager::HasPendingLoad() {
    return Scenes().pendingLoad >= 0 || Scenes().pendingScene != nullptr;
}

void SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        Source().Refuse("scene build index " + std::to_string(buildIndex) + " is not in the build list");
    LoadSceneFromFile(Scenes().buildList[static_cast<std::size_t>(buildIndex)], buildIndex);
}

void SceneManager::LoadSceneNow(const std::string& sceneName) {
    const auto& list = Scenes().buildList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (SceneNameOf(list[i]) == sceneName || list[i] == sceneName) {
            LoadSceneNow(static_cast<int>(i));
            return;
        }
    }
    // Tried only after the list, so a listed path keeps its build index while a file outside it
    // loads with -1.
    if (sceneName.find('/') != std::string::npos || sceneName.ends_with(".json")) {
        LoadSceneFromFile(sceneName);
        return;
    }
    std::string names;
    for (const std::string& path : list)
        names += (names.empty() ? "" : ", ") + SceneNameOf(path);
    Source().Refuse("scene \"" + sceneName + "\" is not in the build list (scenes/build.json: " +
                    (names.empty() ? std::string("empty") : names) +
                    "); add it there, or give the path of its file under the asset folder");
}

// Components waking in the new scene run game code; whatever they throw leaves as an AssetError
// naming the file, like any fault of the file itself.
void SceneManager::LoadSceneFromFile(const std::string& path, int buildIndex) {
    SceneSource& source = Source();
    source.Guard(path, [&] {
        const std::string text = source.ReadFile(path);
        StartupMarks::Mark("scene file read");
        // Build finishes before Activate starts, so a fault in reading or building leaves the
        // active scene untouched.
        Activate(source.Build(text, path, SceneNameOf(path), buildIndex));
    });
}

void SceneManager::LoadSceneFromText(const std::string& json, const std::string& label) {
    SceneSource& source = Source();
    source.Guard(label, [&] { Activate(source.Build(json, label, SceneNameOf(label), -1)); });
}

// Destroying one root can run code that destroys or moves others, so the roots are held as Refs
// and each is checked again before its turn. A root that has meanwhile moved to another scene is
// spared.
void SceneManager::Unload(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects())
        roots.emplace_back(root);
    for (const Ref<GameObject>& ref : roots) {
        if (GameObject* root = ref.Get(); root && root->scene() == &scene) Lifecycle::DestroyNow(*root);
    }
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    SceneManagerState& s = Scenes();
    if (Lifecycle::InCallback()) {
        // Unloading now would free the object whose method asked for it.
        s.pendingScene = std::move(scene);
        // This load is newer than any queued index, so it replaces it.
        s.pendingLoad = -1;
        return;
    }
    std::unique_ptr<Scene> old = std::move(s.active);
    // The new scene is active before the old one unloads, so objects made in OnDestroy land in
    // the new scene rather than in one that is going away.
    s.active = std::move(scene);
    Unload(*old);
    old.reset();
    StartupMarks::Mark("old scene unloaded");
    Scene& now = *s.active;
    // Objects that the old scene's teardown made in the new scene are already in its list, so the
    // walk below reaches them too.
    now._running = true;
    // Every object exists before any component wakes. Waking may add objects (they wake
    // themselves) or move some to another scene, so the walk follows the list as it was.
    std::vector<Ref<GameObject>> objects;
    objects.reserve(now.objectCount());
    for (std::size_t i = 0; i < now.objectCount(); ++i)
        objects.emplace_back(now.objectAt(i));
    for (const Ref<GameObject>& ref : objects) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        // The component count is read again on every pass, so the loop follows a list that grows
        // while its components wake. The check inside stops when a component has switched its own
        // object off.
        for (std::size_t c = 0; c < go->components().size(); ++c) {
            if (!go->activeInHierarchy()) break;
            Lifecycle::WakeAndEnable(*go->components()[c]);
        }
    }
    StartupMarks::Mark("scene awake");
}

void SceneManager::ProcessPendingLoad() {
    SceneManagerState& s = Scenes();
    if (s.pendingScene) {
        // Activate takes the scene by value, so pendingScene is already empty when game code runs,
        // and a load requested while waking stays queued for the next call.
        Activate(std::move(s.pendingScene));
        return;
    }
    if (s.pendingLoad < 0) return;
    const int index = s.pendingLoad;
    // Cleared before loading, so a refused scene is not tried again every frame and a request made
    // during the load is not wiped out.
    s.pendingLoad = -1;
    Source().CatchRefusal(
        [&] { LoadSceneNow(index); },
        [](const std::exception& e) {
            Debug::LogError(std::string("Scene not loaded; the current scene keeps running. ") + e.what());
        });
}

// Visits the active scene first, then the persistent one; a parked scene is not visited until it
// becomes active.
void SceneManager::ForEachLoadedScene(const std::function<void(Scene&)>& visit) {
    SceneManagerState& s = Scenes();
    visit(*s.active);
    visit(*s.persistent);
}

void SceneManager::Shutdown() {
    SceneManagerState& s = Scenes();
    s.pendingLoad = -1;
    s.pendingScene.reset();
    Unload(*s.active);
    Unload(*s.persistent);
    // Fresh scenes go in at once so that both pointers stay valid to dereference. The build list
    // and the source are kept.
    s.active = MakeRunningScene("Untitled");
    s.persistent = MakeRunningScene("DontDestroyOnLoad");
}

} // namespace Engine
