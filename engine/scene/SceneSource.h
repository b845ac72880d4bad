#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object;
class Scene;

// Where the scene manager gets its scenes. Scene files name assets (prefabs, data, sounds), and
// the asset layer stands on the scene layer, so that layer implements this and installs it
// (SceneManager::SetSource) as soon as it is linked in. Failures leave as the asset layer's error,
// naming the file.
class SceneSource {
public:
    virtual ~SceneSource() = default;

    // The scene paths of scenes/build.json, each one checked.
    virtual std::vector<std::string> ReadBuildList() = 0;
    virtual std::string ReadFile(const std::string& path) = 0;
    // A scene built, not yet woken, from the JSON text of the file `label`.
    virtual std::unique_ptr<Scene> Build(const std::string& text, const std::string& label, std::string name,
                                         int buildIndex) = 0;
    // Runs `load`, turning whatever it throws into the asset layer's error naming `file`.
    virtual void Guard(const std::string& file, const std::function<void()>& load) = 0;
    [[noreturn]] virtual void Refuse(const std::string& message) = 0;
    // Runs `load`; the asset layer's error out of it goes to `refused` instead, anything else on.
    virtual void CatchRefusal(const std::function<void()>& load,
                              const std::function<void(const std::exception&)>& refused) = 0;
    // Frees `object` if it is an asset made at run time; false for one loaded from a file.
    virtual bool ReleaseAsset(Object& object) = 0;
};

} // namespace Engine
