#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A set of scene objects loaded together. It owns its objects, in creation order, which is the
// "scene order" of every lookup. Only a running scene's components receive lifecycle calls:
// scenes being built by the loader and the asset database's prefab container never run.
class Scene {
public:
    Scene(std::string name, std::string path = {}, int buildIndex = -1);
    // Frees the objects without lifecycle calls (a scene that never ran, or after unloading).
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    int buildIndex() const { return _buildIndex; }
    bool isRunning() const { return _running; }

    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;
    std::size_t objectCount() const {
        CloseHoles();
        return _objects.size();
    }
    GameObject* objectAt(std::size_t index) const {
        CloseHoles();
        return _objects[index].get();
    }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Lifecycle;
    friend class SceneLoader;
    friend class Object;
    friend class Transform;
    friend class AssetDatabase;

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    // O(1): leaves a hole in the object list, closed on the next read, so unloading or moving n
    // objects costs O(n) rather than one list shift per object.
    std::unique_ptr<GameObject> Release(GameObject& object);
    void CloseHoles() const {
        if (_holes) CloseHolesNow();
    }
    void CloseHolesNow() const;

public:
    // Engine use: moves `object` and its descendants here, keeping their relative order.
    void TakeHierarchy(GameObject& object);

private:
    std::string _name;
    std::string _path;
    int _buildIndex;
    bool _running = false;
    // In scene order; a released object leaves nullptr until CloseHoles.
    mutable std::vector<std::unique_ptr<GameObject>> _objects;
    mutable std::size_t _holes = 0;
};

} // namespace Engine
