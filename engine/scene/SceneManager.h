#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/SceneSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Scenes by build index, the active scene, and the scene of objects that survive loads.
// Loads requested during a frame happen at its end; a scene that fails to load is refused whole
// with one error in the log, and the running scene stays as it was.
class SceneManager {
public:
    // Installed once by the asset layer; null until then, when every load is refused.
    static void SetSource(SceneSource* source);
    static SceneSource* source();

    // The scene files by build index (paths relative to the asset folder).
    static void SetBuildList(std::vector<std::string> scenePaths);
    // Reads scenes/build.json: {"scenes": ["scenes/race.json", ...]}. Throws on a bad file.
    static void LoadBuildList();
    static int sceneCountInBuildSettings();
    static const std::vector<std::string>& buildList();

    static Scene& GetActiveScene();
    // Where objects made without a parent go (GameObject::Create, Instantiate): the active scene,
    // or the scene an at-once load from a lifecycle method has built and makes active at the end of
    // the frame, so that what the caller makes after the load lives on in the new scene. Objects
    // placed in that scene wake with it.
    static Scene& SceneForNewObjects();
    // The scene of objects moved there by DontDestroyOnLoad.
    static Scene& PersistentScene();

    // Requests a load at the end of the frame. An index outside the build list is refused with
    // an error at once.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& sceneName);
    static void ReloadActiveScene();
    static bool HasPendingLoad();

    // Loads at once, replacing the active scene (objects in the persistent scene stay). Throws
    // AssetError, with nothing changed, when the file is bad. For tools, tests and start-up. Called
    // from a lifecycle method, the scene is built (and a bad file refused) at once but replaces the
    // active one at the end of the frame, so the caller's own object is not freed under it.
    static void LoadSceneNow(int buildIndex);
    // The build list's scene of that name or path; a path outside the list (one with a folder or
    // a .json) is read as a file, and any other name is refused with the list's names.
    static void LoadSceneNow(const std::string& sceneName);
    static void LoadSceneFromFile(const std::string& path, int buildIndex = -1);
    static void LoadSceneFromText(const std::string& json, const std::string& label = "<text>");
    // Makes an already built scene the active one: unloads the old one (OnDisable, OnDestroy),
    // then wakes every component of the new one in scene order.
    static void Activate(std::unique_ptr<Scene> scene);

    // Called by the application at the end of each frame.
    static void ProcessPendingLoad();
    static void ForEachLoadedScene(const std::function<void(Scene&)>& visit);

    // Unloads every scene, with OnDisable/OnDestroy, and starts over with an empty active scene.
    static void Shutdown();

    // An empty scene that runs, for the start-up state.
    static std::unique_ptr<Scene> MakeRunningScene(std::string name);

private:
    static void Unload(Scene& scene);
};

} // namespace Engine
