#pragma once

namespace Engine {

class GameObject;
class Scene;

// Copies a scene object with its children into a scene that does not run, so nothing wakes while
// settings are half copied: fresh components from the registry, reflected settings copied,
// references into the copied hierarchy pointing at the copies. The caller moves the copy into
// place and wakes it (Instantiate), or reads more settings onto it first (prefab instances in
// scene files). Throws std::runtime_error for a component type the registry cannot make.
class HierarchyCloner {
public:
    static GameObject* Clone(const GameObject& original, Scene& staging);
};

} // namespace Engine
